/*
 * Checks the lookups on a table's three chains (characters, breaks, terminators) and the length
 * statistics kept beside them. Tables are mostly built from TBL text by ReadTbl and searched by
 * code bytes, text or marker; the item found is compared by address or by its place in a chain as
 * Describe spells it. The test that adds items by hand and then searches for them calls
 * UpdateTableStats in between, once codes and texts are filled in.
 */
#include "tables/table_items.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf.h"
#include "tables/table_fixtures.h"

namespace trelvan {
namespace {

using test::Bytes;
using test::Hex;
using test::ReadTbl;

// The item FindCodeItem picks, described as chain letter + index: "C0" is the first character,
// "B1" the second line break, "E0" the first terminator, "-" none.
std::string Describe(const TTable& table, const TTableItem* item) {
  if (!item) return "-";
  if (int32_t i = table.tbChars.IndexOf(item); i >= 0) return "C" + std::to_string(i);
  if (int32_t i = table.tbBreaks.IndexOf(item); i >= 0) return "B" + std::to_string(i);
  if (int32_t i = table.tbEnds.IndexOf(item); i >= 0) return "E" + std::to_string(i);
  // An item outside the three chains. No row expects this, so it fails a test instead of passing
  // for "none".
  return "?";
}

struct CodeLookupCase {
  const char16_t* tbl;
  const char* bytes;
  const char* expected;
};

// With 82=X and 82A0=Y, the bytes 82 A0 match both items and the two-byte code wins; 82 A1 fits
// just the first. Kind decides between codes of equal length, and chain order between items of one
// kind.
TEST(FindCodeItem, LongestCodeThenTerminatorOverBreakOverCharacterThenChainOrder) {
  const CodeLookupCase cases[] = {
      {u"82=X\n82A0=Y", "82 A0", "C1"},
      {u"82=X\n82A0=Y", "82 A1", "C0"},
      {u"82=X\n82A0=Y", "82", "C0"},         // a longer code cannot match fewer bytes
      {u"41=A\n41=B", "41", "C0"},           // same code: the first character
      {u"41=A\nends\n41", "41", "E0"},       // terminator beats character
      {u"41=A\n41", "41", "B0"},             // line break beats character
      {u"41\nends\n41", "41", "E0"},         // terminator beats line break
      {u"4142=A\nends\n41", "41 42", "C0"},  // but a longer character beats both
      {u"FE\n^FE", "FE", "B0"},              // the moved circumflex item is first now
      {u"41=A", "", "-"},
      {u"41=A", "42", "-"},
      {u"", "41", "-"},
  };
  for (const CodeLookupCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tbl) + " / " + c.bytes);
    TTable table;
    ReadTbl(table, c.tbl);
    EXPECT_EQ(Describe(table, FindCodeItem(table, Bytes(c.bytes))), c.expected);
  }
}

TEST(FindCodeItem, CountLimitsTheBytesLookedAt) {
  TTable table;
  ReadTbl(table, u"41=A\n4142=B");
  const std::string bytes = Bytes("41 42");
  // A count of one hides the 42, so the shorter code is found although the buffer holds a match
  // for the longer one.
  EXPECT_EQ(FindCodeItem(table, bytes.data(), 1), table.tbChars.First());
  EXPECT_EQ(FindCodeItem(table, bytes.data(), 2), table.tbChars.Last());
  EXPECT_EQ(FindCodeItem(table, bytes.data(), 0), nullptr);
  EXPECT_EQ(FindCodeItem(table, bytes.data(), -5), nullptr);
  EXPECT_EQ(FindCodeItem(table, nullptr, 2), nullptr);
}

// An item matches when its whole text stands at the start of the given text: for abd, both a and
// ab do and abc does not, so the answer is the second item.
TEST(FindCharItem, LongestTextAmongCharactersOnlyCaseSensitive) {
  struct Case {
    const char16_t* tbl;
    const char16_t* text;
    const char* expected;
  };
  const Case cases[] = {
      {u"41=a\n42=ab\n43=abc", u"abd", "C1"},
      {u"41=a\n42=ab", u"a", "C0"},
      {u"41=x\n42=x", u"x", "C0"},  // same text: the first character
      {u"41=a", u"A", "-"},
      {u"^FE\nends\n/FF", u"^", "-"},  // markers are not texts
      {u"41=a", u"", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tbl) + " / " + ToUtf8(c.text));
    TTable table;
    ReadTbl(table, c.tbl);
    EXPECT_EQ(Describe(table, FindCharItem(table, c.text)), c.expected);
  }
}

TEST(FindBreakByChar, FirstBreakWithExactlyThatMarker) {
  TTable table;
  ReadTbl(table, u"FE\n*FD\n*FC\nends\n*FB");
  // FE has no marker and takes index 0, so *FD is B1. The later *FC loses to it, and *FB stands
  // after ends and is a terminator.
  EXPECT_EQ(Describe(table, FindBreakByChar(table, u'*')), "B1");
  EXPECT_EQ(FindBreakByChar(table, u'^'), nullptr);
}

