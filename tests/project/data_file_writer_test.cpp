/*
 * Checks the data file writer by comparing two separate descriptions of one project. One is built
 * as live objects, the other is laid out word by word in HandMadeProject, and WriteDataFile must
 * turn the first into the exact bytes of the second. The members that accompany the data file are
 * checked by name, and the texts by content too. A value changed on one side needs the matching
 * change on the other.
 */
#include "project/data_file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_folder.h"
#include "project/hand_made_project.h"
#include "project/project_test_support.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using test::HandMadeProject;

/// The project the hand-made data file describes, built field by field in memory.
void BuildHandMadeProject(TProject& project, const std::filesystem::path& folder) {
  project.tpDirectory = test::WideFolder(folder);
  project.tpFileName = u"p.tpx";
  // A full path, while the expected bytes hold just "game.rom": the name is stored relative to
  // tpDirectory.
  project.tpSourceROM = test::WidePath(folder / "game.rom");
  project.tpDestinationROM = project.tpSourceROM;
  project.SetCodePage(65001);
  project.tpFlags = 1;
  TTable& table = *project.tpTables.Add();
  table.tbName = u"Main";

  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Text";
  group.grPlugin = u"standard.tpl";
  group.grIsDictionary = true;
  group.grDictMaxWordLen = 4;
  // Table pointers are stored as an index into tpTables, 0 for this table; a null one, like
  // pnTable2 of the second pointer below, is stored as -1.
  group.grDictTable = &table;
  group.grDictBigEndian = true;
  group.grDictCodeOrigin = 0x8000;
  group.grDictCodeSize = 2;
  group.grDictFirstBytes = "\xF0";
  TBlock& block = *group.grBlocks.Add();
  block.blStart = 0x80;
  block.blCount = 0x40;

  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"List";
  list.ptSrcTable = &table;
  list.ptDestTable = &table;
  list.ptItemIndex = 0;
  list.SetPointerSize(2);
  list.ptInterval = 2;
  // Allocated before the SetDest calls, which fill in destination parameters.
  list.ptDest = std::make_unique<TDestParams>();
  list.SetDestPtrSize(2);
  list.SetDestSplittedPtrs(true);
  list.SetDestSNESlorom(true);
  list.ptVariables.vrBeforeBytes = 1;
  list.ptVariables.vrAfterUsed = 1;
  TVariable& variable = *list.ptVariables.items.Add();
  variable.vrName = u"Len";
  variable.vrType = 1;
  variable.vrFlags = 2;

  TPointer& first = *list.ptPointers.Add();
  first.pnPos = first.pnInsertPos = 0x10;
  first.pnPtr = 0x40;
  first.pnTable1 = first.pnTable2 = &table;
  first.pnParamData = std::string("\x05\x00", 2);
  first.pnStrings.Add()->stNew = u"Hallo";
  TPointer& second = *list.ptPointers.Add();
  second.pnPos = second.pnInsertPos = 0x12;
  second.pnPtr = 0x48;
  // Sets bit 0 of the stored flags, giving 0x80000001 where the first pointer has 0x80000000.
  second.pnFixed = true;
  second.pnTable1 = &table;
  second.pnStrings.Add()->stNew = u"Ja";
  // An untranslated string still counts, so the record stores 2.
  second.pnStrings.Add();
}

TEST(DataFileWriter, WritesTheHandMadeFileByteForByte) {
  test::ProjectEnvironment environment;
  test::TempFolder folder;
  TProject project;
  BuildHandMadeProject(project, folder.path());
  const TDataFileImage image = WriteDataFile(project);

  const HandMadeProject expected;
  EXPECT_EQ(image.dataFile, expected.Data());
  ASSERT_EQ(image.members.size(), 2u);
  EXPECT_EQ(image.members[0].name, u"Main.tbl");
  // The texts are spelled out below because Members() omits the empty line before its last
  // "{END}"; the reader takes both forms as an empty translation.
  EXPECT_EQ(image.members[1].name, u"Text.txt");
  // Signature first; an empty translation is still an (empty) line before its "{END}".
  EXPECT_EQ(image.members[1].data,
            "\xEF\xBB\xBFHallo\r\n{END}\r\n\r\nJa\r\n{END}\r\n\r\n\r\n{END}\r\n\r\n");
}

}  // namespace
}  // namespace trelvan
