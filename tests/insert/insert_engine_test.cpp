/*
 * Runs InsertGroupText on small in-memory images and checks where each string ends up, what the
 * pointers hold and which hook calls are made. A case builds one group through InsertFixture, runs
 * it and then reads the result from pnPtr and from the image bytes. The image starts as 0xEE
 * outside the added ranges and as zeros inside them, so a stray write or an unused byte shows in a
 * comparison. Cases that check the amount of lost text create a HookLog before the run, because
 * that number arrives through the notEnoughSpace hook.
 */
#include "insert/insert_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insert_test_support.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using test::HookLog;
using test::InsertFixture;

// Both pointers belong to a table with ptSeekSame set, the default of AddTable, so the second
// string is answered with the room of the first. The two pointer words at 0x00 and 0x02 still have
// to be written separately.
TEST(InsertEngine, IdenticalDataIsStoredOnceAndBothPointersLeadToIt) {
  InsertFixture f;
  f.AddBlock(0x100, 0x20);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* a = f.AddPointer(table, 0x00, "SAME");
  TPointer* b = f.AddPointer(table, 0x02, "SAME");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(a->pnPtr, b->pnPtr);
  ASSERT_GE(a->pnPtr, 0x100);
  EXPECT_EQ(f.Bytes(a->pnPtr, 4), "SAME");
  EXPECT_EQ(f.Word(0x00), a->pnPtr);
  EXPECT_EQ(f.Word(0x02), a->pnPtr);
  // Stored once: the rest of the range is untouched.
  EXPECT_EQ(f.Bytes(0x100, 0x20), "SAME" + std::string(0x1C, '\0'));
}

// With ptSeekSame off, the second "ABC" is not matched against the first. Placement follows the
// list, so it starts right behind: 0x100 + 3 = 0x103.
TEST(InsertEngine, WithoutSeekSameEveryStringGetsItsOwnRoomInListOrder) {
  InsertFixture f;
  f.AddBlock(0x100, 0x20);
  TPointerTable* table = f.AddTable(u"T", 1, false);
  TPointer* a = f.AddPointer(table, 0x00, "ABC");
  TPointer* b = f.AddPointer(table, 0x02, "ABC");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(a->pnPtr, 0x100);
  EXPECT_EQ(b->pnPtr, 0x103);
  EXPECT_EQ(f.Bytes(0x100, 6), "ABCABC");
}

// A pair of strings in which the second is a suffix of the first. Sharing is expected only where
// the suffix starts at a multiple of the alignment: "LLO!" starts at 2 in "HELLO!" and suits
// alignment 2, while "ELLO!" starts at 1 and does not.
struct TailCase {
  const char* name;
  int32_t alignment;
  const char* longer;
  const char* tail;
  int32_t reusedAt;  ///< offset of the tail inside the longer string, -1: own room
};

class TailReuse : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailReuse, OnlyAtAlignedOffsets) {
  const TailCase& c = GetParam();
  InsertFixture f;
  f.AddBlock(0x100, 0x40);
  TPointerTable* table = f.AddTable(u"T", c.alignment);
  TPointer* longer = f.AddPointer(table, 0x00, c.longer);
  TPointer* tail = f.AddPointer(table, 0x02, c.tail);
  EXPECT_TRUE(f.Run());
  // Both texts must be readable at their pointers, whether shared or not. The lengths come from C
  // strings, so a case must not contain a zero byte.
  EXPECT_EQ(f.Bytes(longer->pnPtr, int32_t(std::string(c.longer).size())), c.longer);
  EXPECT_EQ(f.Bytes(tail->pnPtr, int32_t(std::string(c.tail).size())), c.tail);
  EXPECT_EQ(f.Word(0x02), tail->pnPtr);
  if (c.reusedAt >= 0) {
    EXPECT_EQ(tail->pnPtr, longer->pnPtr + c.reusedAt);
  } else {
    // Own room means an address in front of the longer string or at least its full length behind
    // its start. An unaligned reuse of "ELLO!" at longer + 1 would fail here.
    EXPECT_TRUE(tail->pnPtr < longer->pnPtr ||
                tail->pnPtr >= longer->pnPtr + int32_t(std::string(c.longer).size()));
    EXPECT_EQ(tail->pnPtr % c.alignment, 0);
  }
}

