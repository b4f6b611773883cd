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

  fs::path WriteProject(const std::u16string& plugin) {
    folder_.WriteFile("out.rom", test::RecordsRom());
    return test::WriteRecordsProject(folder_.path(), plugin, Destination());
  }
  fs::path Destination() const { return folder_.path() / "out.rom"; }

  std::string LoadingLine(const fs::path& project) const {
    return "Loading libraries... Done.\nLoading \"" + project.string() + "\"... ";
  }

  TempFolder folder_;
};

const std::string kPasses =
    "Working with \"Menu\" group...\n"
    "Inserting \"Records\" string list...\n"
    "Inserting \"Records\" string list...\n"
    "Inserting \"\" string list...\n"
    "Inserting \"\" string list...\n";

// The source with each record replaced by its translation padded to the slot.
std::string InsertedRom() {
  std::string rom = test::RecordsRom();
  rom.replace(0x10, 12, "XY\xFF\xFFQ\xFF\xFF\xFF!Z\xFF\xFF");
  return rom;
}

TEST_F(ConsolePluginBreach, PluginThatKeepsItsContractInsertsEveryRecord) {
  const fs::path project = WriteProject(u"breach.tpl");

  const auto result = Run(project, "");

  EXPECT_EQ(result.output, LoadingLine(project) + "Done.\nInserting text...\n" + kPasses);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("out.rom"), InsertedRom());
}

TEST_F(ConsolePluginBreach, UnusableDataEndsTheRunAndLeavesTheDestinationAlone) {
  const std::pair<const char*, std::string> cases[] = {
      {"data-long", "GetData returned 8 bytes for a slot of 4"},
      {"data-negative", "GetData returned the length -5"},
      {"data-null", "GetData returned no bytes for the length 4"},
      {"data-huge", "GetData returned the length 1073741824"},
      {"data-throw", "GetData raised an exception: test plug-in failure"},
  };
  for (const auto& [mode, problem] : cases) {
    SCOPED_TRACE(mode);
    const fs::path project = WriteProject(u"breach.tpl");

    const auto result = Run(project, mode);

    EXPECT_EQ(result.output,
              LoadingLine(project) +
                  "Done.\nInserting text...\n"
                  "Working with \"Menu\" group...\n"
                  "Inserting \"Records\" string list...\n"
                  "Plugin 'breach.tpl' returned unusable data for the pointer at $18 of "
                  "'Records': " +
                  problem + ".\nUnable to insert text to \"" + Destination().string() + "\".\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(folder_.ReadFile("out.rom"), test::RecordsRom());
  }
}

TEST_F(ConsolePluginBreach, UnreadableStringsKeepTheirTranslationAndCountAsAShortfall) {
  for (const auto& [mode, problem] : test::GetStringsBreaches()) {
    SCOPED_TRACE(mode);
    const fs::path project = WriteProject(u"breach.tpl");

    const auto result = Run(project, mode);

    EXPECT_EQ(result.output, LoadingLine(project) +
                                 "Plugin 'breach.tpl' gave no strings for the pointer at $18 of "
                                 "'Records' (text at $18): " +
                                 problem +
                                 ". Its 1 translation is kept.\n"
                                 "Done.\nInserting text...\n" +
                                 kPasses);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(folder_.ReadFile("out.rom"), InsertedRom());
  }
}

TEST_F(ConsolePluginBreach, RefusedLibraryIsReportedWithItsReason) {
  const std::pair<const char16_t*, std::string> cases[] = {
      {u"bad_no_needend.tpl", "exports missing: NeedEnd"},
      {u"bad_abi2.tpl", "ABI version 2, this program needs 1"},
      // The system loader's words start with the file.
      {u"junk.tpl", (folder_.path() / "bin" / "Lib" / "junk.tpl: ").string()},
      {u"absent.tpl", ""},
  };
  for (const auto& [plugin, reason] : cases) {
    SCOPED_TRACE(reason);
    const fs::path project = WriteProject(plugin);
    const std::string name = fs::path(plugin).string();

    const auto result = Run(project, "");

    const std::string line = reason.empty()
                                 ? "Library \"" + name + "\" not found.\n"
                                 : "Library \"" + name + "\" could not be loaded: " + reason;
    EXPECT_EQ(result.output.substr(0, LoadingLine(project).size() + line.size()),
              LoadingLine(project) + line);
    EXPECT_TRUE(result.output.ends_with(".\nFailed.\n")) << result.output;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(folder_.ReadFile("out.rom"), test::RecordsRom());
  }
}

}  // namespace
}  // namespace trelvan
