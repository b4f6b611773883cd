#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/run_program.h"
#include "version.h"

namespace trelvan {
namespace {

const std::string kProgram = std::string(TRELVAN_BIN_DIR) + "/trelvan7";
// No display at all: the console modes must not need one.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

TEST(Entry, UsagePrintsSevenLinesThenWaitsForEnter) {
  const auto result = test::RunProgram(kProgram, {"-?"}, "\n", kNoDisplay);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output,
            std::string("Trelvan ") + TRELVAN_VERSION +
                "\n\nTo open project from console, type:\n\ttrelvan7 ProjectFileName\n"
                "To insert text from project to output rom, type:\n"
                "\ttrelvan7 -i ProjectFileName\n"
                "\ttrelvan7 -i ProjectFileName --patch PatchFileName.ips|.bps [--fewest-bytes]\n");
}

TEST(Entry, UsageEndsAtEndOfInputToo) {
  const auto result = test::RunProgram(kProgram, {"-?"}, "", kNoDisplay);
  EXPECT_EQ(result.exitCode, 0);
}

TEST(Entry, VersionHasFourNumbers) {
  const std::string version = TRELVAN_VERSION;
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
}

TEST(Entry, ConsoleInsertionWithoutProjectFailsWithoutADisplay) {
  const auto result = test::RunProgram(kProgram, {"-i"}, "", kNoDisplay);
  EXPECT_EQ(result.exitCode, 2);
  // An empty project name is loaded like any other and fails as a file that does not exist.
  EXPECT_EQ(result.output,
            "Loading libraries... Done.\nLoading \"\"... \nUnable to load file ''.\nFailed.\n");
}

TEST(Entry, SwitchesAreCaseSensitive) {
  // "-I" is not the console switch: the window is started instead, which fails here for want
  // of a display (or of a window in a build without one), never by running the console driver.
  const auto result = test::RunProgram(kProgram, {"-I", "project.tpx"}, "", kNoDisplay);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.output.find("Loading"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("trelvan7 -i ProjectFileName"), std::string::npos) << result.output;
}

TEST(Entry, ConsoleModesLoadNoGuiLibrary) {
  // The dynamic loader lists every library it opens; none of Qt, X11 or GL may be among them.
  const std::vector<std::vector<std::string>> runs = {{"-?"}, {"-i", "none.tpx"}};
  for (const auto& args : runs) {
    std::vector<std::string> environment = kNoDisplay;
    environment.push_back("LD_DEBUG=libs");
    const auto result = test::RunProgram(kProgram, args, "", environment);
    ASSERT_NE(result.output.find("calling init"), std::string::npos)
        << "the loader printed nothing: " << result.output;
    for (const char* library : {"libQt", "libX11", "libGL", "libxcb"})
      EXPECT_EQ(result.output.find(library), std::string::npos) << args[0] << ": " << library;
  }
}

}  // namespace
}  // namespace trelvan
