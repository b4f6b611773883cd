/*
 * Tests how the strings of pointers already in a list are read from the image again, and how
 * translations are set back to the decoded originals. A typical test fills the image in
 * project.tpROM, adds loaded pointers with or without translations, calls ReloadPtrTable with a
 * plug-in and compares each string's original bytes and translation. A reload renews the originals
 * while existing translations stay, matched by their index. The list and the image are shared by
 * the cases of a loop, so each case rebuilds both.
 */
#include "pointers/text_extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extraction_fixture.h"
#include "support/utf.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

using Strings = std::vector<std::u16string>;
using Bytes = std::vector<std::string>;
using ExtractionTest = test::ExtractionFixture;

TEST_F(ExtractionTest, DecodesTheStringsBehindEachPointer) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  list->ptPointerSize = 2;
  list->ptReference = 0x80;
  PutWord(0x10, 0x00);  // 0x80
  PutWord(0x12, 0x08);  // 0x88
  Put(0x80, std::string("HELLO\0", 6));
  Put(0x88, std::string("BYE\0", 4));
  TPointer& first = AddLoadedPointer(0x10, {});
  TPointer& second = AddLoadedPointer(0x12, {});
  // The reload works with the reference stored in the pointer, so it is set here as well as on the
  // list; 0x08 + 0x80 then leads to 0x88.
  first.pnReference = second.pnReference = 0x80;
  ReloadPtrTable(project, *list, dll);
  EXPECT_EQ(Originals(first), (Bytes{std::string("HELLO\0", 6)}));
  EXPECT_EQ(Originals(second), (Bytes{std::string("BYE\0", 4)}));
  EXPECT_EQ(Translations(first), (Strings{u"HELLO/00"}));
  EXPECT_EQ(Translations(second), (Strings{u"BYE/00"}));
}

TEST_F(ExtractionTest, ReloadKeepsTranslationsByIndex) {
  struct Case {
    const char* name;
    std::string text;  // several terminated strings, up to an empty one
    Strings before;
    Strings after;
  };
  // The bytes "AB", 0, 0 hold two strings, one with text and one that is just the terminator.
  // Translations are matched by index, so a third one has no string left to belong to, and a
  // string without a translation takes its decoded original, here "/00".
  const Case cases[] = {
      {"three strings become two: the third translation goes",
       std::string("AB\0\0", 4),
       {u"one", u"two", u"three"},
       {u"one", u"two"}},
      {"one string becomes two: the second is the decoded original",
       std::string("AB\0\0", 4),
       {u"one"},
       {u"one", u"/00"}},
      {"same count: every translation stays",
       std::string("AB\0CD\0\0", 7),
       {u"x", u"y", u"z"},
       {u"x", u"y", u"z"}},
  };
  TDLL& dll = UsePlugin(u"multiterm.tpl");
  list->ptPointerSize = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ptPointers.Clear();
    MakeRom(0x100);
    PutWord(0x10, 0x40);
    Put(0x40, c.text);
    TPointer& pointer = AddLoadedPointer(0x10, c.before);
    ReloadPtrTable(project, *list, dll);
    EXPECT_EQ(Translations(pointer), c.after);
    EXPECT_EQ(pointer.pnPtr, 0) << "reloading leaves pnPtr alone";
  }
}

TEST_F(ExtractionTest, NotInSourceKeepsTheCountAndEmptiesTheOriginals) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  list->ptPointerSize = 2;
  list->ptNotInSource = true;
  PutWord(0x10, 0x40);
  Put(0x40, std::string("AB\0", 3));
  TPointer& pointer = AddLoadedPointer(0x10, {u"a", u"b", u"c"});
  // The pointer leads to readable text, yet it must not be read: the three strings stay, with
  // empty originals, instead of becoming the one string found there.
  ReloadPtrTable(project, *list, dll);
  EXPECT_EQ(Originals(pointer), (Bytes{"", "", ""}));
  EXPECT_EQ(Translations(pointer), (Strings{u"a", u"b", u"c"}));
}

