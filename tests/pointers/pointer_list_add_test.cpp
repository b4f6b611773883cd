/*
 * Tests the code that turns a range of positions in a binary image into entries of a pointer list
 * and has a plug-in decode the text behind them. The first group calls AddPointersList directly on
 * the image in project.tpROM, which MakeRom creates and Put and PutWord fill. The second group
 * runs the commands that load the image from a file and release it again, so its fixture first
 * moves the image to disk. Both groups share the project, list, table and message sinks of
 * ExtractionFixture, which loops over cases must reset between runs.
 */
#include "pointers/pointer_list_add.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "extraction_fixture.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using PosList = std::vector<int32_t>;
using AddPointersTest = test::ExtractionFixture;

TEST_F(AddPointersTest, StepsThroughTheRangeByTheTableLayout) {
  struct Case {
    const char* name;
    int32_t size;
    int32_t interval;
    bool split;
    int32_t stringLength;
    int32_t finish;
    PosList positions;
  };
  // The step is the pointer size, or the fixed length when there are no pointers, plus the
  // interval: 2 + 2 = 4 and 12 + 4 = 10h. Size 6 still steps by two bytes, and split pointers step
  // by one whatever the interval. The finish is inclusive, so 0x1030 is an entry, while 0x1009
  // ends the run at 0x1008 because 0x100A lies past it. For the negative interval, 2 - 5 = -3 is
  // raised to 1.
  const Case cases[] = {
      {"2-byte pointers", 2, 0, false, 0, 0x1009, {0x1000, 0x1002, 0x1004, 0x1006, 0x1008}},
      {"2-byte pointers, interval 2", 2, 2, false, 0, 0x1009, {0x1000, 0x1004, 0x1008}},
      {"signed 2-byte pointers", 6, 0, false, 0, 0x1005, {0x1000, 0x1002, 0x1004}},
      {"3-byte pointers", 3, 1, false, 0, 0x1008, {0x1000, 0x1004, 0x1008}},
      {"split pointers", 2, 0x100, true, 0, 0x1003, {0x1000, 0x1001, 0x1002, 0x1003}},
      {"fixed-length text", 0, 0, false, 16, 0x1030, {0x1000, 0x1010, 0x1020, 0x1030}},
      {"fixed-length text with gaps", 0, 4, false, 12, 0x1020, {0x1000, 0x1010, 0x1020}},
      // ptInterval is not range checked; a step below 1 must still move on.
      {"negative interval", 2, -5, false, 0, 0x1002, {0x1000, 0x1001, 0x1002}},
  };
  TDLL& dll = UsePlugin(u"standard.tpl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ptPointers.Clear();
    list->ptPointerSize = c.size;
    list->ptInterval = c.interval;
    list->ptSplittedPtrs = c.split;
    list->ptStringLength = c.stringLength;
    MakeRom(0x2000);
    const TAddPointersResult result =
        AddPointersList(0x1000, c.finish, project, dll, *list, u"", -1);
    EXPECT_EQ(this->Positions(), c.positions);
    EXPECT_EQ(result.added, static_cast<int32_t>(c.positions.size()));
    EXPECT_EQ(result.first, list->ptPointers.First());
    EXPECT_FALSE(result.failed);
  }
  EXPECT_TRUE(sinks.messages.empty());
}

// Each string's end, rounded up to the alignment, gives the next start. Five bytes at 0x1000 end
// at 0x1005, which rounds up to 0x1006; three more end at 0x1009, which rounds up to 0x100A. The
// seven bytes there end at 0x1011, past the finish of 0x1010, so the run stops.
TEST_F(AddPointersTest, TextOneAfterAnotherStartsWhereThePreviousStringEnded) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x2000);
  list->ptPointerSize = 0;
  list->ptAlignment = 2;
  // The length is passed because the constructor would otherwise stop at the zero byte and the
  // terminator would be missing from the image.
  Put(0x1000, std::string("ABCD\0", 5));
  Put(0x1006, std::string("XY\0", 3));
  Put(0x100A, std::string("ABCDEF\0", 7));
  AddPointersList(0x1000, 0x1010, project, dll, *list, u"", -1);
  EXPECT_EQ(this->Positions(), (PosList{0x1000, 0x1006, 0x100A}));
  for (const TPointer& pointer : list->ptPointers) {
    EXPECT_EQ(pointer.pnPtr, pointer.pnPos);
    EXPECT_TRUE(pointer.pnParamData.empty());
  }
}