// The last argument turns the name field into the test name, so names must be unique within the
// suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TailReuse,
                         ::testing::Values(TailCase{"Align1", 1, "HELLO", "LLO", 2},
                                           TailCase{"Align1Odd", 1, "HELLO", "ELLO", 1},
                                           TailCase{"Align2Even", 2, "HELLO!", "LLO!", 2},
                                           TailCase{"Align2Odd", 2, "HELLO!", "ELLO!", -1},
                                           TailCase{"Align4", 4, "ABCDEFGH", "EFGH", 4},
                                           TailCase{"Align4Off2", 4, "ABCDEFGH", "CDEFGH", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With ptPtrToPtr a 2-byte pointer stands in front of the text, so "HELLO" takes 7 bytes with its
// text at +2. "LLO" would be found at +4, but the bytes in front of it are letters and not a
// pointer, so only an equal string can share the slot.
TEST(InsertEngine, PointerToPointerSharesOnlyWholeStrings) {
  InsertFixture f;
  f.AddBlock(0x100, 0x40);
  TPointerTable* table = f.AddTable(u"T");
  table->ptPtrToPtr = true;
  TPointer* a = f.AddPointer(table, 0x00, "HELLO");
  TPointer* same = f.AddPointer(table, 0x02, "HELLO");
  TPointer* tail = f.AddPointer(table, 0x04, "LLO");
  EXPECT_TRUE(f.Run());
  // The slot starts with a second pointer leading just behind itself.
  EXPECT_EQ(f.Word(a->pnPtr), a->pnPtr + 2);
  EXPECT_EQ(f.Bytes(a->pnPtr + 2, 5), "HELLO");
  EXPECT_EQ(same->pnPtr, a->pnPtr);
  // Inside another string at a non-zero offset: its own slot with its own second pointer.
  EXPECT_NE(tail->pnPtr, a->pnPtr + 4);
  EXPECT_EQ(f.Word(tail->pnPtr), tail->pnPtr + 2);
  EXPECT_EQ(f.Bytes(tail->pnPtr + 2, 3), "LLO");
  EXPECT_EQ(f.Word(0x04), tail->pnPtr);
}

// A pointer of the direct table needs nothing in front of its text, so it may lead into the middle
// of "HELLO". The offset is counted from the start of the slot, because pnPtr of the indirect
// pointer names the second pointer and not the text.
TEST(InsertEngine, StringInsidePointerToPointerDataOfAnotherTableLeadsToTheText) {
  InsertFixture f;
  f.AddBlock(0x100, 0x40);
  TPointerTable* indirect = f.AddTable(u"Indirect");
  indirect->ptPtrToPtr = true;
  TPointerTable* direct = f.AddTable(u"Direct");
  TPointer* a = f.AddPointer(indirect, 0x00, "HELLO");
  TPointer* b = f.AddPointer(direct, 0x02, "LLO");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(f.Bytes(b->pnPtr, 3), "LLO");
  EXPECT_EQ(b->pnPtr, a->pnPtr + 2 + 2);  // behind the second pointer, then 2 into the text
}

// The longest string is placed first. In the block of 30 the 25 bytes would leave 5, too few for
// the 20 still waiting, while the block of 100 leaves 75. Taking the smallest block that fits
// would put the 25 bytes at 0x100 instead.
TEST(InsertEngine, LongerStringTakesTheBlockThatLeavesRoomForTheWaitingOne) {
  InsertFixture f;
  f.AddBlock(0x100, 30);
  f.AddBlock(0x200, 100);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* p25 = f.AddPointer(table, 0x00, std::string(25, 'a'));
  TPointer* p20 = f.AddPointer(table, 0x02, std::string(20, 'b'));
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(p25->pnPtr, 0x200);
  EXPECT_EQ(p20->pnPtr, 0x100);
}

// If the 5-byte string were the measure, the 30-byte block would do for the 25 bytes, since it
// leaves exactly 5, and they would go to 0x100. The last address is 0x200 + 25 = 0x219.
TEST(InsertEngine, ExactFitDoesNotHoldBackLongerStrings) {
  InsertFixture f;
  f.AddBlock(0x300, 5);
  f.AddBlock(0x100, 30);
  f.AddBlock(0x200, 100);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* p25 = f.AddPointer(table, 0x00, std::string(25, 'a'));
  TPointer* p20 = f.AddPointer(table, 0x02, std::string(20, 'b'));
  TPointer* p5 = f.AddPointer(table, 0x04, std::string(5, 'c'));
  EXPECT_TRUE(f.Run());
  // The 5-byte string fills the 5-byte block exactly, so it is not the one the 25-byte string
  // leaves room for: that is the 20-byte string, hence the 100-byte block.
  EXPECT_EQ(p25->pnPtr, 0x200);
  EXPECT_EQ(p20->pnPtr, 0x100);
  // Blocks shorter than the smallest waiting string (20, found before placement) are no longer
  // looked at once a block is taken, so the 5-byte string ends up behind the 25-byte one.
  EXPECT_EQ(p5->pnPtr, 0x219);
}

// The second string equals the first and the third lies inside it, so 30 bytes are reported and
// not 30 + 30 + 20 = 80. A failure does not stop the run: "ok" still gets the start of the block.
TEST(InsertEngine, AStringThatFitsNowhereIsCountedOnceAndKeepsItsOldPointer) {
  InsertFixture f;
  HookLog hooks;
  f.AddBlock(0x100, 10);
  TPointerTable* table = f.AddTable(u"T");
  // Puts the old pointer value 0x1234, low byte first, at the insert position of b. A pointer
  // without room gets -1 in pnPtr, but its word in the image must stay as it was.
  f.project.tpROM[0x02] = 0x34;
  f.project.tpROM[0x03] = 0x12;
  TPointer* a = f.AddPointer(table, 0x00, std::string(30, 'x'));
  TPointer* b = f.AddPointer(table, 0x02, std::string(30, 'x'));
  TPointer* inside = f.AddPointer(table, 0x04, std::string(20, 'x'));
  TPointer* small = f.AddPointer(table, 0x06, "ok");
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(a->pnPtr, -1);
  EXPECT_EQ(b->pnPtr, -1);
  EXPECT_EQ(inside->pnPtr, -1);
  EXPECT_EQ(small->pnPtr, 0x100);
  EXPECT_EQ(f.Word(0x02), 0x1234);
  EXPECT_EQ(hooks.StartingWith("space"), std::vector<std::string>{"space Main 30"});
}

// Equal strings are not compared without ptSeekSame, so each failure adds its own 6 bytes. The sum
// of 12 arrives in a single hook call for the whole group.
TEST(InsertEngine, FailuresOfTablesWithoutSeekSameCountEachTime) {
  InsertFixture f;
  HookLog hooks;
  f.AddBlock(0x100, 4);
  TPointerTable* table = f.AddTable(u"T", 1, false);
  f.AddPointer(table, 0x00, std::string(6, 'x'));
  f.AddPointer(table, 0x02, std::string(6, 'x'));
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(hooks.StartingWith("space"), std::vector<std::string>{"space Main 12"});
}

// The block of 2 bytes is too short for every string here, and the sum is 8 + 0 + 10 + 0 + 3 = 21.
// A failed string of a table without ptSeekSame still serves as a place where later seek-same data
// can be found.
TEST(InsertEngine, FailingSeekSameDataInsideEarlierFailingDataCountsOnce) {
  InsertFixture f;
  HookLog hooks;
  f.AddBlock(0x100, 2);
  TPointerTable* plain = f.AddTable(u"Plain", 1, false);
  TPointerTable* same = f.AddTable(u"Same");
  f.AddPointer(plain, 0x00, "XXXXXXXX");   // fails first: 8
  f.AddPointer(same, 0x02, "XXXX");        // inside the failed plain data: 0
  f.AddPointer(same, 0x04, "ABCDEFGHIJ");  // 10
  f.AddPointer(same, 0x06, "CDEFGH");      // inside the line above: 0
  f.AddPointer(same, 0x08, "QQQ");         // 3
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(hooks.StartingWith("space"), std::vector<std::string>{"space Main 21"});
}

// The fixed text splits the range into 3 bytes at 0x100 and 10 bytes at 0x106. "ABCDEFGH" fits
// only behind it and leaves 2 bytes at 0x10E, which "xy" takes rather than the 3-byte gap in
// front. If the fixed room were not taken out first, the 8 bytes could be laid over 0x103.
TEST(InsertEngine, FixedPointerKeepsItsOffsetAndItsRoomIsTakenFirst) {
  InsertFixture f;
  f.AddBlock(0x100, 0x10);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* other = f.AddPointer(table, 0x00, "ABCDEFGH");
  TPointer* fixed = f.AddPointer(table, 0x02, "FIX");
  // For a fixed pointer pnPtr is an input, so it has to hold the wanted address before the run.
  fixed->pnFixed = true;
  fixed->pnPtr = 0x103;
  TPointer* third = f.AddPointer(table, 0x04, "xy");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(fixed->pnPtr, 0x103);
  EXPECT_EQ(f.Word(0x02), 0x103);
  EXPECT_EQ(f.Bytes(0x103, 3), "FIX");
  EXPECT_EQ(other->pnPtr, 0x106);
  EXPECT_EQ(f.Bytes(0x106, 8), "ABCDEFGH");
  EXPECT_EQ(third->pnPtr, 0x10E);  // exactly fills what the first string left
}

// The fixed pointer is second in the list, yet its 3 bytes at 0x100 are taken before the others
// are placed in list order. "ABCD" therefore starts at 0x103.
TEST(InsertEngine, FixedPointerOfAFirstFitTableIsNotMoved) {
  InsertFixture f;
  f.AddBlock(0x100, 0x10);
  TPointerTable* table = f.AddTable(u"T", 1, false);
  TPointer* first = f.AddPointer(table, 0x00, "ABCD");
  TPointer* fixed = f.AddPointer(table, 0x02, "FIX");
  fixed->pnFixed = true;
  fixed->pnPtr = 0x100;
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(fixed->pnPtr, 0x100);
  EXPECT_EQ(first->pnPtr, 0x103);
  EXPECT_EQ(f.Bytes(0x100, 7), "FIXABCD");
}

// The first block covers 0x101 to 0x104, and its first even address is 0x102, which leaves 3
// usable bytes. After "AB" one byte remains, so "XY" needs the second block, where the same loss
// gives 0x202.
TEST(InsertEngine, AlignmentLosesTheOddFirstByteOfEveryBlock) {
  InsertFixture f;
  f.AddBlock(0x101, 4);
  f.AddBlock(0x201, 4);
  TPointerTable* table = f.AddTable(u"T", 2);
  TPointer* a = f.AddPointer(table, 0x00, "AB");
  TPointer* b = f.AddPointer(table, 0x02, "XY");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(a->pnPtr, 0x102);
  EXPECT_EQ(b->pnPtr, 0x202);
}

// This table comes straight from AddPtrTable without a pointer size, so its entries are laid one
// behind the other. With slots rounded up to 2, the first three take 4 + 4 + 2 and fill the 10
// bytes. "JKL" would need 4 more, which is the number reported.
TEST(InsertEngine, TextDirectEntriesFollowEachOtherAndOverflowIsCounted) {
  InsertFixture f;
  HookLog hooks;
  f.AddBlock(0x100, 10);
  TPointerTable* table = f.group->AddPtrTable();
  table->ptName = u"Direct";
  table->SetAlignment(2);
  std::vector<TPointer*> entries;
  for (const char* text : {"ABC", "DEFG", "HI", "JKL"})
    entries.push_back(f.AddPointer(table, 0, text));
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(entries[0]->pnPtr, 0x100);
  EXPECT_EQ(entries[1]->pnPtr, 0x104);
  EXPECT_EQ(entries[2]->pnPtr, 0x108);
  EXPECT_EQ(entries[3]->pnPtr, -1);
  // The length is given explicitly because the literal holds a zero byte, the padding behind
  // "ABC", and would otherwise end there.
  EXPECT_EQ(f.Bytes(0x100, 10), std::string("ABC\0DEFGHI", 10));
  // The first byte behind the range still has the fill value, so the entry without room was not
  // written in part.
  EXPECT_EQ(f.project.tpROM[0x10A], 0xEE);
  EXPECT_EQ(hooks.StartingWith("space"), std::vector<std::string>{"space Main 4"});
}

// The two entries of the first list use up the 8 bytes at 0x100, so the second list starts at the
// beginning of the next range.
TEST(InsertEngine, TextDirectTablesMoveOnToTheNextRange) {
  InsertFixture f;
  f.AddBlock(0x100, 8);
  f.AddBlock(0x200, 8);
  TPointerTable* first = f.group->AddPtrTable();
  TPointerTable* second = f.group->AddPtrTable();
  TPointer* a = f.AddPointer(first, 0, "AAAA");
  TPointer* b = f.AddPointer(first, 0, "BBBB");
  TPointer* c = f.AddPointer(second, 0, "CC");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(a->pnPtr, 0x100);
  EXPECT_EQ(b->pnPtr, 0x104);
  EXPECT_EQ(c->pnPtr, 0x200);
  EXPECT_EQ(f.Bytes(0x200, 2), "CC");
}

// Without blocks in the group, the pnPtr set here is the write address and stays unchanged. The
// entry at 0x3FE would end at 0x401 in an image of 0x400 bytes, so it is skipped whole, including
// the two bytes that would fit, and the run still succeeds.
TEST(InsertEngine, TextDirectWithoutRangesWritesEachEntryAtItsOwnPlace) {
  InsertFixture f;
  TPointerTable* table = f.group->AddPtrTable();
  TPointer* a = f.AddPointer(table, 0, "one");
  a->pnPtr = 0x40;
  TPointer* b = f.AddPointer(table, 0, "two");
  b->pnPtr = 0x80;
  TPointer* outside = f.AddPointer(table, 0, "far");
  outside->pnPtr = 0x3FE;  // would end past the image: left out
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(f.Bytes(0x40, 3), "one");
  EXPECT_EQ(f.Bytes(0x80, 3), "two");
  EXPECT_EQ(f.Bytes(0x3FE, 2), "\xEE\xEE");
  EXPECT_EQ(a->pnPtr, 0x40);
}

// The slots at 0x20 and 0x24 touch each other. "ab" must be filled up with two zeros, or 0x22 and
// 0x23 would still hold 0xEE, and "toolong" must stop after "tool".
TEST(InsertEngine, FixedLengthTextDirectEntriesStayInTheirSlots) {
  InsertFixture f;
  TPointerTable* table = f.group->AddPtrTable();
  table->SetStringLength(4);
  TPointer* a = f.AddPointer(table, 0, "ab");
  a->pnPtr = 0x20;
  TPointer* b = f.AddPointer(table, 0, "toolong");
  b->pnPtr = 0x24;
  EXPECT_TRUE(f.Run());
  // The plug-in pads or cuts to the fixed length.
  EXPECT_EQ(f.Bytes(0x20, 8), std::string("ab\0\0tool", 8));
}

// The steps reported must add up to the totals announced. The table counts 2 + 3 + 2 + 3 + 5 + 5
// give the 20 table steps, and the 14 in the group line is matched by 14 group steps.
TEST(InsertEngine, HooksAreCalledWithTheirCounts) {
  InsertFixture f;
  HookLog hooks;
  f.AddBlock(0x100, 0x40);
  TPointerTable* t1 = f.AddTable(u"One");
  TPointerTable* t2 = f.AddTable(u"Two", 1, false);
  f.AddPointer(t1, 0x00, "a1");
  f.AddPointer(t1, 0x02, "a2");
  f.AddPointer(t2, 0x04, "b1");
  f.AddPointer(t2, 0x06, "b2");
  f.AddPointer(t2, 0x08, "b3");
  std::vector<std::string> shown;
  EXPECT_TRUE(InsertGroupText(*f.group, f.project, f.plugins,
                              [&](const std::u16string& name) { shown.push_back(ToUtf8(name)); }));
  EXPECT_EQ(hooks.lines.front(), "group Main 14");
  // The space at the end of the prefix keeps the "table+1" lines out. The last two lines have two
  // spaces because the name is empty there, and their 5 counts the pointers of both tables
  // together.
  EXPECT_EQ(hooks.StartingWith("table "),
            (std::vector<std::string>{"table One 2", "table Two 3", "table One 2", "table Two 3",
                                      "table  5", "table  5"}));
  EXPECT_EQ(hooks.Count("table+1"), 20);
  EXPECT_EQ(hooks.Count("group+1"), 14);
  EXPECT_TRUE(hooks.StartingWith("space").empty());
  EXPECT_EQ(shown.size(), 5u);
  // Data pass of table One: its two steps, then one step of the group.
  const std::vector<std::string> firstPass(hooks.lines.begin() + 1, hooks.lines.begin() + 5);
  EXPECT_EQ(firstPass, (std::vector<std::string>{"table One 2", "table+1", "table+1", "group+1"}));
}

// Two ways to have nothing to do: the plug-in named by the group is not among the loaded ones, or
// no table has a pointer. Both return true, and no hook is called, not even the one for the start
// of the group.
TEST(InsertEngine, GroupWithoutPluginOrPointersIsLeftAlone) {
  {
    InsertFixture f;
    HookLog hooks;
    f.AddBlock(0x100, 0x10);
    f.group->grPlugin = u"STANDARD.tpl";  // names are compared exactly
    TPointer* p = f.AddPointer(f.AddTable(u"T"), 0x00, "abc");
    const auto before = f.project.tpROM;
    EXPECT_TRUE(f.Run());
    // This is the value AddPointer set. A pointer that had been processed would hold 0x100.
    EXPECT_EQ(p->pnPtr, 0x3FF);
    EXPECT_EQ(f.project.tpROM, before);
    EXPECT_TRUE(hooks.lines.empty());
  }
  {
    InsertFixture f;
    HookLog hooks;
    f.AddBlock(0x100, 0x10);
    f.AddTable(u"Empty");
    EXPECT_TRUE(f.Run());
    EXPECT_TRUE(hooks.lines.empty());
  }
}

// With pnTable2 set, the translation in stNew is encoded instead of the original bytes being
// copied. The destination parameters decide the sizes, so "HI" takes 4 bytes with a zero behind
// each letter, and a 2-byte pointer is written at 0x10.
TEST(InsertEngine, EncodesTranslationsWithTheEffectiveParameters) {
  InsertFixture f;
  f.AddBlock(0x100, 0x20);
  TTable* tbl = f.project.tpTables.Add();
  for (char c : std::string("HI")) {
    TTableItem* item = AddCharItem(*tbl);
    item->tiCodes = std::string(1, c);
    item->tiString = std::u16string(1, char16_t(c));
  }
  UpdateTableStats(*tbl);
  TPointerTable* table = f.group->AddPtrTable();  // no pointers when reading...
  table->ptDest = std::make_unique<TDestParams>();
  table->SetDestPtrSize(2);  // ...but 2-byte pointers when writing
  table->SetDestCharSize(2);
  // The original bytes are left empty, so the expected text can only come from stNew.
  TPointer* p = f.AddPointer(table, 0x10, "");
  p->pnTable2 = tbl;
  p->pnStrings.First()->stNew = u"HI";
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(p->pnPtr, 0x100);
  EXPECT_EQ(f.Word(0x10), 0x100);
  EXPECT_EQ(f.Bytes(0x100, 4), std::string("H\0I\0", 4));
}

// "abc" has a two-byte code, so "ab" + "cd" is shorter than the longest match "abc" + "d";
// the string behind it moves up by the byte saved.
TEST(InsertEngine, EncodesInTheModeOfTheOptions) {
  // ptSeekSame is off so that both equal strings are really written, and the address of the second
  // then shows the encoded length. Fewest bytes gives 2 bytes and 0x102, longest match gives 3
  // bytes and 0x103.
  for (const TEncodeMode mode : {emLongestMatch, emFewestBytes}) {
    InsertFixture f;
    f.AddBlock(0x100, 0x20);
    TTable* tbl = f.project.tpTables.Add();
    const std::pair<const char*, const char16_t*> items[] = {{"a", u"a"},          {"c", u"c"},
                                                             {"d", u"d"},          {"\x80", u"ab"},
                                                             {"\x81\x82", u"abc"}, {"\x83", u"cd"}};
    for (const auto& [code, text] : items) {
      TTableItem* item = AddCharItem(*tbl);
      item->tiCodes = code;
      item->tiString = text;
    }
    UpdateTableStats(*tbl);
    TPointerTable* table = f.AddTable(u"Texts", 1, false);
    for (const int32_t at : {0x10, 0x12}) {
      TPointer* p = f.AddPointer(table, at, "");
      p->pnTable2 = tbl;
      p->pnStrings.First()->stNew = u"abcd";
    }
    TInsertOptions options;
    options.encodeMode = mode;
    EXPECT_TRUE(InsertGroupText(*f.group, f.project, f.plugins, {}, options));
    const std::string fewest = "\x80\x83";
    // The literal is split because "d" is a hex digit and would be read as part of the escape in
    // front of it.
    const std::string longest =
        "\x81\x82"
        "d";
    const std::string& expected = mode == emFewestBytes ? fewest : longest;
    EXPECT_EQ(f.Word(0x12), 0x100 + static_cast<int32_t>(expected.size())) << int(mode);
    EXPECT_EQ(f.Bytes(0x100, 2 * static_cast<int32_t>(expected.size())), expected + expected);
  }
}

// The low byte goes to the insert position and the high byte ptInterval further on. The pointers
// at 0x00 and 0x01 thus have their high bytes at 0x10 and 0x11. "LLO" is found inside "HELLO" and
// takes no room, but its pointer has to be split in the same way.
TEST(InsertEngine, SplitPointersAreWrittenForPlacedAndReusedStrings) {
  InsertFixture f;
  f.AddBlock(0x100, 0x20);
  TPointerTable* table = f.AddTable(u"T");
  table->ptSplittedPtrs = true;
  table->ptInterval = 0x10;
  TPointer* a = f.AddPointer(table, 0x00, "HELLO");
  TPointer* b = f.AddPointer(table, 0x01, "LLO");
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(b->pnPtr, a->pnPtr + 2);
  EXPECT_EQ(f.project.tpROM[0x00] | (f.project.tpROM[0x10] << 8), a->pnPtr);
  EXPECT_EQ(f.project.tpROM[0x01] | (f.project.tpROM[0x11] << 8), b->pnPtr);
}

// An interval of 1 leaves one byte behind each 2-byte pointer, and pnParamData goes there: 0x00 +
// 2 = 0x02 and 0x03 + 2 = 0x05. The second pointer is fixed, which must not keep its byte from
// being written.
TEST(InsertEngine, NearDataIsWrittenForEveryPointer) {
  InsertFixture f;
  f.AddBlock(0x100, 0x10);
  TPointerTable* table = f.AddTable(u"T");
  table->ptInterval = 1;
  table->ptVariables.items.Add();
  TPointer* a = f.AddPointer(table, 0x00, "abc");
  a->pnParamData = "\x77";
  TPointer* b = f.AddPointer(table, 0x03, "def");
  b->pnParamData = "\x66";
  b->pnFixed = true;
  b->pnPtr = 0x108;
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(f.project.tpROM[0x02], 0x77);
  EXPECT_EQ(f.project.tpROM[0x05], 0x66);
}

// The 3-byte range could hold the text but not its slot, so nothing is written and the missing
// amount is the 4 bytes of the slot, not the 3 of the text. Both ways of placing must round alike,
// hence each range is tried with ptSeekSame on and off.
TEST(InsertEngine, TheSlotIsTheLengthRoundedUpToTheAlignment) {
  struct Case {
    const char* name;
    bool seekSame;
    int32_t rangeCount;
    int32_t missing;  ///< -1: it fits
  };
  // "ABC" at alignment 2 needs a 4-byte slot.
  const Case cases[] = {
      {"best fit, 3-byte range", true, 3, 4},
      {"first fit, 3-byte range", false, 3, 4},
      {"best fit, 4-byte range", true, 4, -1},
      {"first fit, 4-byte range", false, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertFixture f;
    HookLog hooks;
    f.AddBlock(0x100, c.rangeCount);
    TPointerTable* table = f.AddTable(u"T", 2, c.seekSame);
    TPointer* p = f.AddPointer(table, 0x00, "ABC");
    EXPECT_EQ(f.Run(), c.missing < 0);
    if (c.missing < 0) {
      EXPECT_EQ(p->pnPtr, 0x100);
      EXPECT_EQ(f.Bytes(0x100, 3), "ABC");
      EXPECT_TRUE(hooks.StartingWith("space").empty());
    } else {
      EXPECT_EQ(p->pnPtr, -1);
      EXPECT_EQ(f.Bytes(0x100, 3), std::string(3, '\0'));
      EXPECT_EQ(hooks.StartingWith("space"),
                std::vector<std::string>{"space Main " + std::to_string(c.missing)});
    }
  }
}

// The text covers 0x1FC to 0x1FF, so its end of 0x200 equals the image size and has to be
// accepted. A bounds test that demanded an end below the size would lose it.
TEST(InsertEngine, TextAndPointerEndingOnTheLastByteOfTheImageAreWritten) {
  for (bool seekSame : {true, false}) {
    SCOPED_TRACE(seekSame ? "best fit" : "first fit");
    InsertFixture f(0x200);
    f.AddBlock(0x1FC, 4);
    TPointerTable* table = f.AddTable(u"T", 1, seekSame);
    TPointer* p = f.AddPointer(table, 0x1FA, "WXYZ");
    EXPECT_TRUE(f.Run());
    EXPECT_EQ(p->pnPtr, 0x1FC);
    EXPECT_EQ(f.Bytes(0x1FC, 4), "WXYZ");
    EXPECT_EQ(f.Word(0x1FA), 0x1FC);
  }
}

// Only the pointer word is dropped: the text is placed, pnPtr is set and the run succeeds. The
// byte at 0x1FF must not be written alone, and the image must not grow to make room for the second
// one.
TEST(InsertEngine, PointersOutsideTheImageAreNotWritten) {
  InsertFixture f(0x200);
  f.AddBlock(0x100, 0x10);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* p = f.AddPointer(table, 0x1FF, "abc");  // its second byte would be past the end
  const auto before = f.project.tpROM;
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(p->pnPtr, 0x100);
  EXPECT_EQ(f.project.tpROM[0x1FF], 0xEE);
  EXPECT_EQ(f.Bytes(0x100, 3), "abc");
  EXPECT_EQ(f.project.tpROM.size(), before.size());
}

// Entries of a fixed length without pointers lie back to back: longer data would overwrite
// the next one, so the engine refuses it whatever the plug-in is.
TEST(InsertEngine, DataLongerThanItsFixedSlotEndsTheRunBeforeAnythingIsWritten) {
  struct SlotCase {
    int32_t slot;
    const char* refusal;  // nullptr: the data ("ok") fits
  };
  const SlotCase cases[] = {
      {1,
       "Plugin 'nonsense.tpl' returned unusable data for the entry at $30 of 'Records': "
       "GetData returned 2 bytes for a slot of 1."},
      {2, nullptr},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.slot);
    InsertFixture f(0x400, TRELVAN_INSERT_FIXTURE_DIR, u"nonsense.tpl");
    // A group whose plug-in is not loaded is left alone and Run returns true, so without this
    // check a failed load would look like a wrong result further down.
    ASSERT_EQ(f.plugins.Count(), 1);
    TPointerTable* table = f.group->AddPtrTable();
    table->ptName = u"Records";
    table->SetStringLength(c.slot);
    // The insert position 0x30 is the address the message names, while pnPtr 0x20 is where the
    // bytes of the entry go.
    f.AddPointer(table, 0x30, "v")->pnPtr = 0x20;
    if (c.refusal) {
      try {
        f.Run();
        // Reached only if Run returns normally; without this line a missing exception would go
        // unnoticed.
        ADD_FAILURE() << "no refusal";
      } catch (const EInsertPluginError& error) {
        EXPECT_STREQ(error.what(), c.refusal);
      }
      EXPECT_EQ(f.Bytes(0x20, 3), "\xEE\xEE\xEE");
    } else {
      EXPECT_TRUE(f.Run());
      // The third byte shows that nothing behind the 2-byte slot was changed.
      EXPECT_EQ(f.Bytes(0x20, 3), "ok\xEE");
    }
  }
}

// The first pointer has usable data and the second has not. As the good one also keeps its old
// pnPtr and its image word, the data of both must be checked before placement begins.
TEST(InsertEngine, MalformedPluginDataEndsTheRunBeforeAnyPointerChanges) {
  InsertFixture f(0x400, TRELVAN_INSERT_FIXTURE_DIR, u"nonsense.tpl");
  ASSERT_EQ(f.plugins.Count(), 1);
  f.AddBlock(0x100, 0x10);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* good = f.AddPointer(table, 0x00, "ok");
  TPointer* bad = f.AddPointer(table, 0x02, "n: negative length");
  EXPECT_THROW(f.Run(), EInsertPluginError);
  EXPECT_EQ(good->pnPtr, 0x3FF);
  EXPECT_EQ(bad->pnPtr, 0x3FF);
  EXPECT_EQ(f.Word(0x00), 0xEEEE);
}

// The plug-in's data is always "ok": a fixed length below 2 makes it too long, with pointers or
// without, and the run must stop before a byte moves.
struct FixedLengthCase {
  int32_t pointerSize;
  int32_t stringLength;
  const char* refusal;  ///< empty when the data fits
};

class FixedLengthData : public testing::TestWithParam<FixedLengthCase> {};

TEST_P(FixedLengthData, LongerDataThanTheFixedLengthIsRefused) {
  const FixedLengthCase& c = GetParam();
  InsertFixture f(0x400, TRELVAN_INSERT_FIXTURE_DIR, u"nonsense.tpl");
  ASSERT_EQ(f.plugins.Count(), 1);
  f.AddBlock(0x100, 0x10);
  TPointerTable* table = f.AddTable(u"T");
  table->SetPointerSize(c.pointerSize);
  table->SetStringLength(c.stringLength);
  TPointer* pointer = f.AddPointer(table, 0x20, "text");
  // For a list without pointers this is the address written to. With pointers it is replaced by
  // the address found, and after a refusal it has to be unchanged.
  pointer->pnPtr = 0x30;
  const std::vector<uint8_t> before = f.project.tpROM;
  if (*c.refusal) {
    try {
      f.Run();
      ADD_FAILURE() << "the data was accepted";
    } catch (const EInsertPluginError& error) {
      EXPECT_STREQ(error.what(), c.refusal);
    }
    EXPECT_EQ(f.project.tpROM, before);
    EXPECT_EQ(pointer->pnPtr, 0x30);
  } else {
    EXPECT_TRUE(f.Run());
    // A fixed-length list without pointers is written at its own pnPtr even though the group has a
    // range. With pointers, the data goes to the start of that range.
    EXPECT_EQ(f.Bytes(c.pointerSize > 0 ? 0x100 : 0x30, 2), "ok");
  }
}

// The data has 2 bytes, so a length of 1 is refused with either pointer size, and the message
// speaks of a pointer or an entry accordingly. A length of 2 fits exactly, and 0 sets no limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedLengthData,
    testing::Values(
        FixedLengthCase{2, 1,
                        "Plugin 'nonsense.tpl' returned unusable data for the pointer at $20 of "
                        "'T': GetData returned 2 bytes for a slot of 1."},
        FixedLengthCase{0, 1,
                        "Plugin 'nonsense.tpl' returned unusable data for the entry at $20 of "
                        "'T': GetData returned 2 bytes for a slot of 1."},
        FixedLengthCase{2, 2, ""}, FixedLengthCase{2, 0, ""}, FixedLengthCase{0, 2, ""}));

}  // namespace
}  // namespace trelvan
