/*
 * Checks what a run says about itself: the bytes used in each range, the strings that found no
 * room and the characters the destination table could not write. RangeUses is tested alone with
 * hand-made spans, while the other cases pass a TGroupInsertReport to InsertGroupText and read it
 * afterwards. String numbers start at 1 and count the strings of a list, whereas pointerIndex
 * starts at 0 and counts its pointers.
 */
#include "insert/insert_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "insert/insert_engine.h"
#include "insert_test_support.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using test::InsertFixture;

// Occupied spans are pairs of start and length, in any order and possibly overlapping. {0x104, 6}
// and {0x100, 8} cover 0x100 to 0x109, which is 10 bytes and not 14. In the range of 8 at 0x100,
// {0xFC, 6} counts for two bytes and {0x106, 10} for two more, together 4.
TEST(RangeUses, CountTheBytesOfEachRangeThatTheTextCovers) {
  struct TCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    TOccupied occupied;
    std::vector<int32_t> used;
  };
  const TCase cases[] = {
      {"nothing placed", {{0x100, 16}}, {}, {0}},
      {"two spans", {{0x100, 16}}, {{0x100, 3}, {0x108, 2}}, {5}},
      {"overlapping spans count once", {{0x100, 16}}, {{0x104, 6}, {0x100, 8}}, {10}},
      {"spans cut at the range ends", {{0x100, 8}}, {{0xFC, 6}, {0x106, 10}}, {4}},
      {"each range its own", {{0x100, 4}, {0x200, 8}}, {{0x100, 4}, {0x200, 1}}, {4, 1}},
      {"empty and negative ranges", {{0x100, 0}, {0x200, -5}}, {{0x100, 4}, {0x1FC, 8}}, {0, 0}},
      {"empty spans take nothing", {{0x100, 8}}, {{0x100, 0}, {0x102, -1}}, {0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBlocks ranges;
    for (const auto& [start, count] : c.ranges) {
      TBlock& block = *ranges.Add();
      block.blStart = start;
      block.blCount = count;
    }
    const std::vector<TRangeUse> uses = RangeUses(ranges, c.occupied);
    ASSERT_EQ(uses.size(), c.used.size());
    for (size_t i = 0; i < uses.size(); ++i) {
      EXPECT_EQ(uses[i].start, c.ranges[i].first);
      // A range with a negative count keeps its place in the result but is reported with 0 bytes,
      // so Free() gives 0 for it.
      EXPECT_EQ(uses[i].count, std::max(c.ranges[i].second, 0));
      EXPECT_EQ(uses[i].used, c.used[i]);
      EXPECT_EQ(uses[i].Free(), uses[i].count - c.used[i]);
    }
  }
}

/// A destination table of "A" and "B" with FF as the end code.
TTable& AddLetterTable(TProject& project) {
  TTable& table = *project.tpTables.Add();
  for (const char c : {'A', 'B'}) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(1, c);
    item->tiString = std::u16string(1, static_cast<char16_t>(c));
  }
  // The texts below end in /FF, which is read as this end code: neither "/" nor "F" is in the
  // table, yet they are not expected among the unwritable characters.
  AddEndItem(table)->tiCodes = "\xFF";
  UpdateTableStats(table);
  return table;
}

/// Two lists, the second's pointers holding one and two strings, all encoded with the letter
/// table; the texts are given in string-list order.
void AddLettersGroup(InsertFixture& f, const std::vector<std::u16string>& texts) {
  TTable& letters = AddLetterTable(f.project);
  f.AddBlock(0x100, 0x40);
  TPointerTable* first = f.AddTable(u"First");
  TPointerTable* second = f.AddTable(u"Second", 1, false);
  size_t next = 0;
  // The three pointers take 1 + 1 + 2 = 4 texts, and texts.at throws if fewer are given. In the
  // second list, texts 1, 2 and 3 become the strings numbered 1, 2 and 3, although the last two
  // share a pointer.
  const std::pair<TPointerTable*, int> layout[] = {{first, 1}, {second, 1}, {second, 2}};
  int32_t at = 0;
  for (const auto& [table, strings] : layout) {
    // The pointer is built by hand because AddPointer would add a string of its own.
    TPointer* pointer = table->ptPointers.Add();
    pointer->pnPos = pointer->pnInsertPos = at;
    at += 2;
    pointer->pnTable1 = pointer->pnTable2 = &letters;
    for (int k = 0; k < strings; ++k) pointer->pnStrings.Add()->stNew = texts.at(next++);
  }
}

