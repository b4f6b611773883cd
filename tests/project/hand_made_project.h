#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/project_test_support.h"

namespace trelvan::test {

/// A small project laid out by hand: one table, one group read by a plug-in, one pointer table
/// with one variable and two pointers into HandMadeRom(). Each field can be changed before the
/// bytes are built, to make one fault at a time.
struct HandMadeProject {
  std::string tableName = "Main";
  std::string groupName = "Text";
  std::string plugin = "standard.tpl";
  int32_t tableCount = 1;
  int32_t charSize = 1;
  int32_t variableType = 1;
  int32_t dictionaryCodeSize = 2;
  std::string magic = "TRELVAN7";

  /// The data file.
  std::string Data() const;
  /// Table member, group text member and data file member, named after the fields.
  std::vector<ZipEntry> Members() const;
  /// The archive of Members() with a comment that says UTF-8 names.
  std::string Archive() const;
};

/// The source ROM the hand-made project reads: pointers at 10h, strings at 40h and 48h.
std::string HandMadeRom();

}  // namespace trelvan::test