// The new image reads zero, so each length byte gives an empty string. The run must then advance
// by one byte; with a step of zero it would never get from 0 to the finish of 3.
TEST_F(AddPointersTest, AStringThatTakesNoBytesStillMovesTheRunOn) {
  // length8 gives an empty string for a zero length byte and reports a method other than
  // tmNone, so the string's own length (0) is what it took.
  TDLL& dll = UsePlugin(u"length8.tpl");
  MakeRom(0x10);
  list->ptPointerSize = 0;
  AddPointersList(0, 3, project, dll, *list, u"", -1);
  EXPECT_EQ(this->Positions(), (PosList{0, 1, 2, 3}));
}

TEST_F(AddPointersTest, ANewPointerIsFilledFromTheRom) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  TTable destination;
  list->ptDestTable = &destination;
  list->ptPointerSize = 2;
  // The target is the stored word plus the reference: 0x10 + 0x80 = 0x90.
  list->ptReference = 0x80;
  // The interval leaves two bytes behind the pointer, at 0x102 and 0x103, and these are what
  // pnParamData receives.
  list->ptInterval = 2;
  MakeRom(0x200);
  PutWord(0x100, 0x10);
  Put(0x102, "\x11\x22");
  Put(0x90, std::string("HI\0", 3));
  AddPointersList(0x100, 0x100, project, dll, *list, u"", -1);
  ASSERT_EQ(list->ptPointers.Count(), 1);
  const TPointer& pointer = *list->ptPointers.First();
  EXPECT_EQ(pointer.pnPos, 0x100);
  EXPECT_EQ(pointer.pnInsertPos, 0x100);
  EXPECT_EQ(pointer.pnPtr, 0x90);
  EXPECT_EQ(pointer.pnReference, 0x80);
  EXPECT_EQ(pointer.pnInsertRef, 0x80);
  EXPECT_EQ(pointer.pnTable1, table);
  EXPECT_EQ(pointer.pnTable2, &destination);
  EXPECT_FALSE(pointer.pnFixed);
  EXPECT_EQ(pointer.pnParamData, "\x11\x22");
  EXPECT_EQ(Originals(pointer), (std::vector<std::string>{std::string("HI\0", 3)}));
  EXPECT_EQ(Translations(pointer), (std::vector<std::u16string>{u"HI/00"}));
}

TEST_F(AddPointersTest, APointerThePluginCannotReadIsAddedAndReportedToTheList) {
  // record.tpl gives no list for the last record, cut short by the end of the image.
  TDLL& dll = UsePlugin(u"record.tpl");
  // Records of four bytes start at 0, 4, 8 and 0Ch, but the image ends after 0Eh bytes, so the
  // last has only two left. Its entry is added all the same, and the problem is a warning, not a
  // failed run.
  MakeRom(0x0E);
  list->ptPointerSize = 0;
  list->ptStringLength = 4;
  const TAddPointersResult result = AddPointersList(0, 0x0C, project, dll, *list, u"list.txt", 7);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(this->Positions(), (PosList{0, 4, 8, 0x0C}));
  EXPECT_EQ(Originals(*list->ptPointers.ItemAt(3)), (std::vector<std::string>{"\x65\x6C"}));
  ASSERT_EQ(sinks.messages.size(), 1u);
  EXPECT_EQ(sinks.messages[0].kind, mkWarning);
  EXPECT_EQ(sinks.messages[0].source, u"list.txt");
  EXPECT_EQ(sinks.messages[0].line, 7);
  EXPECT_TRUE(sinks.messages[0].toList);
  EXPECT_EQ(sinks.messages[0].text,
            u"Plugin 'record.tpl' gave no strings for the entry at $C of 'list' (text at $C): "
            u"GetStrings returned no list.");
}

