// The console insertion with a plug-in that breaks its contract: the run says which plug-in
// and export failed, its exit status tells a build script, and no byte outside a slot moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/breach_project.h"
#include "common/run_program.h"
#include "common/temp_folder.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::TempFolder;

const fs::path kFixtureLib = fs::path(TRELVAN_PLUGIN_FIXTURE_DIR) / "Lib";

class ConsolePluginBreach : public testing::Test {
 protected:
  // A copy of the program whose Lib holds the breach plug-in and libraries it refuses.
  ConsolePluginBreach() {
    fs::create_directories(folder_.path() / "bin" / "Lib");
    fs::copy_file(fs::path(TRELVAN_BIN_DIR) / "trelvan7", Program());
    for (const char* name : {"breach.tpl", "bad_no_needend.tpl", "bad_abi2.tpl", "junk.tpl"})
      fs::copy_file(kFixtureLib / name, folder_.path() / "bin" / "Lib" / name);
  }

  fs::path Program() const { return folder_.path() / "bin" / "trelvan7"; }

  test::ProgramResult Run(const fs::path& project, const std::string& mode) {
    return RunProgram(
        Program().string(), {"-i", project.string()}, "",
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TRELVAN_TEST_PLUGIN_MODE=" + mode});
  }

  fs::path WriteProject(const std::u16string& plugin, bool withPointers = false) {
    folder_.WriteFile("out.rom", test::RecordsRom());
    return test::WriteRecordsProject(folder_.path(), plugin, Destination(), withPointers);
  }
  fs::path Destination() const { return folder_.path() / "out.rom"; }

  std::string LoadingLine(const fs::path& project) const {
    return "Loading libraries... Done.\nLoading \"" + project.string() + "\"... ";
  }
  // A report of the loader ends the loading line and stands on its own.
  std::string LoadingLineEndedBy(const fs::path& project, const std::string& report) const {
    return LoadingLine(project) + "\n" + report + "\n";
  }

  TempFolder folder_;
};

const std::string kPasses =
    "Working with \"Menu\" group...\n"
    "Inserting \"Records\" string list...\n"
    "Inserting \"Records\" string list...\n"
    "Inserting \"\" string list...\n"
    "Inserting \"\" string list...\n";
// Only the layout with pointers has an insert range to report on.
std::string RangeUse(bool withPointers) {
  return withPointers ? "\"Menu\" $0020-$003F: 12 of 32 bytes used, 20 free.\n" : "";
}

// The source with each record replaced by its translation padded to the slot.
std::string InsertedRom() {
  std::string rom = test::RecordsRom();
  rom.replace(0x10, 12, "XY\xFF\xFFQ\xFF\xFF\xFF!Z\xFF\xFF");
  return rom;
}

// The same translations placed from the start of the insert range, the rest of it cleared,
// and the pointers leading there.
std::string InsertedThroughPointers() {
  std::string rom = test::RecordsRom();
  rom.replace(0, 6, std::string("\x20\0\x24\0\x28\0", 6));
  rom.replace(0x20, 0x20, std::string(0x20, '\0'));
  rom.replace(0x20, 12, "XY\xFF\xFFQ\xFF\xFF\xFF!Z\xFF\xFF");
  return rom;
}

TEST_F(ConsolePluginBreach, PluginThatKeepsItsContractInsertsEveryRecord) {
  for (const bool withPointers : {false, true}) {
    SCOPED_TRACE(withPointers);
    const fs::path project = WriteProject(u"breach.tpl", withPointers);

    const auto result = Run(project, "");

    EXPECT_EQ(result.output, LoadingLine(project) + "Done.\nInserting text...\n" + kPasses +
                                 RangeUse(withPointers));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(folder_.ReadFile("out.rom"),
              withPointers ? InsertedThroughPointers() : InsertedRom());
  }
}

// The records read through pointers, or lying back to back without them; both of fixed length.
struct RecordsLayout {
  bool withPointers;
  std::string last;  ///< how the reports name the third record
};
const RecordsLayout kLayouts[] = {{false, "entry at $18"}, {true, "pointer at $4"}};

TEST_F(ConsolePluginBreach, UnusableDataEndsTheRunAndLeavesTheDestinationAlone) {
  const std::pair<const char*, std::string> cases[] = {
      {"data-long", "GetData returned 8 bytes for a slot of 4"},
      {"data-negative", "GetData returned the length -5"},
      {"data-null", "GetData returned no bytes for the length 4"},
      {"data-huge", "GetData returned the length 1073741824"},
      {"data-throw", "GetData raised an exception: test plug-in failure"},
  };
  for (const RecordsLayout& layout : kLayouts) {
    for (const auto& [mode, problem] : cases) {
      SCOPED_TRACE(std::string(mode) + " " + layout.last);
      const fs::path project = WriteProject(u"breach.tpl", layout.withPointers);

      const auto result = Run(project, mode);

      EXPECT_EQ(result.output, LoadingLine(project) +
                                   "Done.\nInserting text...\n"
                                   "Working with \"Menu\" group...\n"
                                   "Inserting \"Records\" string list...\n"
                                   "Plugin 'breach.tpl' returned unusable data for the " +
                                   layout.last + " of 'Records': " + problem +
                                   ".\nUnable to insert text to \"" + Destination().string() +
                                   "\".\n");
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_EQ(folder_.ReadFile("out.rom"), test::RecordsRom());
    }
  }
}

TEST_F(ConsolePluginBreach, UnreadableStringsKeepTheirTranslationAndCountAsAShortfall) {
  for (const RecordsLayout& layout : kLayouts) {
    for (const auto& [mode, problem, gave] : test::GetStringsBreaches()) {
      SCOPED_TRACE(std::string(mode) + " " + layout.last);
      const fs::path project = WriteProject(u"breach.tpl", layout.withPointers);

      const auto result = Run(project, mode);

      EXPECT_EQ(result.output,
                LoadingLineEndedBy(project, "Plugin 'breach.tpl' " + gave + " for the " +
                                                layout.last + " of 'Records' (text at $18): " +
                                                problem + ". Its 1 translation is kept.") +
                    "Done.\nInserting text...\n" + kPasses + RangeUse(layout.withPointers));
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(folder_.ReadFile("out.rom"),
                layout.withPointers ? InsertedThroughPointers() : InsertedRom());
    }
  }
}

TEST_F(ConsolePluginBreach, RefusedLibraryIsReportedWithItsReason) {
  // Each library with the start of its report.
  const std::pair<const char16_t*, std::string> cases[] = {
      {u"bad_no_needend.tpl",
       "Library \"bad_no_needend.tpl\" could not be loaded: exports missing: NeedEnd"},
      {u"bad_abi2.tpl",
       "Library \"bad_abi2.tpl\" could not be loaded: ABI version 2, this program needs 1"},
      // The system loader's words start with the file.
      {u"junk.tpl", "Library \"junk.tpl\" could not be loaded: " +
                        (folder_.path() / "bin" / "Lib" / "junk.tpl: ").string()},
      {u"absent.tpl", "Library \"absent.tpl\" not found.\n"},
      {u"Breach.TPL",
       "Library \"Breach.TPL\" not found; Lib holds \"breach.tpl\", whose name differs only in "
       "letter case.\n"},
  };
  for (const auto& [plugin, report] : cases) {
    SCOPED_TRACE(report);
    const fs::path project = WriteProject(plugin);

    const auto result = Run(project, "");

    const std::string start = LoadingLine(project) + "\n" + report;
    EXPECT_EQ(result.output.substr(0, start.size()), start);
    EXPECT_TRUE(result.output.ends_with(".\nFailed.\n")) << result.output;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(folder_.ReadFile("out.rom"), test::RecordsRom());
  }
}

}  // namespace
}  // namespace trelvan
