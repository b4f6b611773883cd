/*
 * Feeds broken, cut off and incomplete legacy project files to the importer and checks what it
 * reports and what it leaves alone. Most tests write a text into the fixture's folder, import it
 * into the shared project and read the outcome from the return value, failure.text and the lines
 * collected in sinks.console. Project and console outlive a single import, so the loops call
 * ResetProject before each one and clear the console where they compare it case by case. The last
 * tests cover asking for missing files and choosing the reader by file extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "exchange/project_file.h"
#include "legacy_test_support.h"
#include "loc/message_table.h"
#include "model/project_lifecycle.h"
#include "support/format.h"
#include "support/utf.h"

namespace trelvan::test {
namespace {

using LegacyBadInputTest = LegacyImportTest;

constexpr char16_t kInvalid[] = u"Invalid file format.";
// Differs from kInvalid on the console too: kInvalid is printed ahead of the line about the file,
// while this text reaches failure.text only.
constexpr char16_t kBadField[] = u"Bad field value.";

/// Every file of a folder tree with its contents.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    if (entry.is_regular_file()) {
      const std::string name = entry.path().lexically_relative(folder.path()).string();
      files[name] = folder.ReadFile(name);
    }
  return files;
}

// Wraps lines in a text block that uses table set 0. The last line of inside comes without its
// line break, which is added here. The result ends in one, so a case can append another keyword
// behind the block.
std::string TextBlock(std::string_view inside) {
  return "[DEFINETEXTBLOCK] = T\n[USEDTABLESET] = 0\n" + std::string(inside) + "\n[TEXTBLOCKEND]\n";
}

TEST_F(LegacyBadInputTest, EveryErrorFailsWithItsTextAndTouchesNoFile) {
  struct Case {
    const char* name;
    std::string text;
    const char16_t* error;
  };
  // An opening for cases that need control over the rest of the file, such as one that stops
  // inside a group; the others get a whole project around their lines from OneGroupProject.
  const std::string head = "[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[OUTPUTROM] = out.bin\n";
  const std::string method = "[METHOD] = 0\n";
  // Some values are well formed alone and fail only in combination. With a start and an interval
  // of h7FFFFFF0 the second pointer would sit at hFFFFFFE0, past h7FFFFFFF. The range from
  // -2147483648 to 2147483647 has ends that fit into 32 bits each, but its length of 4294967296
  // does not.
  const Case cases[] = {
      {"pointer size 1", OneGroupProject("[POINTERSIZE] = 1"), kInvalid},
      {"pointer size 5", OneGroupProject("[POINTERSIZE] = 5"), kInvalid},
      {"type 3", OneGroupProject("[TYPE] = 3"), kInvalid},
      {"type with two characters", OneGroupProject("[TYPE] = 12"), kInvalid},
      {"unknown charset", OneGroupProject("[CHARSET] = EBCDIC"), kInvalid},
      {"method 8", OneGroupProject("[METHOD] = 8"), kInvalid},
      {"method without plug-in", OneGroupProject("[METHOD] = 2"), kInvalid},
      {"pointer use after the size", OneGroupProject("[POINTERSIZE] = 2\n[POINTERUSE] = 0"),
       kInvalid},
      {"not a number", OneGroupProject("[INTERVAL] = ten"), kInvalid},
      {"number out of range", OneGroupProject("[INTERVAL] = 99999999999"), kInvalid},
      {"nine hex digits", OneGroupProject("[DIFFERENCE] = h123456789"), kInvalid},
      {"negative string length", OneGroupProject("[STRINGLENGTH] = -1"), kInvalid},
      {"unknown keyword in a group", OneGroupProject("[FOO] = 1"), kInvalid},
      {"block end outside its block", OneGroupProject("[TABLESEND]"), kInvalid},
      {"project end inside a group", OneGroupProject("[PROJECTEND]"), kInvalid},
      {"parameter after a text block", OneGroupProject(TextBlock("") + "[INTERVAL] = 2"), kInvalid},
      {"group end inside a text block", OneGroupProject("[DEFINETEXTBLOCK] = T\n"), kInvalid},
      {"pointers without a table set",
       OneGroupProject("[DEFINETEXTBLOCK] = T\n[PTRTABLESTART] = 0\n[TEXTBLOCKEND]"), kInvalid},
      {"table set beyond the list",
       OneGroupProject("[DEFINETEXTBLOCK] = T\n[USEDTABLESET] = 5\n[PTRTABLESTART] = 0\n"
                       "[TEXTBLOCKEND]"),
       kInvalid},
      {"string pointer outside a run", OneGroupProject(TextBlock("[STRINGPOINTER] = 0")), kInvalid},
      {"bad string pointer",
       OneGroupProject(TextBlock("[PTRTABLESTART] = 0\n[STRINGPOINTER] = here")), kInvalid},
      {"bad block start", OneGroupProject(TextBlock("[PTRTABLESTART] = start")), kInvalid},
      {"absurd string count",
       OneGroupProject(TextBlock("[PTRTABLESTART] = 0\n[STRINGPOINTER] = 0\n"
                                 "[STRINGSCOUNT] = 1000000000\n[STRINGSTART]\nx\n[STRINGEND]")),
       kInvalid},
      {"pointer position past the 32-bit range",
       OneGroupProject("[POINTERSIZE] = 4\n[INTERVAL] = h7FFFFFF0\n" +
                       TextBlock("[PTRTABLESTART] = h7FFFFFF0\n[STRINGPOINTER] = 0\n"
                                 "[STRINGPOINTER] = 0")),
       kInvalid},
      {"range longer than the 32-bit range",
       OneGroupProject("[BLOCKSSTART]\n-2147483648\n2147483647\n[BLOCKSEND]"), kInvalid},
      {"range without its last offset", OneGroupProject("[BLOCKSSTART]\nh10\n[BLOCKSEND]"),
       kInvalid},
      {"range offset not a number", OneGroupProject("[BLOCKSSTART]\nh10\nend\n[BLOCKSEND]"),
       kInvalid},
      {"table set without its destination", OneGroupProject("[TABLESSTART]\nfont.tbl\n[TABLESEND]"),
       kInvalid},
      {"string text without its end line",
       OneGroupProject(TextBlock("[PTRTABLESTART] = 0\n[STRINGPOINTER] = 0\n[STRINGSTART]\nx")),
       kInvalid},
      {"table block without its end line",
       head + "[DEFINEGROUP] = G\n[TABLESSTART]\nfont.tbl\nfont.tbl\n", kInvalid},
      {"division 9", OneGroupProject("[DIVISION] = 9\n" + TextBlock("")), kBadField},
      {"string length 2000", OneGroupProject("[STRINGLENGTH] = 2000\n" + TextBlock("")), kBadField},
      {"group keyword at the project level", head + method + "[PROJECTEND]\n", kInvalid},
      {"unknown keyword at the project level", head + "[GAME] = x\n[PROJECTEND]\n", kInvalid},
      {"second project keyword", head + "[TRELVANPROJECT]\n", kInvalid},
      {"end of file in the header", head, kInvalid},
      {"end of file in a group", head + "[DEFINEGROUP] = G\n", kInvalid},
      {"end of file in a pointer run",
       head +
           "[DEFINEGROUP] = G\n[TABLESSTART]\nfont.tbl\n"
           "font.tbl\n[TABLESEND]\n[DEFINETEXTBLOCK] = T\n[USEDTABLESET] = 0\n[PTRTABLESTART] = 0\n"
           "[STRINGPOINTER] = 0\n",
       kInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh project and console, what the case before left there would count towards
    // this one.
    ResetProject(project);
    sinks.console.clear();
    folder.WriteFile("test.tpj", c.text);
    // Taken after the case's own file is written, so any difference later comes from the import.
    const auto before = Snapshot(folder);
    EXPECT_FALSE(Import("test.tpj"));
    EXPECT_EQ(failure.text, c.error);
    const std::u16string unable = FormatW(u"Unable to load file '%s'.\n", {PathOf("test.tpj")});
    // The choice below compares pointers, not characters, and works because each case stores one
    // of the two arrays itself. A case with its own literal of the same text could take the wrong
    // branch.
    EXPECT_EQ(sinks.console,
              c.error == kInvalid ? std::u16string(kInvalid) + u"\n" + unable : unable);
    EXPECT_EQ(Snapshot(folder), before);
    // No input ROM stays in the project, even where the error lies far behind the [INPUTROM] line.
    EXPECT_TRUE(project.tpROM.empty());
  }
}

// The limit is 1024 strings for one pointer: that count passes and 1025 fails. The count is not
// held against the number of string texts, as the accepted file has just one.
TEST_F(LegacyBadInputTest, StringCountUpToTheLimitPerPointer) {
  const auto text = [](int count) {
    return OneGroupProject(TextBlock("[PTRTABLESTART] = 0\n[STRINGPOINTER] = 0\n[STRINGSCOUNT] = " +
                                     std::to_string(count) + "\n[STRINGSTART]\nx\n[STRINGEND]"));
  };
  ResetProject(project);
  EXPECT_TRUE(ImportText(text(1024))) << ToUtf8(failure.text);
  ResetProject(project);
  EXPECT_FALSE(ImportText(text(1025)));
  EXPECT_EQ(failure.text, kInvalid);
}

TEST_F(LegacyBadInputTest, EveryTruncationOfTheFixtureFailsCleanly) {
  const std::string full = folder.ReadFile("basic.tpj");
  // Offset just behind the keyword. A cut there or later still leaves a whole project, even
  // without the last line break; any earlier cut must fail. basic.tpj has to contain the keyword
  // for this to hold.
  const size_t end = full.find("[PROJECTEND]") + std::string_view("[PROJECTEND]").size();
  for (size_t length = 0; length < full.size(); length += 3) {
    ResetProject(project);
    EXPECT_EQ(ImportText(full.substr(0, length)), length >= end) << "cut at " << length;
  }
}

TEST_F(LegacyBadInputTest, MissingFilesAreReportedOnTheConsole) {
  struct Case {
    const char* name;
    std::string text;
    std::u16string report;
  };
  // The table case names an existing file first, so the failure comes from the second name of the
  // pair, whose backslash shows up as a slash in the reported path.
  const Case cases[] = {
      {"input ROM", "[TRELVANPROJECT]\n[INPUTROM] = lost.bin\n[PROJECTEND]\n",
       FormatW(u"File \"%s\" not found.", {PathOf("lost.bin")})},
      {"no input ROM", "[TRELVANPROJECT]\n[PROJECTEND]\n", u"File name is not specified."},
      {"table",
       "[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[OUTPUTROM] = out.bin\n[DEFINEGROUP] = G\n"
       "[TABLESSTART]\n"
       "font.tbl\ntbl\\lost.tbl\n[TABLESEND]\n[GROUPEND]\n[PROJECTEND]\n",
       FormatW(u"File \"%s\" not found.", {PathOf("tbl/lost.tbl")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProject(project);
    sinks.console.clear();
    EXPECT_FALSE(ImportText(c.text));
    EXPECT_EQ(failure.text, c.report);
    EXPECT_EQ(sinks.console,
              c.report + u"\n" + FormatW(u"Unable to load file '%s'.\n", {PathOf("test.tpj")}));
  }
}

TEST_F(LegacyBadInputTest, MissingOutputRomIsNoError) {
  ASSERT_TRUE(
      ImportText("[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[OUTPUTROM] = new.bin\n"
                 "[PROJECTEND]\n"));
  // The import succeeds with tpDestinationROM left empty, and a line on the console tells of it. A
  // missing input ROM fails the import instead.
  EXPECT_TRUE(project.tpDestinationROM.empty());
  EXPECT_EQ(sinks.console, FormatW(u"File \"%s\" not found.\n", {PathOf("new.bin")}));
}

// The project keyword has to open the file: the third text has it on its second line only and is
// not taken for a legacy project. An empty failure.text tells such files from broken ones.
TEST_F(LegacyBadInputTest, FilesThatAreNoLegacyProjectGiveFalseWithoutAWord) {
  for (const char* text :
       {"", "hello\n", "[INPUTROM] = game.bin\n[TRELVANPROJECT]\n", "\xEF\xBB\xBF[PROJECTEND]"}) {
    SCOPED_TRACE(text);
    ResetProject(project);
    EXPECT_FALSE(ImportText(text));
    EXPECT_TRUE(failure.text.empty());
  }
  // Checked once behind the loop: nothing clears the console in between, so this covers all four
  // texts.
  EXPECT_TRUE(sinks.console.empty()) << ToUtf8(sinks.console);
  EXPECT_TRUE(sinks.messages.empty());
}

TEST_F(LegacyBadInputTest, UnreadableProjectFile) {
  EXPECT_FALSE(Import("absent.tpj"));
  EXPECT_FALSE(Import(""));  // the folder itself
  EXPECT_EQ(sinks.console.substr(0, 20), u"Unable to load file ");
}

TEST_F(LegacyBadInputTest, InteractiveModeAsksForMissingFilesAndWritesNothing) {
  const std::string text =
      "[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[OUTPUTROM] = out.bin\n[DEFINEGROUP] = G\n"
      "[TABLESSTART]\n"
      "lost.tbl\nfont.tbl\n[TABLESEND]\n[GROUPEND]\n[PROJECTEND]\n";
  // Left at its defaults, this resolver declines, and the import fails with the same text as in
  // console mode but prints nothing.
  ScriptedResolver refuse;
  EXPECT_FALSE(ImportText(text, false, &refuse));
  EXPECT_EQ(failure.text, FormatW(u"File \"%s\" not found.", {PathOf("lost.tbl")}));
  EXPECT_EQ(refuse.questions,
            (std::vector<std::u16string>{
                FormatW(GetMessageText(msg::FileNotFoundMustBeLoaded), {PathOf("lost.tbl")})}));
  EXPECT_EQ(refuse.requiredFlags, std::vector<bool>{true});
  EXPECT_TRUE(sinks.console.empty());

  ResetProject(project);
  ScriptedResolver replace;
  replace.answer = true;
  // The chosen path takes the place of lost.tbl as the first table of the pair; font.tbl exists,
  // so no second dialog follows.
  replace.chosen = PathOf("tbl/font.tbl");
  ASSERT_TRUE(ImportText(text, false, &replace)) << ToUtf8(failure.text);
  EXPECT_EQ(replace.filters,
            (std::vector<std::u16string>{GetMessageText(msg::AnyFilesFilter),
                                         u"TBL files (*.tbl)|*.tbl|Any files (*.*)|*.*"}));
  EXPECT_EQ(replace.dialogStarts, std::vector<std::u16string>{PathOf("lost.tbl")});
  ASSERT_EQ(project.tpTables.Count(), 2);
  EXPECT_EQ(project.tpTables.First()->tbFileName, PathOf("tbl/font.tbl"));
  EXPECT_TRUE(sinks.console.empty());
}

TEST_F(LegacyBadInputTest, ProjectReaderRoutesTpjFilesInAnyCase) {
  folder.WriteFile("Upper.TPJ", folder.ReadFile("basic.tpj"));
  EXPECT_TRUE(ReadProjectFile(project, PathOf("Upper.TPJ"), ConsoleLoadHooks()));
  EXPECT_EQ(project.tpGroups.Count(), 2);
  // The name keeps its own capitals although the extension is matched without regard to case.
  EXPECT_EQ(project.tpFileName, u"Upper.TPJ");

  ResetProject(project);
  folder.WriteFile("broken.tpj", "[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[FOO]\n");
  EXPECT_FALSE(ReadProjectFile(project, PathOf("broken.tpj"), ConsoleLoadHooks()));
  EXPECT_TRUE(project.tpGroups.Empty());
  EXPECT_NE(sinks.console.find(u"Invalid file format.\n"), std::u16string::npos);
}

}  // namespace
}  // namespace trelvan::test
