#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/recording_sinks.h"
#include "common/scripted_resolver.h"
#include "common/temp_folder.h"
#include "exchange/legacy_import.h"
#include "model/project.h"
#include "project/file_name_resolution.h"

namespace trelvan::test {

/// The ROM the fixtures of tests/data/legacy read: three 2-byte pointers at 100 leading to
/// "HELLO", "BYE" and "OK" (terminator 00), entries "AB" and "CD" at 140 and "XY" at 150
/// (terminator FF), a pair of length-prefixed strings at 160.
std::string LegacyGameRom();

/// A project file around the keywords of one group "G" whose table set 0 is font.tbl for both
/// sides; the ROMs are game.bin and out.bin.
std::string OneGroupProject(std::string_view groupKeywords);

/// A temporary folder holding the fixtures of tests/data/legacy, game.bin and an empty out.bin,
/// the standard
/// plug-ins of the build loaded as the program's plug-ins, and a fresh project.
class LegacyImportTest : public ::testing::Test {
 protected:
  LegacyImportTest();
  ~LegacyImportTest() override;

  /// Imports a file of the folder.
  bool Import(std::string_view name, bool console = true, TFileNameResolver* resolver = nullptr);
  /// Writes `text` as "test.tpj" and imports it.
  bool ImportText(std::string_view text, bool console = true,
                  TFileNameResolver* resolver = nullptr);

  std::u16string PathOf(std::string_view name) const;
  TGroup& Group(int32_t index) const;
  TPointerTable& PtrTable(int32_t group, int32_t index) const;
  static std::vector<int32_t> Positions(const TPointerTable& table);
  static std::vector<std::u16string> Translations(const TPointer& pointer);
  static std::vector<std::string> Originals(const TPointer& pointer);

  RecordingSinks sinks;
  TempFolder folder;
  TProject project;
  TLegacyImportFailure failure;

 private:
  std::u16string previousPluginFolder_;
};

}  // namespace trelvan::test
