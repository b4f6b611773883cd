// The fewest-bytes encoder: chosen cases, an exhaustive search over every split on random
// tables, and long random texts against the longest-match encoder.

#include "tables/fewest_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/string_codec.h"
#include "support/utf.h"
#include "tables/table_fixtures.h"
#include "tables/table_items.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

using test::Bytes;
using test::Hex;
using test::ReadTbl;

std::string Fewest(const TTable& table, std::u16string_view text, int32_t charSize, bool flag) {
  return EncodeText(table, text, charSize, flag, emFewestBytes);
}

struct FewestCase {
  const char16_t* tbl;
  const char16_t* text;
  int32_t charSize;
  bool flag;
  const char* greedy;  // what the longest match gives, to show the case is what it claims
  const char* fewest;
};

// "abc" costs two bytes, so "ab" + "cd" beats "abc" + "d".
constexpr const char16_t* kDte = u"61=a\n62=b\n63=c\n64=d\n80=ab\n8182=abc\n83=cd\nFE\nends\nFF";

TEST(EncodeFewestBytes, Cases) {
  const FewestCase cases[] = {
      {kDte, u"abcd", 1, false, "81 82 64", "80 83"},
      {kDte, u"abc", 1, false, "81 82", "81 82"},  // a tie keeps the longest entry
      {kDte, u"abcdabcd", 1, false, "81 82 64 81 82 64", "80 83 80 83"},
      {kDte, u"abcd\r\nabcd", 1, true, "81 82 64 FE 81 82 64", "80 83 FE 80 83"},
      {kDte, u"abcd/FF", 1, true, "81 82 64 FF", "80 83 FF"},       // a terminator as escape
      {kDte, u"ab/63d", 1, false, "80 63 64", "80 63 64"},          // an escape splits the text
      {kDte, u"abcd/FE\r\nx", 1, true, "81 82 64 FE", "80 83 FE"},  // spelled break kept
      {kDte, u"abcd\r\n", 1, false, "81 82 64", "80 83"},           // flag clear: line end dropped
      // Without single letters the longest match loses the "d"; keeping it wins over bytes.
      {u"80=ab\n81=abc\n83=cd", u"abcd", 1, false, "81", "80 83"},
      {u"80=ab\n81=abc\n83=cd", u"xabcd", 1, false, "81", "80 83"},
      // With two-byte characters every code is padded: "abc" + "d" ties "ab" + "cd".
      {kDte, u"abcd", 2, false, "81 82 64 00", "81 82 64 00"},
      {u"61=a\n62=b\n63=c\n80=ab\n8182838485=abc", u"abc", 2, false, "81 82 83 84 85 00",
       "80 00 63 00"},
      {u"61=a\n62=b\n63=c\n80=ab\n81828384=abc", u"abc", 2, false, "81 82 83 84", "81 82 83 84"},
      {kDte, u"/80abcd", 2, false, "80 00 81 82 64 00", "80 00 81 82 64 00"},
      {kDte, u"", 1, true, "", ""},
      // A text under several codes: the cheapest code counts, the first on equal bytes.
      {u"41=A\nE8CD= \nA5= \n/00=", u"A A A/00", 1, false, "41 E8 CD 41 E8 CD 41 00",
       "41 A5 41 A5 41 00"},
      {u"41=A\nE8CDEF= \nE8CD= \nA5= \nB6= ", u"A A", 1, false, "41 E8 CD EF 41", "41 A5 41"},
      {u"41=A\n4243= \n20= ", u"A A", 2, false, "41 00 42 43 41 00", "41 00 42 43 41 00"},
      // "ab" + "c" only ties "a" + "bc" through the second code of "ab"; the longer entry wins.
      {u"61=a\n62=b\n63=c\n8081=ab\n83=bc\n84=ab", u"abc", 1, false, "80 81 63", "84 63"},
      // A tie at the end of the text, where the final padding aligns a split at the escape.
      {u"61=a\n62636465=a/41", u"a/41", 3, false, "62 63 64 65 00 00", "62 63 64 65 00 00"},
  };
  for (const FewestCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tbl) + " / " + ToUtf8(c.text) + " size " + std::to_string(c.charSize) +
                 " flag " + std::to_string(c.flag));
    TTable table;
    ReadTbl(table, c.tbl);
    EXPECT_EQ(Hex(EncodeText(table, c.text, c.charSize, c.flag)), Hex(Bytes(c.greedy)));
    EXPECT_EQ(Hex(Fewest(table, c.text, c.charSize, c.flag)), Hex(Bytes(c.fewest)));
  }
}