TEST_F(AddPointersTest, AutoReferenceStoresThePointersOwnPosition) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  list->ptPointerSize = 2;
  list->ptAutoReference = true;
  // Automatic references must override this value: the target is the pointer's position plus its
  // word, 0x5000 + 0x20 = 0x5020, while 0x9999 would lead outside the image.
  list->ptReference = 0x9999;
  MakeRom(0x6000);
  PutWord(0x5000, 0x20);
  Put(0x5020, std::string("OK\0", 3));
  AddPointersList(0x5000, 0x5000, project, dll, *list, u"", -1);
  const TPointer& pointer = *list->ptPointers.First();
  EXPECT_EQ(pointer.pnReference, 0x5000);
  EXPECT_EQ(pointer.pnInsertRef, 0x5000);
  EXPECT_EQ(pointer.pnPtr, 0x5020);
  EXPECT_EQ(Originals(pointer), (std::vector<std::string>{std::string("OK\0", 3)}));
}

TEST_F(AddPointersTest, PointerToPointerKeepsTheFirstValueAndReadsBehindTheSecond) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  list->ptPointerSize = 2;
  // The word at 0x10 leads to 0x40, and the word there leads to the text at 0x60. The entry
  // records the first step, so pnPtr alone does not tell where the text lies.
  list->ptPtrToPtr = true;
  MakeRom(0x100);
  PutWord(0x10, 0x40);
  PutWord(0x40, 0x60);
  Put(0x60, std::string("DEEP\0", 5));
  AddPointersList(0x10, 0x10, project, dll, *list, u"", -1);
  const TPointer& pointer = *list->ptPointers.First();
  EXPECT_EQ(pointer.pnPtr, 0x40);
  EXPECT_EQ(Originals(pointer), (std::vector<std::string>{std::string("DEEP\0", 5)}));
}

TEST_F(AddPointersTest, ExistingPositionsAreReportedAndSkipped) {
  struct Case {
    const char* name;
    int32_t size;
    std::u16string text;
  };
  const Case cases[] = {
      {"pointers", 2, u"Pointer at offset 1004 is already exist."},
      {"text", 0, u"String at offset 1004 is already exist."},
  };
  TDLL& dll = UsePlugin(u"standard.tpl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sinks.messages.clear();
    list->ptPointers.Clear();
    list->ptPointerSize = c.size;
    // A fixed length of 2 gives text the same step as 2-byte pointers, so both cases share one
    // list of expected positions.
    list->ptStringLength = c.size == 0 ? 2 : 0;
    MakeRom(0x2000);
    // This entry is there before the range is added, so it stays in front, and the new ones are
    // appended behind it in the order of their positions.
    AddLoadedPointer(0x1004, {u"old"});
    AddPointersList(0x1000, 0x1009, project, dll, *list, u"list.txt", 7);
    EXPECT_EQ(this->Positions(), (PosList{0x1004, 0x1000, 0x1002, 0x1006, 0x1008}));
    EXPECT_EQ(list->ptPointers.First()->pnStrings.First()->stNew, u"old");
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkInformation);
    EXPECT_EQ(sinks.messages[0].source, u"list.txt");
    EXPECT_EQ(sinks.messages[0].line, 7);
    EXPECT_TRUE(sinks.messages[0].toList);
    EXPECT_EQ(sinks.messages[0].text, c.text);
  }
}

