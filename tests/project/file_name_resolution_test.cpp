/*
 * Checks how a file name stored in a project is turned into a path on this machine, and what
 * happens when no file is found. Names are tried in several path styles and encodings against a
 * small folder tree. Missing files are then run through console hooks, which print a line, and
 * through interactive hooks, where a scripted resolver plays the user. The last test opens a whole
 * archive to show how a replaced ROM affects the project.
 */
#include "project/file_name_resolution.h"

#include <gtest/gtest.h>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/hand_made_project.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"

namespace trelvan {
namespace {

using namespace test;

class FileNameResolutionTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("proj/here.rom", "x");
    folder_.WriteFile("roms/game.rom", "x");
    // The name is UTF-8 on disk, so the stored form with single 0xE9 bytes matches only after
    // conversion.
    folder_.WriteFile("proj/r\xC3\xA9sum\xC3\xA9.rom", "x");  // "résumé.rom" on disk
  }
  // The result ends with a separator, which lets the tests append a bare file name to it.
  std::u16string ProjectFolder() const { return WideFolder(folder_.path() / "proj"); }
  std::u16string Under(const char* relative) const { return WidePath(folder_.path() / relative); }

  TempFolder folder_;
  RecordingSinks sinks_;
};

// A code page of 0 leaves the encoding open. "r\xE9sum\xE9.rom" is not valid UTF-8, because 0xE9
// opens a three-byte sequence and "s" cannot continue it, so the ANSI reading is used. With 1252
// given, the same bytes lead to the same file.
TEST_F(FileNameResolutionTest, FindsStoredNamesInEveryForm) {
  struct Case {
    const char* name;
    std::string stored;
    uint32_t codePage;
    const char* expected;
  } const cases[] = {
      {"UTF-8, relative", "here.rom", 0, "proj/here.rom"},
      {"Linux relative with dots", "./../roms/game.rom", 0, "roms/game.rom"},
      {"Windows relative", "..\\roms\\game.rom", 0, "roms/game.rom"},
      {"UTF-8 name", "r\xC3\xA9sum\xC3\xA9.rom", 0, "proj/r\xC3\xA9sum\xC3\xA9.rom"},
      {"ANSI name after UTF-8 failed", "r\xE9sum\xE9.rom", 0, "proj/r\xC3\xA9sum\xC3\xA9.rom"},
      {"given code page", "r\xE9sum\xE9.rom", 1252, "proj/r\xC3\xA9sum\xC3\xA9.rom"},
      // A Windows absolute path names nothing here; the file beside the project is taken.
      {"Windows absolute", "D:\\Games\\here.rom", 0, "proj/here.rom"},
  };
  for (const auto& c : cases) {
    const TResolvedFileName result =
        ResolveFileName(c.stored, ProjectFolder(), c.codePage, true, ConsoleLoadHooks());
    EXPECT_TRUE(result.ok) << c.name;
    EXPECT_EQ(result.fileName, Under(c.expected)) << c.name;
    EXPECT_FALSE(result.replaced) << c.name;
  }
  // Checked once after the loop: a name that was found must leave no console output in any case.
  EXPECT_EQ(sinks_.console, u"");
}

// The required flag changes the result but not the report: the same line is printed either way,
// and the file name comes back empty.
TEST_F(FileNameResolutionTest, ConsoleReportsMissingFilesAndFailsOnlyRequiredOnes) {
  struct Case {
    std::string stored;
    bool required;
    std::u16string line;
  } const cases[] = {
      {"gone.rom", false, u"File \"" + ProjectFolder() + u"gone.rom\" not found."},
      {"gone.rom", true, u"File \"" + ProjectFolder() + u"gone.rom\" not found."},
      {"", false, u"File name is not specified."},
      {"", true, u"File name is not specified."},
  };
  for (const auto& c : cases) {
    // A newer recorder per case takes the output, so the comparison below sees one line and not
    // the lines of earlier cases.
    RecordingSinks sinks;
    const TResolvedFileName result =
        ResolveFileName(c.stored, ProjectFolder(), 0, c.required, ConsoleLoadHooks());
    EXPECT_EQ(result.ok, !c.required);
    EXPECT_EQ(result.fileName, u"");
    EXPECT_EQ(sinks.console, c.line + u"\n");
  }
}