TEST_F(ExtractionTest, TextOneAfterAnotherIsLaidOutAgainFromTheFirstEntry) {
  // Strings taking 5, 3 and 7 bytes with alignment 2 sit at 1000, 1006 and 100A, whatever
  // positions the entries had before. length8_run reports what each entry took through
  // NeedEnd (its length byte is not part of the string); standard strings take their length.
  struct Case {
    const char* plugin;
    std::string first;
    std::string second;
    std::string third;
  };
  // With a length byte the entries take 1 + 4, 1 + 2 and 1 + 6 bytes, the same as the terminated
  // strings, so both cases expect the same layout. The literals are split after each length byte
  // because the letters A to F would otherwise be read as part of the hexadecimal escape.
  const Case cases[] = {
      {"standard.tpl", std::string("ABCD\0", 5), std::string("XY\0", 3),
       std::string("ABCDEF\0", 7)},
      {"length8_run.tpl",
       "\x04"
       "ABCD",
       "\x02"
       "XY",
       "\x06"
       "ABCDEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    TDLL& dll = UsePlugin(FromUtf8(c.plugin));
    list->ptPointers.Clear();
    list->ptPointerSize = 0;
    list->ptStringLength = 0;
    list->ptAlignment = 2;
    MakeRom(0x2000);
    Put(0x1000, c.first);
    Put(0x1006, c.second);
    Put(0x100A, c.third);
    AddLoadedPointer(0x1000, {u"1"});
    AddLoadedPointer(0x1FF0, {u"2"});
    AddLoadedPointer(0x0004, {u"3"});
    ReloadPtrTable(project, *list, dll);
    EXPECT_EQ(Positions(), (std::vector<int32_t>{0x1000, 0x1006, 0x100A}));
    // Entries keep their place in the list, so the third translation stays third although its old
    // position, 0x0004, was the lowest.
    EXPECT_EQ(list->ptPointers.ItemAt(2)->pnStrings.First()->stNew, u"3");
  }
}

TEST_F(ExtractionTest, FixedLengthTextKeepsItsPositions) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  list->ptPointerSize = 0;
  list->ptStringLength = 4;
  // The eight letters have no terminator between them, so the fixed length of 4 alone separates
  // the two strings.
  Put(0x20, "ABCDEFGH");
  TPointer& first = AddLoadedPointer(0x20, {});
  TPointer& second = AddLoadedPointer(0x24, {});
  ReloadPtrTable(project, *list, dll);
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0x20, 0x24}));
  EXPECT_EQ(Originals(first), (Bytes{"ABCD"}));
  EXPECT_EQ(Originals(second), (Bytes{"EFGH"}));
}

TEST_F(ExtractionTest, NoListFromThePluginKeepsTheTranslationsAndIsReported) {
  // record.tpl gives nothing for a record cut short by the end of the image.
  struct Case {
    const char* name;
    Strings translations;
    Bytes originals;
    Strings kept;
    std::u16string tail;
  };
  // A pointer with translations keeps them and has its originals emptied. One without strings
  // still receives a single string, and the message then has no sentence about kept translations.
  const Case cases[] = {
      {"translations", {u"a", u"b"}, {"", ""}, {u"a", u"b"}, u" Its 2 translations are kept."},
      {"one translation", {u"a"}, {""}, {u"a"}, u" Its 1 translation is kept."},
      {"no strings", {}, {"\x65\x6C"}, {u""}, u""},
  };
  TDLL& dll = UsePlugin(u"record.tpl");
  list->ptPointerSize = 1;
  list->ptStringLength = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool ownReport : {false, true}) {
      list->ptPointers.Clear();
      sinks.messages.clear();
      project.tpUnreadPointers = 0;
      MakeRom(0x40);
      // The record begins at 0x3C and should take eight bytes, but the image ends at 0x40, so only
      // four are left.
      project.tpROM[0x10] = 0x3C;
      TPointer& pointer = AddLoadedPointer(0x10, c.translations);
      std::vector<std::u16string> reported;
      TExtractReportProc report;
      // When a report procedure is given, it receives the text in place of the message sinks. Left
      // empty, the text goes out as a warning to the list.
      if (ownReport) report = [&](const std::u16string& text) { reported.push_back(text); };
      ReloadPtrTable(project, *list, dll, report);
      EXPECT_EQ(Originals(pointer), c.originals);
      EXPECT_EQ(Translations(pointer), c.kept);
      EXPECT_EQ(project.tpUnreadPointers, 1);
      const std::u16string text =
          u"Plugin 'record.tpl' gave no strings for the pointer at $10 of 'list' (text at $3C): "
          u"GetStrings returned no list." +
          c.tail;
      if (ownReport) {
        EXPECT_EQ(reported, (Strings{text}));
        EXPECT_TRUE(sinks.messages.empty());
      } else {
        ASSERT_EQ(sinks.messages.size(), 1u);
        EXPECT_EQ(sinks.messages[0].kind, mkWarning);
        EXPECT_TRUE(sinks.messages[0].toList);
        EXPECT_EQ(sinks.messages[0].text, text);
      }
    }
  }
}