TEST_F(AddPointersTest, ARangeLeavingTheImageIsCutToIt) {
  struct Case {
    const char* name;
    int32_t start;
    int32_t finish;
    PosList positions;
  };
  // The image has 64 bytes. From -3 in steps of two the run passes -1 and first meets the image at
  // 1; starting again at 0 would give 0, 2 and 4. The largest int32_t as a finish checks that the
  // run ends with the image. A cut range is reported once, even when nothing is left to add.
  const Case cases[] = {
      {"finish past the end", 0x3A, 0x7FFFFFFF, {0x3A, 0x3C, 0x3E}},
      {"start below 0 keeps the step", -3, 5, {1, 3, 5}},
      {"wholly outside", 0x40, 0x50, {}},
  };
  TDLL& dll = UsePlugin(u"standard.tpl");
  list->ptPointerSize = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sinks.messages.clear();
    list->ptPointers.Clear();
    MakeRom(0x40);
    AddPointersList(c.start, c.finish, project, dll, *list, u"", -1);
    EXPECT_EQ(this->Positions(), c.positions);
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkError);
    EXPECT_EQ(sinks.messages[0].text, u"Value must be between 0 and 63.");
  }
}

TEST_F(AddPointersTest, PointersLeadingOutsideTheImageAreCountedBeforeAdding) {
  // A 1000h-byte image whose 2-byte words at 60h-77h read EEEEh; the words at 78h-7Fh lead
  // inside but for 1000h, the first byte past the end; all other words read 0.
  struct Case {
    const char* name;
    int32_t pointerSize;
    int32_t start;
    int32_t finish;
    PosList existing;
    int32_t added;
    int32_t outside;
    int32_t firstPosition;
    int32_t firstTarget;
  };
  // Decimal 100 to 113 holds seven positions in steps of two, 0x64 to 0x70, each reading EEEEh.
  // From 0x78 to 0x81 there are five, and only the one at 0x7C leads to 1000h. Read as a signed
  // word, EEEEh is EEEEh - 10000h = -1112h, which lies before the image.
  const Case cases[] = {
      // Hexadecimal 100 and 113 typed as decimal.
      {"all outside", 2, 100, 113, {}, 7, 7, 0x64, 0xEEEE},
      {"some inside", 2, 0x78, 0x81, {}, 5, 1, 0x7C, 0x1000},
      {"all inside", 2, 0x78, 0x7B, {}, 2, 0, 0, 0},
      {"held positions are not new", 2, 0x64, 0x69, {0x64}, 2, 2, 0x66, 0xEEEE},
      {"cut to the image", 2, 0xFFE, 0x7FFFFFFF, {}, 1, 0, 0, 0},
      {"signed pointers lead below 0", 6, 0x64, 0x64, {}, 1, 1, 0x64, -0x1112},
      {"no pointers: the entries are the text", 0, 0x64, 0x80, {}, 0, 0, 0, 0},
  };
  TDLL& dll = UsePlugin(u"standard.tpl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ptPointers.Clear();
    list->ptPointerSize = c.pointerSize;
    list->ptStringLength = c.pointerSize > 0 ? 0 : 4;
    MakeRom(0x1000);
    for (int32_t at = 0x60; at < 0x78; at += 2) PutWord(at, 0xEEEE);
    PutWord(0x78, 0x10);
    PutWord(0x7A, 0xFFF);
    PutWord(0x7C, 0x1000);
    PutWord(0x7E, 0x30);
    for (const int32_t at : c.existing) list->ptPointers.Add()->pnPos = at;

    // The count has to come before the adding, because afterwards these positions would be held
    // and none would be new.
    const TPointersOutside outside = CountPointersOutside(*list, project.tpROM, c.start, c.finish);

    EXPECT_EQ(outside.added, c.added);
    EXPECT_EQ(outside.outside, c.outside);
    EXPECT_EQ(outside.firstPosition, c.firstPosition);
    EXPECT_EQ(outside.firstTarget, c.firstTarget);
    EXPECT_EQ(outside.imageSize, 0x1000);
    // Adding the range really makes those pointers.
    sinks.messages.clear();
    const TAddPointersResult result =
        AddPointersList(c.start, c.finish, project, dll, *list, u"", -1);
    // The count covers pointers alone. In the text case it is 0 although the range still gives
    // entries, so the two numbers are not compared there.
    if (c.pointerSize > 0) {
      EXPECT_EQ(result.added, c.added);
    }
  }
}

