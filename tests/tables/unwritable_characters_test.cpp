// The units the encoders drop for want of a table entry, and the characters the translator is
// told about.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/string_codec.h"
#include "support/utf.h"
#include "tables/table_fixtures.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

using test::Hex;
using test::ReadTbl;

// "ab" and "bc" have entries, "c" alone has none: the longest match drops the "c" of "abc",
// the fewest bytes write "a" + "bc" instead.
constexpr const char16_t* kTbl = u"41=A\n42=B\n61=a\n80=ab\n81=bc\nFE\nends\n00";

// dropped holds UTF-16 positions in text, characters the code points reported for them, so a
// surrogate pair takes two places in the first and one in the second.
struct TCase {
  const char* name;
  const char16_t* text;
  TEncodeMode mode;
  bool flag;
  std::vector<size_t> dropped;
  std::u32string characters;
};

// In the second row the units 1, 3 and 5 are dropped, but the accented letter at 1 and 5 is
// reported once and ahead of the tilde, by first appearance. CR and LF are left out of the
// characters though their units are listed.
TEST(UnwritableCharacters, FollowTheUnitsTheEncoderDropped) {
  const TCase cases[] = {
      {"none", u"AB/00", emLongestMatch, false, {}, U""},
      {"each once, in text order",
       u"A\u00E9B~A\u00E9/00",
       emLongestMatch,
       false,
       {1, 3, 5},
       U"\u00E9~"},
      {"a pair is one character", u"A\U0001F600B", emLongestMatch, false, {1, 2}, U"\U0001F600"},
      {"a lone surrogate is itself",
       u"A\xD800"
       u"B",
       emLongestMatch,
       false,
       {1},
       U"\xD800"},
      {"a slash that starts no escape", u"A/G", emLongestMatch, false, {1, 2}, U"/G"},
      {"line ends without the flag are only layout",
       u"A\r\nB\nA\r",
       emLongestMatch,
       false,
       {1, 2, 4, 6},
       U""},
      {"line ends with the flag are breaks", u"A\r\nB", emLongestMatch, true, {}, U""},
      {"longest match loses the c", u"abc", emLongestMatch, false, {2}, U"c"},
      {"fewest bytes keeps it", u"abc", emFewestBytes, false, {}, U""},
      {"fewest bytes drops what nothing covers",
       u"ab\u00E9c",
       emFewestBytes,
       false,
       {2, 3},
       U"\u00E9c"},
  };
  TTable table;
  ReadTbl(table, kTbl);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDroppedUnits dropped;
    // The encoder only records positions; UnwritableCharacters turns them into characters by
    // looking back at the text, so both calls must get the same text.
    const std::string bytes = EncodeText(table, c.text, 1, c.flag, c.mode, &dropped);
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(UnwritableCharacters(c.text, dropped), c.characters);
    EXPECT_EQ(Hex(bytes), Hex(EncodeText(table, c.text, 1, c.flag, c.mode)))
        << "looking changes no byte";
  }
}

TEST(UnwritableCharacters, EncodeStringsGivesOneEntryPerString) {
  TTable table;
  ReadTbl(table, kTbl);
  TKStrings strings;
  strings.Add()->stNew = u"A\u00E9";
  strings.Add()->stNew = u"AB";
  strings.Add()->stNew = u"abc";
  // The vector starts with an old entry so that the test sees it replaced, not added to.
  std::vector<std::u32string> unwritable{U"stale"};
  const auto longest = EncodeStrings(&table, &strings, 1, false, emLongestMatch, &unwritable);
  ASSERT_TRUE(longest);
  EXPECT_EQ(unwritable, (std::vector<std::u32string>{U"\u00E9", U"", U"c"}));
  EXPECT_EQ(Hex(longest->at(2)), "80");
  // Only the third entry changes. This mode writes a and bc as 61 81, two bytes, although ab alone
  // is the single byte 80, because that choice would lose the c.
  EncodeStrings(&table, &strings, 1, false, emFewestBytes, &unwritable);
  EXPECT_EQ(unwritable, (std::vector<std::u32string>{U"\u00E9", U"", U""}));

  // Without a table the original bytes go in whole: nothing is lost.
  strings.ItemAt(0)->stOriginal = "xyz";
  const auto originals = EncodeStrings(nullptr, &strings, 1, false, emLongestMatch, &unwritable);
  ASSERT_TRUE(originals);
  EXPECT_EQ(originals->at(0), "xyz");
  EXPECT_EQ(unwritable, (std::vector<std::u32string>{U"", U"", U""}));
  // A null list fails and also clears the vector, which still held three entries from the call
  // above.
  EXPECT_FALSE(EncodeStrings(&table, nullptr, 1, false, emLongestMatch, &unwritable));
  EXPECT_TRUE(unwritable.empty());
}

}  // namespace
}  // namespace trelvan