TEST_F(ExtractionTest, TextOutsideTheImageGivesEmptyStringsAndKeepsTranslations) {
  struct Case {
    const char* name;
    int32_t pointerPos;
    uint16_t value;
  };
  // In a 0x100-byte image the value 0x7000 leads past the end, a two-byte pointer at 0xFF has its
  // second byte outside, and 0x4000 lies outside altogether. In each case there is nothing to
  // decode, and the two translations must survive.
  const Case cases[] = {
      {"pointer value past the end", 0x10, 0x7000},
      {"pointer bytes straddle the end", 0xFF, 0},
      {"pointer position past the end", 0x4000, 0},
  };
  TDLL& dll = UsePlugin(u"standard.tpl");
  list->ptPointerSize = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ptPointers.Clear();
    MakeRom(0x100);
    // The word is written only where both of its bytes fit into the image.
    if (c.pointerPos + 1 < 0x100) PutWord(c.pointerPos, c.value);
    TPointer& pointer = AddLoadedPointer(c.pointerPos, {u"kept", u"too"});
    ReloadPtrTable(project, *list, dll);
    EXPECT_EQ(Originals(pointer), (Bytes{"", ""}));
    EXPECT_EQ(Translations(pointer), (Strings{u"kept", u"too"}));
  }
}

TEST_F(ExtractionTest, PointerToPointerReadsBehindTheSecondPointer) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  list->ptPointerSize = 2;
  list->ptPtrToPtr = true;
  PutWord(0x10, 0x40);
  PutWord(0x40, 0x60);
  Put(0x60, std::string("TEXT\0", 5));
  TPointer& pointer = AddLoadedPointer(0x10, {});
  pointer.pnPtr = 0x40;
  ReloadPtrTable(project, *list, dll);
  EXPECT_EQ(Originals(pointer), (Bytes{std::string("TEXT\0", 5)}));
  EXPECT_EQ(pointer.pnPtr, 0x40);
}

TEST_F(ExtractionTest, ReloadUsesTheStoredReference) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  list->ptPointerSize = 1;
  list->ptAutoReference = true;
  project.tpROM[0x50] = 0x10;
  Put(0x60, std::string("AUTO\0", 5));
  // The byte at 0x50 holds 0x10, so the stored reference leads to 0x50 + 0x10 = 0x60. The text at
  // 0x10 is there to show up if the reference is left out.
  Put(0x10, std::string("WRONG\0", 6));
  TPointer& pointer = AddLoadedPointer(0x50, {});
  pointer.pnReference = 0x50;
  ReloadPtrTable(project, *list, dll);
  EXPECT_EQ(Originals(pointer), (Bytes{std::string("AUTO\0", 5)}));
}

TEST_F(ExtractionTest, NearDataIsReadAgain) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  list->ptPointerSize = 2;
  list->ptInterval = 2;
  PutWord(0x10, 0x40);
  // With an interval of 2, the bytes right behind the two-byte pointer are its near data and must
  // replace the stale value.
  Put(0x12, "\x07\x08");
  TPointer& pointer = AddLoadedPointer(0x10, {});
  pointer.pnParamData = "stale";
  ReloadPtrTable(project, *list, dll);
  EXPECT_EQ(pointer.pnParamData, "\x07\x08");
}

TEST_F(ExtractionTest, ReloadGroupCoversEveryList) {
  TDLL& dll = UsePlugin(u"standard.tpl");
  MakeRom(0x100);
  Put(0x20, std::string("ONE\0TWO\0", 8));
  list->ptPointerSize = 0;
  AddLoadedPointer(0x20, {u""});
  TPointerTable* other = group->AddPtrTable();
  other->ptSrcTable = table;
  // AddLoadedPointer fills the fixture's own list, so the entry of the second list is built by
  // hand. It sits at 0x24, right after the four bytes of the first string.
  TPointer* second = other->ptPointers.Add();
  second->pnPos = 0x24;
  second->pnTable1 = table;
  second->pnStrings.Add();
  ReloadGroup(project, *group, dll);
  EXPECT_EQ(Originals(*list->ptPointers.First()), (Bytes{std::string("ONE\0", 4)}));
  EXPECT_EQ(Originals(*second), (Bytes{std::string("TWO\0", 4)}));
}

TEST_F(ExtractionTest, RestorePutsTheDecodedOriginalsBack) {
  list->ptCharSize = 1;
  TPointer& pointer = AddLoadedPointer(0x10, {u"new 1", u"new 2"});
  pointer.pnStrings.ItemAt(0)->stOriginal = std::string("HI\0", 3);
  pointer.pnStrings.ItemAt(1)->stOriginal = "\x01";
  TPointer& tableless = AddLoadedPointer(0x20, {u"new 3"});
  tableless.pnTable1 = nullptr;
  tableless.pnStrings.First()->stOriginal = "AB";
  // Bytes with no match in the table are written as hexadecimal codes, like /01. Without any table
  // this applies to each byte, so even the letters A and B come back as /41/42.
  RestoreGroup(project, *group);
  EXPECT_EQ(Translations(pointer), (Strings{u"HI/00", u"/01"}));
  EXPECT_EQ(Translations(tableless), (Strings{u"/41/42"}));
}

}  // namespace
}  // namespace trelvan
