// The console opens only the plug-in its project names: the other libraries of Lib are never
// opened, and a name is looked up in Lib only as a plain file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/breach_project.h"
#include "common/run_program.h"
#include "common/temp_folder.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtureLib = fs::path(TRELVAN_PLUGIN_FIXTURE_DIR) / "Lib";

class ConsolePluginLoading : public testing::Test {
 protected:
  // A copy of the program whose Lib holds a plug-in that keeps its contract and one that
  // notes each time it is opened.
  ConsolePluginLoading() {
    fs::create_directories(folder_.path() / "bin" / "Lib");
    fs::copy_file(fs::path(TRELVAN_BIN_DIR) / "trelvan7", Program());
    fs::copy_file(kFixtureLib / "breach.tpl", folder_.path() / "bin" / "Lib" / "breach.tpl");
    fs::copy_file(TRELVAN_OPENING_PROBE, folder_.path() / "bin" / "Lib" / "opening_probe.tpl");
  }

  fs::path Program() const { return folder_.path() / "bin" / "trelvan7"; }
  fs::path Mark() const { return folder_.path() / "opened.txt"; }

  test::ProgramResult Run(const std::u16string& plugin) {
    folder_.WriteFile("out.rom", test::RecordsRom());
    const fs::path project =
        test::WriteRecordsProject(folder_.path(), plugin, folder_.path() / "out.rom");
    return test::RunProgram(Program().string(), {"-i", project.string()}, "",
                            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                             "TRELVAN_TEST_PLUGIN_MODE", "TRELVAN_TEST_OPENED_MARK=" +
                                                             Mark().string()});
  }

  test::TempFolder folder_;
};

TEST_F(ConsolePluginLoading, OnlyTheNamedPluginIsOpened) {
  struct Case {
    const char16_t* plugin;
    const char* report;  ///< the start of the line after the loading line, empty for none
    bool probeOpened;
    int exitCode;  ///< -1: whatever the probe makes of the records
  };
  const Case cases[] = {
      {u"breach.tpl", "", false, 0},
      {u"absent.tpl", "Library \"absent.tpl\" not found.", false, 2},
      // A path is no plug-in name, even when it leads into Lib.
      {u"../Lib/opening_probe.tpl", "Library \"../Lib/opening_probe.tpl\" not found.", false, 2},
      {u"opening_probe.tpl", "", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.report));
    fs::remove(Mark());

    const auto result = Run(c.plugin);

    EXPECT_TRUE(result.output.starts_with("Loading libraries... Done.\n")) << result.output;
    if (*c.report) {
      EXPECT_NE(result.output.find(c.report), std::string::npos) << result.output;
    }
    EXPECT_EQ(fs::exists(Mark()), c.probeOpened);
    if (c.exitCode >= 0) {
      EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    }
  }
}

}  // namespace
}  // namespace trelvan