TEST(TableItems, StatisticsFollowEveryChange) {
  TTable table;
  ReadTbl(table, u"41=A\n828384=XY\nFEFE\nends\nFF");
  EXPECT_EQ(table.tbMaxCodeLen, 3);
  EXPECT_EQ(table.tbMaxTextLen, 2);
  EXPECT_EQ(table.tbMaxBreakLen, 2);
  EXPECT_EQ(table.tbMaxEndLen, 1);

  // The removed item held both maxima, 3 code bytes and 2 characters, so they must shrink to those
  // of 41=A.
  RemoveTableItem(table, table.tbChars, table.tbChars.Last());
  EXPECT_EQ(table.tbCharCount(), 1);
  EXPECT_EQ(table.tbMaxCodeLen, 1);
  EXPECT_EQ(table.tbMaxTextLen, 1);

  ClearItemChain(table, table.tbBreaks);
  EXPECT_EQ(table.tbBreakCount(), 0);
  EXPECT_EQ(table.tbMaxBreakLen, 0);
  EXPECT_EQ(table.tbMaxEndLen, 1);

  ClearTableItems(table);
  EXPECT_EQ(table.tbCharCount() + table.tbEndCount(), 0);
  EXPECT_EQ(table.tbMaxCodeLen + table.tbMaxTextLen + table.tbMaxEndLen, 0);
}

TEST(TableItems, RemoveIgnoresStrangersAndWrongChains) {
  TTable table;
  ReadTbl(table, u"41=A\nFE");
  TTable other;
  ReadTbl(other, u"42=B");
  RemoveTableItem(table, table.tbChars, nullptr);
  RemoveTableItem(table, table.tbChars, table.tbBreaks.First());  // not in that chain
  RemoveTableItem(table, table.tbChars, other.tbChars.First());
  EXPECT_EQ(table.tbCharCount(), 1);
  EXPECT_EQ(table.tbBreakCount(), 1);

  // A chain of another table: nothing removed, only the statistics are recomputed.
  table.tbMaxCodeLen = 99;
  RemoveTableItem(table, other.tbChars, other.tbChars.First());
  EXPECT_EQ(other.tbCharCount(), 1);
  EXPECT_EQ(table.tbMaxCodeLen, 1);
}

TEST(TableItems, AddedItemsAreSeenOnceFilledAndStatsUpdated) {
  TTable table;
  ReadTbl(table, u"41=A");
  EXPECT_EQ(FindCodeItem(table, Bytes("4142")), table.tbChars.First());  // builds the index
  TTableItem* item = AddCharItem(table);
  EXPECT_EQ(item->tiState, isCode);
  item->tiCodes = Bytes("4142");
  item->tiString = u"AB";
  // Has to come after code and text are filled in: the lookup above already built its index, and
  // the new item must be found all the same.
  UpdateTableStats(table);
  EXPECT_EQ(FindCodeItem(table, Bytes("4142")), item);
  EXPECT_EQ(FindCharItem(table, u"AB"), item);

  TTableItem* end = AddEndItem(table);
  end->tiCodes = Bytes("41");
  UpdateTableStats(table);
  EXPECT_EQ(end->tiState, isTerminate);
  // The character 41=A is still there, but for codes of the same length the terminator wins.
  EXPECT_EQ(FindCodeItem(table, Bytes("41")), end);
  EXPECT_EQ(AddBreakItem(table)->tiState, isBreak);
}

TEST(AnsiFill, ReplacesCharactersByTheLatin1Range) {
  TTable table;
  // More items than the 224 the fill leaves, so leftovers of the old chain would show in the
  // count.
  for (int i = 0; i < 300; ++i) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = Bytes("8081");
    item->tiString = u"old";
  }
  ReadTbl(table, u"FE\nends\nFF");
  AnsiFill(table);
  // One item for each byte from 20 to FF: 256 - 32 = 224.
  ASSERT_EQ(table.tbCharCount(), 224);
  EXPECT_EQ(table.tbChars.First()->tiCodes, Bytes("20"));
  EXPECT_EQ(table.tbChars.First()->tiString, u" ");
  EXPECT_EQ(table.tbChars.Last()->tiCodes, Bytes("FF"));
  EXPECT_EQ(table.tbChars.Last()->tiString, u"\u00FF");
  EXPECT_EQ(table.tbMaxCodeLen, 1);
  EXPECT_EQ(table.tbMaxTextLen, 1);
  EXPECT_EQ(table.tbBreakCount(), 1);
  EXPECT_EQ(table.tbEndCount(), 1);
  // The old two-byte code 8081 is gone, so now just the first byte matches.
  EXPECT_EQ(FindCodeItem(table, Bytes("8081"))->tiCodes, Bytes("80"));
  EXPECT_EQ(FindCodeItem(table, Bytes("1F")), nullptr);
  EXPECT_EQ(FindCharItem(table, u"\u00E9")->tiCodes, Bytes("E9"));
}

}  // namespace
}  // namespace trelvan