// Walks through the outcomes in turn: a replacement is chosen, the question is declined, the
// dialog is cancelled, and no resolver is present. The question's wording depends on whether the
// file is required.
TEST_F(FileNameResolutionTest, InteractiveQuestionsAndReplacement) {
  const std::u16string gone = ProjectFolder() + u"gone.rom";
  {
    ScriptedResolver resolver;
    resolver.answer = true;
    resolver.chosen = Under("roms/game.rom");
    const auto result =
        ResolveFileName("gone.rom", ProjectFolder(), 0, false, MessageListLoadHooks(&resolver));
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(result.fileName, Under("roms/game.rom"));
    ASSERT_EQ(resolver.questions.size(), 1u);
    EXPECT_EQ(resolver.questions[0],
              u"File '" + gone + u"' not found.\r\nDo you want to load another one?");
    EXPECT_FALSE(resolver.requiredFlags[0]);
    // The dialog starts at the full path of the missing file, not just at the project folder.
    EXPECT_EQ(resolver.dialogStarts, std::vector<std::u16string>{gone});
  }
  {
    ScriptedResolver resolver;  // answers Cancel
    const auto result =
        ResolveFileName("gone.rom", ProjectFolder(), 0, true, MessageListLoadHooks(&resolver));
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(resolver.questions.size(), 1u);
    EXPECT_EQ(resolver.questions[0],
              u"File '" + gone + u"' not found.\r\nPlease load another one.");
    EXPECT_TRUE(resolver.requiredFlags[0]);
    // Declining the question ends the matter: no dialog opens, and the required file makes the
    // call fail.
    EXPECT_TRUE(resolver.dialogStarts.empty());
  }
  {
    ScriptedResolver resolver;  // OK, then the dialog is cancelled
    // chosen stays unset, which stands for leaving the dialog without a file.
    resolver.answer = true;
    EXPECT_FALSE(
        ResolveFileName("gone.rom", ProjectFolder(), 0, true, MessageListLoadHooks(&resolver)).ok);
    EXPECT_EQ(resolver.dialogStarts.size(), 1u);
  }
  // Without a window nothing is asked; an optional file is simply left empty.
  const auto result =
      ResolveFileName("gone.rom", ProjectFolder(), 0, false, MessageListLoadHooks());
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.fileName, u"");
  EXPECT_EQ(sinks_.console, u"");
}

TEST_F(FileNameResolutionTest, ReplacedRomOnOpenMarksTheProjectModified) {
  ProjectEnvironment environment;
  // Has the same contents as the ROM the project expects, so the string check at the end can
  // succeed from the new place.
  folder_.WriteFile("elsewhere/moved.rom", HandMadeRom());
  folder_.WriteFile("proj/p.tpx", HandMadeProject().Archive());  // names game.rom, missing here
  ScriptedResolver resolver;
  resolver.answer = true;
  resolver.chosen = Under("elsewhere/moved.rom");
  TProject project;
  ASSERT_TRUE(ReadProjectArchive(project, Under("proj/p.tpx"), MessageListLoadHooks(&resolver)));
  // One entry means one dialog, although the data file names game.rom as both source and
  // destination.
  EXPECT_EQ(resolver.filters, std::vector<std::u16string>{u"Any files (*.*)|*.*"});
  EXPECT_EQ(project.tpSourceROM, Under("elsewhere/moved.rom"));
  // The stored name no longer matches the ROM in use, so the project counts as unsaved even though
  // it was just read.
  EXPECT_FALSE(project.tpSaved);
  EXPECT_TRUE(project.tpHasFile);
  // The strings came from the chosen ROM.
  EXPECT_EQ(project.tpGroups.First()
                ->grPtrTables.First()
                ->ptPointers.First()
                ->pnStrings.First()
                ->stOriginal,
            "HI\xFF");
}

}  // namespace
}  // namespace trelvan
