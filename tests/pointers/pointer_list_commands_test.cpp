/*
 * Tests the commands that change a whole pointer list at once: laying out insertion positions,
 * relinking tables, switching separate insertion settings on and off, and sorting. They work here
 * without an image or a plug-in, so each test builds a TPointerTable in memory, runs a command and
 * reads the list back. Pointers are appended in the order given, and the two position fields are
 * read back in list order, which shows a new layout or a new sequence.
 */
#include "pointers/pointer_list_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace trelvan {
namespace {

// Both positions start out equal, so a command that changes one of them can be told apart from one
// that does not. The table keeps the pointer; the returned address lets a test set further fields.
TPointer* AddPointer(TPointerTable& table, int32_t pos, int32_t strings = 1) {
  TPointer* pointer = table.ptPointers.Add();
  pointer->pnPos = pointer->pnInsertPos = pos;
  for (int32_t i = 0; i < strings; ++i) pointer->pnStrings.Add();
  return pointer;
}

std::vector<int32_t> Positions(const TPointerTable& table) {
  std::vector<int32_t> positions;
  for (const TPointer& pointer : table.ptPointers) positions.push_back(pointer.pnPos);
  return positions;
}

std::vector<int32_t> InsertPositions(const TPointerTable& table) {
  std::vector<int32_t> positions;
  for (const TPointer& pointer : table.ptPointers) positions.push_back(pointer.pnInsertPos);
  return positions;
}

TEST(FixPointersPositionsTest, LaysOutInsertionPositionsWithTheEffectiveStep) {
  struct Case {
    const char* name;
    int32_t size;
    int32_t stringLength;
    int32_t interval;
    bool split;
    int32_t destSize;  // -1: no destination parameters
    std::vector<int32_t> positions;
  };
  // The layout runs on from the first pointer's 0x1000 and ignores the old positions of the
  // others. The step is the size or fixed length plus the interval, so 16 + 4 = 14h gives 0x1014
  // and 0x1028. Split pointers step by one byte whatever the size and interval, and a destination
  // size of 3 takes the place of the source size of 2.
  const Case cases[] = {
      {"2-byte pointers", 2, 0, 0, false, -1, {0x1000, 0x1002, 0x1004}},
      {"2-byte pointers with data between", 2, 0, 2, false, -1, {0x1000, 0x1004, 0x1008}},
      {"signed 2-byte pointers", 6, 0, 0, false, -1, {0x1000, 0x1002, 0x1004}},
      {"split pointers", 4, 0, 0x100, true, -1, {0x1000, 0x1001, 0x1002}},
      {"fixed-length text", 0, 16, 4, false, -1, {0x1000, 0x1014, 0x1028}},
      {"destination pointer size", 2, 0, 0, false, 3, {0x1000, 0x1003, 0x1006}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    table.ptPointerSize = c.size;
    table.ptStringLength = c.stringLength;
    table.ptInterval = c.interval;
    table.ptSplittedPtrs = c.split;
    table.ptReference = 0x80;
    if (c.destSize >= 0) {
      table.ptDest = std::make_unique<TDestParams>();
      table.ptDest->ptDestPtrSize = c.destSize;
      table.ptDest->ptDestReference = 0x40;
    }
    AddPointer(table, 0x1000);
    AddPointer(table, 0x5000)->pnInsertPos = 0x7777;
    AddPointer(table, 0x10);
    EXPECT_TRUE(FixPointersPositions(table));
    EXPECT_EQ(InsertPositions(table), c.positions);
    for (const TPointer& pointer : table.ptPointers)
      EXPECT_EQ(pointer.pnInsertRef, c.destSize >= 0 ? 0x40 : 0x80);
  }
}

TEST(FixPointersPositionsTest, TextOneAfterAnotherIsLeftAlone) {
  TPointerTable table;
  AddPointer(table, 0x1000)->pnInsertRef = 5;
  AddPointer(table, 0x1009)->pnInsertRef = 5;
  table.ptReference = 0x80;
  // With neither a pointer size nor a fixed length there is no step to lay out by. The command
  // then returns false and leaves the references alone as well.
  EXPECT_FALSE(FixPointersPositions(table));
  EXPECT_EQ(InsertPositions(table), (std::vector<int32_t>{0x1000, 0x1009}));
  EXPECT_EQ(table.ptPointers.First()->pnInsertRef, 5);
}

TEST(ResetTableLinksTest, PointsEveryPointerAtTheListTables) {
  TTable source;
  TTable destination;
  TTable other;
  TPointerTable table;
  table.ptSrcTable = &source;
  table.ptDestTable = &destination;
  for (int i = 0; i < 3; ++i) {
    TPointer* pointer = AddPointer(table, i);
    pointer->pnTable1 = pointer->pnTable2 = &other;
  }
  // A missing link must be filled in just as a wrong one is replaced.
  table.ptPointers.Last()->pnTable1 = nullptr;
  ResetTableLinks(table);
  for (const TPointer& pointer : table.ptPointers) {
    EXPECT_EQ(pointer.pnTable1, &source);
    EXPECT_EQ(pointer.pnTable2, &destination);
  }
}

TEST(ToggleInsertionFieldsTest, CopiesTheSourceFieldsThenFreesThem) {
  TPointerTable table;
  table.ptReference = 0x8000;
  table.ptPointerSize = 3;
  table.ptStringLength = 12;
  table.ptAlignment = 4;
  table.ptCharSize = 2;
  table.ptShiftLeft = 1;
  table.ptAutoPtrStart = true;
  table.ptSplittedPtrs = true;
  table.ptSNESlorom = true;
  // The first call creates ptDest from the source fields. The second finds it there and frees it,
  // after which the effective size comes from the source fields again.
  ToggleInsertionFields(table);
  ASSERT_TRUE(table.ptDest);
  EXPECT_EQ(table.ptDest->ptDestReference, 0x8000);
  EXPECT_EQ(table.ptDest->ptDestPtrSize, 3);
  EXPECT_EQ(table.ptDest->ptDestStrLen, 12);
  EXPECT_EQ(table.ptDest->ptDestAlignment, 4);
  EXPECT_EQ(table.ptDest->ptDestCharSize, 2);
  EXPECT_EQ(table.ptDest->ptDestShiftLeft, 1);
  EXPECT_TRUE(table.ptDest->ptDestAutoPtrStart);
  EXPECT_TRUE(table.ptDest->ptDestSplittedPtrs);
  EXPECT_TRUE(table.ptDest->ptDestSNESlorom);
  // The copy is independent of the source fields.
  table.ptPointerSize = 1;
  EXPECT_EQ(table.EffectivePtrSize(), 3);
  ToggleInsertionFields(table);
  EXPECT_FALSE(table.ptDest);
  EXPECT_EQ(table.EffectivePtrSize(), 1);
}

TEST(SortPointersTest, SelectedStringFollowsItsPointer) {
  struct Case {
    const char* name;
    bool descending;
    std::vector<int32_t> positions;
    std::vector<int32_t> strings;  // strings per pointer
    int32_t selected;
    std::vector<int32_t> sorted;
    int32_t selectedAfter;
  };
  // The selection is a string number both before and after. In the case with several strings,
  // pointer 30 holds strings 0 and 1, so pointer 10 holds 2 to 4. Once sorted to the front it
  // holds 0 to 2, and its second string is number 1. A number with no string behind it becomes -1.
  const Case cases[] = {
      {"descending", true, {0x30, 0x10, 0x20}, {1, 1, 1}, 1, {0x30, 0x20, 0x10}, 2},
      {"ascending", false, {0x30, 0x10, 0x20}, {1, 1, 1}, 0, {0x10, 0x20, 0x30}, 2},
      // Strings are numbered over all pointers: string 3 is the second string of pointer 10.
      {"several strings per pointer",
       false,
       {0x30, 0x10, 0x20},
       {2, 3, 1},
       3,
       {0x10, 0x20, 0x30},
       1},
      {"selected string of the last pointer", true, {0x10, 0x20}, {2, 2}, 3, {0x20, 0x10}, 1},
      {"no selection", false, {0x20, 0x10}, {1, 1}, -1, {0x10, 0x20}, -1},
      {"selection beyond the strings", false, {0x20, 0x10}, {1, 1}, 5, {0x10, 0x20}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    for (size_t i = 0; i < c.positions.size(); ++i) AddPointer(table, c.positions[i], c.strings[i]);
    table.ptItemIndex = c.selected;
    SortPointers(table, c.descending);
    EXPECT_EQ(Positions(table), c.sorted);
    EXPECT_EQ(table.ptItemIndex, c.selectedAfter);
  }
}

TEST(SortPointersTest, SortsAnyListWithoutLosingPointers) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int count = static_cast<int>(random() % 40);
    TPointerTable table;
    std::vector<TPointer*> before;
    // Only twelve values, -3 to 8, for up to 39 pointers make equal keys frequent and include
    // negative ones. The fixed seed repeats the same lists on each run.
    for (int i = 0; i < count; ++i)
      before.push_back(AddPointer(table, static_cast<int32_t>(random() % 12) - 3));
    const bool descending = round % 2 == 1;
    SortPointers(table, descending);
    ASSERT_EQ(table.ptPointers.Count(), count);
    const std::vector<int32_t> positions = Positions(table);
    if (descending)
      EXPECT_TRUE(std::is_sorted(positions.rbegin(), positions.rend()));
    else
      EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The count is unchanged, so finding each old pointer again means that none was lost or
    // doubled.
    for (TPointer* pointer : before) EXPECT_GE(table.ptPointers.IndexOf(pointer), 0);
  }
}

TEST(SortPointersTest, KeepsTheQuicksortOrderOfEqualPositions) {
  // Equal keys are never exchanged with each other, but the partition still moves them past
  // one another when it exchanges them with others: the result for this list is fixed.
  TPointerTable table;
  TPointer* a = AddPointer(table, 2);
  TPointer* b = AddPointer(table, 1);
  TPointer* c = AddPointer(table, 2);
  TPointer* d = AddPointer(table, 1);
  SortPointers(table, false);
  std::vector<TPointer*> order;
  for (TPointer& pointer : table.ptPointers) order.push_back(&pointer);
  // Exchanging a with d turns 2, 1, 2, 1 into 1, 1, 2, 2, which is already in order. A stable sort
  // would give b, d, a, c instead.
  EXPECT_EQ(order, (std::vector<TPointer*>{d, b, c, a}));
}

}  // namespace
}  // namespace trelvan