TEST(InsertReport, NamesTheStringsWithCharactersTheTableCannotWriteAndWritesTheSameBytes) {
  struct TCase {
    const char* name;
    std::vector<std::u16string> texts;
    std::vector<std::tuple<std::u16string, int32_t, std::u32string>> expected;
  };
  const TCase cases[] = {
      {"all written", {u"AB/FF", u"BA/FF", u"A/FF", u"B/FF"}, {}},
      {"first list", {u"A\u00E9B~A/FF", u"B/FF", u"A/FF", u"B/FF"}, {{u"First", 1, U"\u00E9~"}}},
      {"numbered across the pointers of a list",
       {u"A/FF", u"B/FF", u"A\u00E9\u00E9/FF", u"x\U0001F600B\u00E9/FF"},
       {{u"Second", 2, U"\u00E9"}, {u"Second", 3, U"x\U0001F600\u00E9"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    InsertFixture reported;
    AddLettersGroup(reported, c.texts);
    TGroupInsertReport report;
    report.withoutRoom.push_back({});  // stale content must not survive
    // The run returns true even where characters were dropped: the result and allInserted tell
    // only whether there was room, while TextLost also covers unwritable characters.
    EXPECT_TRUE(
        InsertGroupText(*reported.group, reported.project, reported.plugins, {}, {}, &report));

    EXPECT_EQ(report.groupName, u"Main");
    EXPECT_TRUE(report.allInserted);
    EXPECT_TRUE(report.withoutRoom.empty());
    EXPECT_EQ(report.TextLost(), !c.expected.empty());
    ASSERT_EQ(report.unwritable.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(report.unwritable[i].string.listName, std::get<0>(c.expected[i]));
      EXPECT_EQ(report.unwritable[i].string.number, std::get<1>(c.expected[i]));
      EXPECT_EQ(report.unwritable[i].characters, std::get<2>(c.expected[i]));
    }

    // This fixture saves the plug-in folder that the first one set. Locals are destroyed in
    // reverse order, so the folder is handed back step by step.
    InsertFixture plain;
    AddLettersGroup(plain, c.texts);
    EXPECT_TRUE(plain.Run());
    EXPECT_EQ(reported.project.tpROM, plain.project.tpROM) << "the report changes no byte";
  }
}

// The 10 bytes are tried first but come last in the report, which follows the list. The pointer
// without strings counts for pointerIndex but not for the number, so the first string has index 0
// and number 1, while the last has 4 for both.
TEST(InsertReport, NamesTheStringsWithoutRoomInListOrderWithTheirSlotLength) {
  InsertFixture f;
  f.AddBlock(0x100, 8);
  TPointerTable* table = f.AddTable(u"T");
  // Longest first: the 6 bytes take the block, the 5 find no room, the 2 fill the rest. The
  // pointer without strings is the list's second; it takes no row, so "CC" is string 3.
  f.AddPointer(table, 0x00, "BBBBB");
  TPointer* empty = table->ptPointers.Add();
  empty->pnInsertPos = 0x02;
  f.AddPointer(table, 0x04, "AAAAAA");
  f.AddPointer(table, 0x06, "CC");
  f.AddPointer(table, 0x08, "DDDDDDDDDD");
  TGroupInsertReport report;
  EXPECT_FALSE(InsertGroupText(*f.group, f.project, f.plugins, {}, {}, &report));

  EXPECT_FALSE(report.allInserted);
  EXPECT_TRUE(report.TextLost());
  ASSERT_EQ(report.withoutRoom.size(), 2u);
  EXPECT_EQ(report.withoutRoom[0].string.number, 1);
  EXPECT_EQ(report.withoutRoom[0].string.pointerIndex, 0);
  EXPECT_EQ(report.withoutRoom[0].bytes, 5);
  EXPECT_EQ(report.withoutRoom[1].string.number, 4);
  EXPECT_EQ(report.withoutRoom[1].string.pointerIndex, 4);
  EXPECT_EQ(report.withoutRoom[1].bytes, 10);
  ASSERT_EQ(report.ranges.size(), 1u);
  EXPECT_EQ(report.ranges[0].used, 8);
}

// "K" needs only the 2 bytes still free at 0x108, but leaving out "HIJ" would move every later
// entry up by one. The lost slots are 4, 2 and 2 bytes after rounding. The second range stays
// unused because the list does not continue there.
TEST(InsertReport, ListWithoutPointersNamesTheFirstEntryCutAndEveryOneAfterIt) {
  InsertFixture f;
  f.AddBlock(0x100, 10);
  f.AddBlock(0x200, 6);
  TPointerTable* table = f.group->AddPtrTable();
  table->ptName = u"Items";
  table->SetAlignment(2);
  for (const char* text : {"ABC", "DEFG", "HIJ", "K", "LM"}) f.AddPointer(table, 0, text);
  TGroupInsertReport report;
  EXPECT_FALSE(InsertGroupText(*f.group, f.project, f.plugins, {}, {}, &report));

  // 4 + 4 bytes fit; "HIJ" would end at 0x10C, and every entry behind it is lost too.
  std::vector<std::pair<int32_t, int32_t>> lost;
  for (const TStringWithoutRoom& s : report.withoutRoom) {
    EXPECT_EQ(s.string.listName, u"Items");
    lost.emplace_back(s.string.number, s.bytes);
  }
  EXPECT_EQ(lost, (std::vector<std::pair<int32_t, int32_t>>{{3, 4}, {4, 2}, {5, 2}}));
  ASSERT_EQ(report.ranges.size(), 2u);
  EXPECT_EQ(report.ranges[0].used, 8);
  EXPECT_EQ(report.ranges[0].Free(), 2);
  EXPECT_EQ(report.ranges[1].used, 0);
}

// The used count is made of slots and not of text, so the 3 bytes of "ABC" count as 4. The fixed
// "XY" counts as well, with 2 of the 4 bytes at 0x180.
TEST(InsertReport, RangeUseCountsSlotsSecondPointersAndFixedPlaces) {
  InsertFixture f;
  f.AddBlock(0x100, 0x10);
  f.AddBlock(0x180, 4);
  TPointerTable* table = f.AddTable(u"T", 2);
  f.AddPointer(table, 0x00, "ABC");  // a slot of 4 with the alignment
  TPointer* fixed = f.AddPointer(table, 0x02, "XY");
  fixed->pnFixed = true;
  fixed->pnPtr = 0x182;  // leaves 2 bytes in front: too few for the other string
  TGroupInsertReport report;
  EXPECT_TRUE(InsertGroupText(*f.group, f.project, f.plugins, {}, {}, &report));

  ASSERT_EQ(report.ranges.size(), 2u);
  EXPECT_EQ(report.ranges[0].start, 0x100);
  EXPECT_EQ(report.ranges[0].used, 4);
  EXPECT_EQ(report.ranges[1].start, 0x180);
  EXPECT_EQ(report.ranges[1].used, 2);
  EXPECT_EQ(report.ranges[1].Free(), 2);
}

// A run with nothing to do must still fill in the name and the ranges. It also has to drop the old
// unwritable entry, or TextLost would be true.
TEST(InsertReport, GroupLeftAloneReportsItsRangesFree) {
  for (const bool withPlugin : {true, false}) {
    SCOPED_TRACE(withPlugin ? "no pointers" : "plug-in not loaded");
    InsertFixture f;
    f.AddBlock(0x100, 0x10);
    if (!withPlugin) f.group->grPlugin = u"missing.tpl";
    TGroupInsertReport report;
    report.unwritable.push_back({});
    EXPECT_TRUE(InsertGroupText(*f.group, f.project, f.plugins, {}, {}, &report));
    EXPECT_EQ(report.groupName, u"Main");
    EXPECT_FALSE(report.TextLost());
    ASSERT_EQ(report.ranges.size(), 1u);
    EXPECT_EQ(report.ranges[0].used, 0);
    EXPECT_EQ(report.ranges[0].count, 0x10);
  }
}

}  // namespace
}  // namespace trelvan