// A one-byte line break and two-byte characters: the bytes written so far matter modulo two,
// because only the final padding aligns the break. Taking "x" and then the line end gives
// 78 00 FE and a final pad, four bytes, as many as the entry for "x" with the line end.
TEST(EncodeFewestBytes, UnalignedBreaksCountWithTheirFinalPadding) {
  for (const auto& [entryCode, expected] :
       {std::pair{"79 7A 7B", "79 7A 7B 00"}, std::pair{"79 7A 7B 7C 7D", "78 00 FE 00"}}) {
    TTable table;
    AddBreakItem(table)->tiCodes = "\xFE";
    TTableItem* x = AddCharItem(table);
    x->tiCodes = "x";
    x->tiString = u"x";
    TTableItem* xLine = AddCharItem(table);
    xLine->tiCodes = Bytes(entryCode);
    xLine->tiString = u"x\r\n";
    UpdateTableStats(table);
    EXPECT_EQ(Hex(Fewest(table, u"x\r\n", 2, true)), Hex(Bytes(expected))) << entryCode;
  }
}

TEST(EncodeFewestBytes, AppendsAndPadsWhatItAppends) {
  TTable table;
  ReadTbl(table, u"61=a\n62=b\n63=c\n80=ab\n8182838485=abc");
  std::string out = "\x01";
  EncodeFewestBytesTo(out, table, u"abc", 2, false);
  EXPECT_EQ(Hex(out), "01 80 00 63 00");
}

TEST(EncodeStrings, PassesTheModeOn) {
  TTable table;
  ReadTbl(table, kDte);
  TKStrings strings;
  strings.Add()->stNew = u"abcd";
  EXPECT_EQ(Hex(EncodeStrings(&table, &strings, 1, false)->front()), "81 82 64");
  EXPECT_EQ(Hex(EncodeStrings(&table, &strings, 1, false, emFewestBytes)->front()), "80 83");
}

// ---- Every split, tried one by one under the encoding rules. ----

int Digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

struct Outcome {
  std::string bytes;
  int drops = 0;
  bool greedy = false;  // the split that takes the longest entry everywhere
};

class AllSplits final {
 public:
  AllSplits(const TTable& table, std::u16string_view text, size_t size, bool flag)
      : table_(table), text_(text), size_(size), flag_(flag && !table.tbBreaks.Empty()) {}

  std::vector<Outcome> Run() {
    Walk(0, "", "", 0, true);
    return outcomes_;
  }

 private:
  void Pad(std::string& out, size_t k) const { out.append((size_ - k % size_) % size_, '\0'); }

  // Every character item whose text starts the rest at `i`, within the table's longest text;
  // `first` tells the first item of each text, the one the longest match takes.
  std::vector<const TTableItem*> Matches(size_t i, std::vector<bool>& first) const {
    std::vector<const TTableItem*> found;
    first.clear();
    for (const TTableItem& item : table_.tbChars) {
      const size_t length = item.tiString.size();
      if (length == 0 || static_cast<int64_t>(length) > table_.tbMaxTextLen) continue;
      if (text_.substr(i, length) != item.tiString) continue;
      bool earlier = false;
      for (const TTableItem* other : found) earlier |= other->tiString == item.tiString;
      found.push_back(&item);
      first.push_back(!earlier);
    }
    return found;
  }

