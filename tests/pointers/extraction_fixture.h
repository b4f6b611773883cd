#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/recording_sinks.h"
#include "model/project.h"
#include "plugins/plugin_host.h"

namespace trelvan::test {

/// A project with one table (characters 20..FF as themselves, terminator 00), one group and
/// one pointer list, with the real standard plug-ins loaded from the build's Lib folder.
class ExtractionFixture : public ::testing::Test {
 protected:
  ExtractionFixture();
  ~ExtractionFixture() override;

  /// Loads a plug-in of Lib and makes it the group's plug-in; fails the test when it is missing.
  TDLL& UsePlugin(const std::u16string& name);
  /// A zero-filled source image of `size` bytes in the project.
  void MakeRom(size_t size);
  void Put(int32_t at, std::string_view bytes);
  void PutWord(int32_t at, uint16_t value);
  /// Appends a pointer as a loaded project would hold it, with translations.
  TPointer& AddLoadedPointer(int32_t pos, const std::vector<std::u16string>& translations);

  std::vector<std::u16string> Translations(const TPointer& pointer) const;
  std::vector<std::string> Originals(const TPointer& pointer) const;
  std::vector<int32_t> Positions() const;

  RecordingSinks sinks;
  TDLLs plugins;
  TProject project;
  TTable* table = nullptr;
  TGroup* group = nullptr;
  TPointerTable* list = nullptr;

 private:
  std::u16string previousFolder_;
};

}  // namespace trelvan::test