TEST_F(AddPointersTest, TheQuestionNamesTheCountTheFirstPointerAndItsTarget) {
  TPointersOutside outside;
  outside.added = 7;
  outside.outside = 5;
  outside.firstPosition = 0x64;
  outside.firstTarget = 0xEEEE;
  outside.imageSize = 4096;
  EXPECT_EQ(PointersOutsideQuestion(outside),
            u"5 of the 7 new pointers lead outside the source image of 4096 bytes; the first, at "
            u"$64, leads to $EEEE. Offsets are decimal unless they start with h.\nAdd these "
            u"pointers anyway?");
}

class PointersListAddTest : public test::ExtractionFixture {
 protected:
  // Moves the image from memory to a file, so it must be called after MakeRom and the Put calls.
  // With tpROM emptied, text checked later can only have come from the file.
  void WriteSourceRom() {
    const std::string bytes(project.tpROM.begin(), project.tpROM.end());
    project.tpSourceROM = FromUtf8(folder.WriteFile("game.bin", bytes).string());
    project.tpROM.clear();
  }
  test::TempFolder folder;
};

TEST_F(PointersListAddTest, AddsEveryGoodLineAndReportsTheBadOnes) {
  UsePlugin(u"standard.tpl");
  list->ptPointerSize = 2;
  list->ptItemIndex = 3;
  MakeRom(0x3000);
  WriteSourceRom();
  const std::vector<std::u16string> lines = {
      u"1F00",          // 0
      u"1F00-1F07",     // 1: 1F00 is there already
      u"zz",            // 2: not a number
      u"",              // 3: blank, skipped
      u"1F10 - 1F11 ",  // 4
      u"1F20-xyz",      // 5: bad finish
  };
  const TAddPointersResult result = PointersListAdd(project, *list, plugins, lines, u"ptrs.txt");
  EXPECT_EQ(this->Positions(), (PosList{0x1F00, 0x1F02, 0x1F04, 0x1F06, 0x1F10}));
  EXPECT_EQ(result.added, 5);
  EXPECT_EQ(result.first, list->ptPointers.First());
  EXPECT_EQ(list->ptItemIndex, 0);
  EXPECT_TRUE(project.tpROM.empty()) << "the image is released";

  struct Report {
    int32_t kind;
    int32_t line;
    std::u16string text;
  };
  const Report reports[] = {
      {mkInformation, 1, u"Pointer at offset 1F00 is already exist."},
      {mkError, 2, u"'zz' is invalid hexadecimal value."},
      {mkError, 5, u"'xyz' is invalid hexadecimal value."},
  };
  ASSERT_EQ(sinks.messages.size(), std::size(reports));
  for (size_t i = 0; i < std::size(reports); ++i) {
    EXPECT_EQ(sinks.messages[i].kind, reports[i].kind);
    EXPECT_EQ(sinks.messages[i].source, u"ptrs.txt");
    EXPECT_EQ(sinks.messages[i].line, reports[i].line);
    EXPECT_TRUE(sinks.messages[i].toList);
    EXPECT_EQ(sinks.messages[i].text, reports[i].text);
  }
}

TEST_F(PointersListAddTest, ReadsAListFile) {
  UsePlugin(u"standard.tpl");
  list->ptPointerSize = 2;
  MakeRom(0x100);
  WriteSourceRom();
  const auto path = folder.WriteFile("ptrs.txt", "00000010-00000014\r\n00000020\r\n");
  PointersListAddFile(project, *list, plugins, FromUtf8(path.string()));
  EXPECT_EQ(this->Positions(), (PosList{0x10, 0x12, 0x14, 0x20}));
  EXPECT_TRUE(sinks.messages.empty());
}