  void Walk(size_t i, std::string out, std::string raw, int drops, bool greedy) {
    while (i < text_.size()) {
      const char16_t c = text_[i];
      if ((c == u'\r' || c == u'\n') && flag_) {
        bool spelled = false;
        for (const TTableItem& item : table_.tbBreaks)
          if (!raw.empty() && std::string_view(raw).ends_with(item.tiCodes)) spelled = true;
        if (!spelled) out += table_.tbBreaks.First()->tiCodes;
        if (text_[i] == u'\r') ++i;
        if (i < text_.size() && text_[i] == u'\n') ++i;
        Pad(out, raw.size());
        raw.clear();
        continue;
      }
      if (c == u'/' && i + 2 < text_.size() && Digit(text_[i + 1]) >= 0 &&
          Digit(text_[i + 2]) >= 0) {
        const char byte = static_cast<char>(Digit(text_[i + 1]) * 16 + Digit(text_[i + 2]));
        out += byte;
        raw += byte;
        i += 3;
        continue;
      }
      Pad(out, raw.size());
      raw.clear();
      std::vector<bool> first;
      const auto matches = Matches(i, first);
      if (matches.empty()) {
        ++drops;
        ++i;
        continue;
      }
      size_t longest = 0;
      for (const TTableItem* item : matches) longest = std::max(longest, item->tiString.size());
      for (size_t m = 0; m < matches.size(); ++m) {
        const TTableItem* item = matches[m];
        std::string next = out + item->tiCodes;
        Pad(next, item->tiCodes.size());
        Walk(i + item->tiString.size(), next, "", drops,
             greedy && first[m] && item->tiString.size() == longest);
      }
      return;
    }
    Pad(out, out.size());
    outcomes_.push_back({out, drops, greedy});
  }

  const TTable& table_;
  std::u16string_view text_;
  size_t size_;
  bool flag_;
  std::vector<Outcome> outcomes_;
};

bool Fewer(const Outcome& a, const Outcome& b) {
  if (a.drops != b.drops) return a.drops < b.drops;
  return a.bytes.size() < b.bytes.size();
}

class RandomSplits : public ::testing::Test {
 protected:
  std::mt19937 random_{20240611};

  int Below(int n) { return static_cast<int>(random_() % n); }

  std::string RandomCode(int maxLength) {
    static constexpr unsigned char kBytes[] = {0x00, 0x01, 0x2F, 0xFE, 0xFF, 0x80};
    std::string code(Below(maxLength + 1), '\0');
    for (char& b : code) b = static_cast<char>(kBytes[Below(6)]);
    return code;
  }
  // Mostly "a" and "b", so that entries overlap often; hex digits and "/", so that escapes
  // occur; line ends; and "x", which no table has on its own.
  std::u16string RandomText(int minLength, int maxLength) {
    static constexpr char16_t kUnits[] = {u'a', u'b', u'a',  u'b',  u'F',
                                          u'E', u'/', u'\r', u'\n', u'x'};
    std::u16string text(minLength + Below(maxLength - minLength + 1), u'\0');
    for (char16_t& c : text) c = kUnits[Below(10)];
    return text;
  }

  // Pieces of texts to encode: code escapes and line ends are frequent.
  std::u16string RandomPieces(int maxPieces) {
    static constexpr const char16_t* kPieces[] = {u"a", u"b", u"ab",   u"/FE", u"/EF",
                                                  u"/", u"F", u"\r\n", u"\n",  u"x"};
    std::u16string text;
    for (int pieces = Below(maxPieces + 1); pieces > 0; --pieces) text += kPieces[Below(10)];
    return text;
  }

