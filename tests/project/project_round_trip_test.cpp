/*
 * Saves the sample project as an archive and checks what comes back on reading, which raw bytes
 * the archive holds, and what the reader does when the ROM is missing or the number of stored
 * strings does not match. A project is built in memory, saved, and read into a second, empty one.
 * The loaded originals come from the ROM and not from the archive, so the tests that compare them
 * write game.rom first.
 */
#include <gtest/gtest.h>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/data_file_writer.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"
#include "project/sample_project.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using namespace test;

// The parameter is the code page of the project. The projects are locals of the test body, so they
// are gone before the fixture releases the plug-ins.
class ProjectRoundTripTest : public testing::TestWithParam<uint32_t> {
 protected:
  ProjectEnvironment environment_;
  TempFolder folder_;
  RecordingSinks sinks_;
};

TEST_P(ProjectRoundTripTest, WrittenProjectReadsBackTheSame) {
  folder_.WriteFile("game.rom", SampleRomBytes());
  folder_.WriteFile("out/game-translated.rom", "old");
  TProject original;
  BuildSampleProject(original, folder_.path(), GetParam());
  // Stops here if the project did not take the code page, as the later comparisons would then test
  // another page.
  ASSERT_EQ(original.GetCodePage(), GetParam()) << "code page missing on this system";
  ASSERT_TRUE(WriteProjectArchive(original));

  TProject loaded;
  ASSERT_TRUE(
      ReadProjectArchive(loaded, WidePath(folder_.path() / "sample.tpx"), MessageListLoadHooks()));
  EXPECT_TRUE(sinks_.messages.empty());
  EXPECT_TRUE(loaded.tpHasFile);
  EXPECT_TRUE(loaded.tpSaved);
  EXPECT_TRUE(loaded.tpROM.empty()) << "the ROM image must be released after reading";
  EXPECT_EQ(loaded.tpDirectory, WideFolder(folder_.path()));
  EXPECT_EQ(loaded.tpFileName, u"sample.tpx");
  ExpectSameProject(original, loaded);

  // Writing what was read gives the same members and data file again.
  const TDataFileImage first = WriteDataFile(original);
  const TDataFileImage second = WriteDataFile(loaded);
  // EXPECT_TRUE on a plain comparison keeps binary contents out of the failure text, where
  // EXPECT_EQ would print them.
  EXPECT_TRUE(second.dataFile == first.dataFile);
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(second.members.size(), first.members.size());
  for (size_t i = 0; i < first.members.size(); ++i) {
    EXPECT_EQ(second.members[i].name, first.members[i].name);
    EXPECT_TRUE(second.members[i].data == first.members[i].data) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, ProjectRoundTripTest,
                         testing::Values(65001u, 1200u, 1251u, 932u));

TEST(ProjectArchiveTest, MembersCommentAndNamesAreStoredAsSpecifiedForOtherReaders) {
  ProjectEnvironment environment;
  TempFolder folder;
  RecordingSinks sinks;
  folder.WriteFile("game.rom", SampleRomBytes());
  TProject project;
  BuildSampleProject(project, folder.path(), 1251);
  ASSERT_TRUE(WriteProjectArchive(project));

  const std::string archive = ReadWholeFile(folder.path() / "sample.tpx");
  const auto directory = ReadZipDirectory(archive);
  ASSERT_TRUE(directory);
  // The two names with D0 96 hold the letter Ж from ExtraText, in UTF-8 although the project
  // itself uses page 1251.
  const std::vector<std::string> names = {"Main.tbl", "Digits \xD0\x96.tbl", "Menu \xD0\x96.txt",
                                          "Dictionary.txt", "sample.tdt"};
  ASSERT_EQ(directory->entries.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(directory->entries[i].rawName, names[i]) << "UTF-8 names, in this order";
    EXPECT_EQ(directory->entries[i].method, 8) << "deflate";
    EXPECT_EQ(directory->entries[i].flags, 0) << names[i];
  }
  EXPECT_EQ(directory->comment,
            "\xEF\xBB\xBF[Project]\r\nEmulator=/usr/games/emul\xC3\xA4tor\r\nDOS_FNames=0\r\n\r\n");

  const auto members = ReadZipMembers(folder.path() / "sample.tpx");
  ASSERT_EQ(members.size(), names.size());
  EXPECT_EQ(members[0].second.substr(0, 8), "cp1251\r\n") << "tables carry their code page";
  // The eight magic bytes are followed by the ROM path: the mark 01, the length 8 as 08 00 00 00
  // and the text game.rom, 13 bytes in all. The 14th byte compared below is the 01 that comes
  // after the path.
  EXPECT_EQ(members[4].second.substr(0, 8), "TRELVAN7");
  // The ROM path is stored relative to the project folder.
  EXPECT_EQ(members[4].second.substr(8, 14), std::string("\x01\x08\0\0\0game.rom", 13) + '\x01');
}

TEST(ProjectArchiveTest, StringsOfThePluginBeyondTheStoredCountGetDecodedOriginals) {
  ProjectEnvironment environment;
  TempFolder folder;
  RecordingSinks sinks;
  folder.WriteFile("game.rom", SampleRomBytes());
  TProject project;
  BuildSampleProject(project, folder.path(), 65001);
  // The multi-string pointer stored with one translation, a plain pointer with three.
  TPointer& run = *project.tpGroups.ItemAt(1)->grPtrTables.First()->ptPointers.First();
  // Two removals leave only the first of the three strings, so the archive holds fewer
  // translations than the plug-in will find strings in the ROM.
  run.pnStrings.Remove(run.pnStrings.Last());
  run.pnStrings.Remove(run.pnStrings.Last());
  TPointerTable& items = *project.tpGroups.First()->grPtrTables.First();
  TPointer& first = *items.ptPointers.First();
  first.pnStrings.Add()->stNew = u"extra one";
  first.pnStrings.Add()->stNew = u"extra two";
  ASSERT_TRUE(WriteProjectArchive(project));

  TProject loaded;
  ASSERT_TRUE(
      ReadProjectArchive(loaded, WidePath(folder.path() / "sample.tpx"), MessageListLoadHooks()));
  const TPointer& loadedRun = *loaded.tpGroups.ItemAt(1)->grPtrTables.First()->ptPointers.First();
  // Three strings again, since the ROM holds the texts AB and CD and an empty one, each closed by
  // FFh. Those without a stored translation get their decoded original, in which the end code
  // appears as /FF.
  ASSERT_EQ(loadedRun.pnStrings.Count(), 3);
  EXPECT_EQ(loadedRun.pnStrings.ItemAt(0)->stNew, u"first");
  EXPECT_EQ(loadedRun.pnStrings.ItemAt(1)->stNew, u"CD/FF");
  EXPECT_EQ(loadedRun.pnStrings.ItemAt(2)->stNew, u"/FF");
  const TPointerTable& loadedItems = *loaded.tpGroups.First()->grPtrTables.First();
  ASSERT_EQ(loadedItems.ptPointers.First()->pnStrings.Count(), 1);
  // The two surplus texts were skipped: the next pointer still gets its own translation.
  EXPECT_EQ(loadedItems.ptPointers.First()->pnStrings.First()->stNew,
            items.ptPointers.First()->pnStrings.First()->stNew);
  EXPECT_EQ(loadedItems.ptPointers.ItemAt(1)->pnStrings.First()->stNew, u"");
  EXPECT_EQ(loadedItems.ptPointers.ItemAt(2)->pnStrings.First()->stNew, u"trailing\r\n");
}

TEST(ProjectArchiveTest, MissingSourceRomMarksEveryTableNotInSourceAndKeepsTranslations) {
  ProjectEnvironment environment;
  TempFolder folder;
  RecordingSinks sinks;
  TProject project;
  BuildSampleProject(project, folder.path(), 65001);  // no game.rom written
  ASSERT_TRUE(WriteProjectArchive(project));

  TProject loaded;
  ASSERT_TRUE(
      ReadProjectArchive(loaded, WidePath(folder.path() / "sample.tpx"), ConsoleLoadHooks()));
  // The name of a ROM that is not found is dropped from the loaded project, although the saved
  // project had one.
  EXPECT_EQ(loaded.tpSourceROM, u"");
  EXPECT_NE(
      sinks.console.find(u"File \"" + WidePath(folder.path() / "game.rom") + u"\" not found.\n"),
      std::u16string::npos);
  for (const TGroup& group : loaded.tpGroups)
    for (const TPointerTable& table : group.grPtrTables) {
      EXPECT_TRUE(table.ptNotInSource) << ToUtf8(table.ptName);
      for (const TPointer& pointer : table.ptPointers) {
        // This covers the pointer of Multi as well, which was built with three strings and comes
        // back with one.
        ASSERT_EQ(pointer.pnStrings.Count(), 1);
        EXPECT_EQ(pointer.pnStrings.First()->stOriginal, "");
      }
    }
  EXPECT_EQ(
      loaded.tpGroups.First()->grPtrTables.First()->ptPointers.First()->pnStrings.First()->stNew,
      project.tpGroups.First()->grPtrTables.First()->ptPointers.First()->pnStrings.First()->stNew);
}

}  // namespace
}  // namespace trelvan
