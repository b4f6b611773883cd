/*
 * Runs the built program with -i on a copy of the legacy test data and judges it by exit code,
 * output and the ROM files left behind. One run has to insert the texts, the other has to fail on
 * a broken project and leave the destination as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/run_program.h"
#include "common/temp_folder.h"
#include "legacy_test_support.h"

namespace trelvan::test {
namespace {

// A Qt program looks to these for its display, so both runs hand them to RunProgram to test -i
// without one.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

TEST(LegacyConsoleInsertion, InsertsTheTextOfALegacyProjectIntoItsDestinationRom) {
  TempFolder folder;
  std::filesystem::copy(TRELVAN_TEST_DATA_DIR "/legacy", folder.path(),
                        std::filesystem::copy_options::recursive);
  const std::string source = LegacyGameRom();
  folder.WriteFile("game.bin", source);
  folder.WriteFile("out.bin", source);

  // Run from another folder: the project's names are relative to the project file.
  const auto project = folder.path() / "insert.tpj";
  const ProgramResult result =
      RunProgram(TRELVAN_BIN_DIR "/trelvan7", {"-i", project.string()}, "", kNoDisplay);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("Loading \"" + project.string() + "\"... Done.\n"),
            std::string::npos)
      << result.output;

  // "Hallo" fills the six bytes of the range and "llo" is found inside it.
  std::string expected = source;
  // Two pointers of two bytes, low byte first: h0180 leads to "Hallo" and h0182, two characters
  // further, to the "llo" in it.
  expected.replace(0x100, 4, "\x80\x01\x82\x01");
  // The length 6 keeps the closing zero byte, which a plain literal would lose.
  expected.replace(0x180, 6, std::string("Hallo\0", 6));
  EXPECT_EQ(folder.ReadFile("out.bin"), expected);
  EXPECT_EQ(folder.ReadFile("game.bin"), source);
}

TEST(LegacyConsoleInsertion, BrokenLegacyProjectFailsWithItsLines) {
  TempFolder folder;
  std::filesystem::copy(TRELVAN_TEST_DATA_DIR "/legacy", folder.path(),
                        std::filesystem::copy_options::recursive);
  folder.WriteFile("game.bin", LegacyGameRom());
  folder.WriteFile("out.bin", "untouched");
  // The pointer size of 1 is the error, and it stands behind both ROM lines.
  const auto project =
      folder.WriteFile("broken.TPJ",
                       "[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[OUTPUTROM] = out.bin\n"
                       "[DEFINEGROUP] = G\n[POINTERSIZE] = 1\n[GROUPEND]\n[PROJECTEND]\n");
  const ProgramResult result =
      RunProgram(TRELVAN_BIN_DIR "/trelvan7", {"-i", project.string()}, "", kNoDisplay);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.output.find("Invalid file format.\nUnable to load file '" + project.string() +
                               "'.\nFailed.\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(folder.ReadFile("out.bin"), "untouched");
}

}  // namespace
}  // namespace trelvan::test