  void RandomTable(TTable& table) {
    for (int breaks = Below(3); breaks > 0; --breaks) AddBreakItem(table)->tiCodes = RandomCode(2);
    for (int ends = Below(2); ends > 0; --ends) AddEndItem(table)->tiCodes = RandomCode(2);
    for (int chars = 2 + Below(16); chars > 0; --chars) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes = RandomCode(4);
      item->tiString = RandomText(1, 4);
    }
    UpdateTableStats(table);
  }
};

TEST_F(RandomSplits, FewestBytesIsTheBestOfAllSplitsAndTheLongestMatchOnTies) {
  int differed = 0;
  for (int round = 0; round < 1000; ++round) {
    TTable table;
    RandomTable(table);
    for (int sample = 0; sample < 10; ++sample) {
      const std::u16string text = Below(2) ? RandomText(0, 9) : RandomPieces(5);
      const int32_t size = 1 + Below(3);
      const bool flag = Below(2) == 0;
      const auto outcomes = AllSplits(table, text, size, flag).Run();
      ASSERT_FALSE(outcomes.empty());
      const Outcome* best = &outcomes[0];
      const Outcome* greedy = nullptr;
      for (const Outcome& outcome : outcomes) {
        if (Fewer(outcome, *best)) best = &outcome;
        if (outcome.greedy) greedy = &outcome;
      }
      ASSERT_NE(greedy, nullptr);
      const std::string fewest = Fewest(table, text, size, flag);
      SCOPED_TRACE("round " + std::to_string(round) + " text " + ToUtf8(text) + " size " +
                   std::to_string(size) + " flag " + std::to_string(flag));
      ASSERT_EQ(greedy->bytes, EncodeText(table, text, size, flag));
      const bool isBest = std::any_of(outcomes.begin(), outcomes.end(), [&](const Outcome& o) {
        return o.bytes == fewest && !Fewer(*best, o);
      });
      ASSERT_TRUE(isBest) << Hex(fewest) << " but " << Hex(best->bytes) << " is shorter";
      if (!Fewer(*best, *greedy))
        ASSERT_EQ(Hex(fewest), Hex(greedy->bytes)) << "the longest match was as short";
      else
        ++differed;
    }
  }
  EXPECT_GT(differed, 25);  // the tables do make the longest match lose
}

// Long texts from a DTE table whose codes no other code begins, so that decoding gives back
// the text: never longer than the longest match, and the same text again.
TEST_F(RandomSplits, LongTextsAreNeverLongerAndDecodeTheSame) {
  static constexpr char16_t kLetters[] = u"abcde";
  for (int round = 0; round < 30; ++round) {
    TTable table;
    for (int c = 0; c < 5; ++c) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes.assign(1, static_cast<char>(0x61 + c));
      item->tiString.assign(1, kLetters[c]);
    }
    for (int i = 0; i < 40; ++i) {
      TTableItem* item = AddCharItem(table);
      item->tiString.resize(2 + Below(4));
      for (char16_t& c : item->tiString) c = kLetters[Below(5)];
      item->tiCodes = i < 20 ? std::string(1, static_cast<char>(0x80 + i))
                             : std::string{'\xF0', static_cast<char>(i)};
    }
    AddBreakItem(table)->tiCodes = "\xFE";
    AddEndItem(table)->tiCodes = "\xFF";
    UpdateTableStats(table);
    std::u16string text;
    while (text.size() < 3000) {
      const int roll = Below(40);
      text += roll == 0 ? u"\r\n" : roll == 1 ? u"/FF" : std::u16string(1, kLetters[Below(5)]);
    }
    const std::string greedy = EncodeText(table, text, 1, true);
    const std::string fewest = Fewest(table, text, 1, true);
    EXPECT_LE(fewest.size(), greedy.size()) << "round " << round;
    EXPECT_EQ(DecodeBytes(table, fewest, true, 1), DecodeBytes(table, greedy, true, 1));
    EXPECT_EQ(DecodeBytes(table, fewest, true, 1), text);
  }
}

}  // namespace
}  // namespace trelvan