TEST_F(PointersListAddTest, ChecksComeFirstAndAddNothing) {
  struct Case {
    const char* name;
    std::u16string plugin;
    bool withSourceTable;
    bool withTerminator;
    bool withRomName;
    int32_t stringLength;
    std::u16string message;  // empty: the checks pass
  };
  // The last four cases use a table without a terminator. That is an error only when the plug-in
  // needs one to find the end of a string; a fixed length or a length byte already settles it.
  const Case cases[] = {
      {"no source ROM", u"standard.tpl", true, true, false, 0,
       u"File name field 'tpSourceROM' is empty."},
      {"no table", u"standard.tpl", false, true, true, 0, u"TBL is not selected."},
      {"plug-in not loaded", u"Standard.tpl", true, true, true, 0,
       u"Plugin 'Standard.tpl' not found; Lib holds 'standard.tpl', whose name differs only in "
       u"letter case."},
      {"plug-in not there", u"absent.tpl", true, true, true, 0, u"Plugin 'absent.tpl' not found."},
      {"terminator needed", u"standard.tpl", true, false, true, 0,
       u"No string termination code in 'main' TBL."},
      {"fixed length needs no terminator", u"standard.tpl", true, false, true, 4, u""},
      {"length byte needs no terminator", u"length8.tpl", true, false, true, 0, u""},
      {"tmNone needs no terminator", u"length8_run.tpl", true, false, true, 0, u""},
  };
  UsePlugin(u"length8.tpl");
  UsePlugin(u"length8_run.tpl");
  UsePlugin(u"standard.tpl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sinks.messages.clear();
    list->ptPointers.Clear();
    project.tpSourceROM.clear();
    MakeRom(0x40);
    if (c.withRomName) WriteSourceRom();
    group->grPlugin = c.plugin;
    list->ptSrcTable = c.withSourceTable ? table : nullptr;
    list->ptStringLength = c.stringLength;
    list->ptPointerSize = 1;
    // The cases share one table, so its end items are removed first and one is put back only where
    // the case asks for it.
    ClearItemChain(*table, table->tbEnds);
    if (c.withTerminator) {
      TTableItem* end = AddEndItem(*table);
      end->tiCodes = std::string(1, '\0');
      end->tiState = isTerminate;
    }
    UpdateTableStats(*table);
    const TDLL* dll = CheckBeforeAddingPointers(project, *list, plugins);
    const TAddPointersResult result = PointersListAdd(project, *list, plugins, {u"10"}, u"");
    if (c.message.empty()) {
      EXPECT_NE(dll, nullptr);
      EXPECT_EQ(result.added, 1);
      EXPECT_TRUE(sinks.messages.empty());
      continue;
    }
    EXPECT_EQ(dll, nullptr);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(list->ptPointers.Count(), 0);
    ASSERT_EQ(sinks.messages.size(), 2u) << "once for the check, once for the command";
    EXPECT_EQ(sinks.messages[0].kind, mkError);
    EXPECT_FALSE(sinks.messages[0].toList);
    EXPECT_EQ(sinks.messages[0].text, c.message);
  }
}

TEST_F(PointersListAddTest, AddPointersLoadsAndReleasesTheSourceRom) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  list->ptPointerSize = 1;
  MakeRom(0x40);
  Put(0x10, "\x20");
  Put(0x20, std::string("GO\0", 3));
  WriteSourceRom();
  // The byte at 0x10 holds 0x20, where the text begins. Both must come from the file, as the image
  // in memory is empty at this point.
  const TAddPointersResult result = AddPointers(project, *list, dll, 0x10, 0x10);
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(Originals(*list->ptPointers.First()),
            (std::vector<std::string>{std::string("GO\0", 3)}));
  EXPECT_TRUE(project.tpROM.empty());

  // No file has this name, so nothing can be loaded. The call uses the new position 0x20, because
  // 0x10 is already held and would give 0 as a duplicate too.
  project.tpSourceROM += u".missing";
  EXPECT_EQ(AddPointers(project, *list, dll, 0x20, 0x20).added, 0);
  ASSERT_EQ(sinks.messages.size(), 1u);
  EXPECT_FALSE(sinks.messages[0].toList);
}

}  // namespace
}  // namespace trelvan
