#include "dict/word_search_to_end.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dict/suffix_index.h"

namespace trelvan {
namespace {

using Words = std::vector<std::pair<std::u16string, int32_t>>;

Words Flatten(const std::vector<TDictWord>& words) {
  Words flat;
  for (const TDictWord& word : words) flat.emplace_back(word.Str, word.Count);
  return flat;
}

TEST(SuffixIndex, FindsEveryPlaceInTextOrder) {
  const TSuffixIndex index(u"abababa\r\nba");
  EXPECT_EQ(index.Places(u"aba"), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(index.Places(u"ba"), (std::vector<int32_t>{1, 3, 5, 9}));
  // A unit whose high byte is another unit's low byte is no match.
  const TSuffixIndex units(u"\u4142\u4241\u4142");
  EXPECT_EQ(units.Places(u"\u4142"), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(units.Places(u"\u4241\u4142"), std::vector<int32_t>{1});
  EXPECT_TRUE(units.Places(u"\u4241\u4241").empty());
  EXPECT_TRUE(index.Places(u"").empty());
  EXPECT_TRUE(TSuffixIndex(u"").Places(u"a").empty());
}

TEST(SuffixIndex, FindsWhatAScanFindsWithFewOrManyDifferentUnits) {
  std::mt19937 random(3);
  // Up to 256 different units sort one byte each, more two bytes each.
  for (const char16_t units : {char16_t{4}, char16_t{600}}) {
    std::u16string text;
    for (int i = 0; i < 3000; ++i)
      text += static_cast<char16_t>(0x4E00 + random() % units + (random() % 2) * 0x100);
    const TSuffixIndex index(text);
    for (int probe = 0; probe < 50; ++probe) {
      const std::u16string word = text.substr(random() % 2990, 1 + random() % 3);
      std::vector<int32_t> scanned;
      for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1))
        scanned.push_back(static_cast<int32_t>(at));
      ASSERT_EQ(index.Places(word), scanned) << static_cast<int>(units);
    }
  }
}

TEST(WordSearchToEnd, FindsWhatTheWordSearchFindsToItsEnd) {
  const struct {
    const char16_t* text;
    int32_t maxLen;
    int32_t threshold;
  } cases[] = {
      {u"AAAAAAA\r\nAAAA", 2, 2},          // overlapping places: each search goes on behind one
      {u"ABABABA BABAB\r\nABAB", 3, 2},    // a later place partly blanked by an earlier word
      {u"XABCY\r\nABC\tABC", 3, 2},        // counted places split the runs they sit in
      {u"\U00020BB7\U00020BB7 \U00020BB7\U00020BB7", 3, 2},  // chunks end before a pair
      {u"ab\xD800" u"ab\xDC00" u"ab", 2, 2},                 // lone surrogates split words
      {u"ABCABC", 2, 3},                   // a maximal length below the threshold
      {u"ABCABC", -1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(Flatten(SearchWordsToEnd(c.text, c.maxLen, c.threshold)),
              Flatten(SearchWords(c.text, c.maxLen, c.threshold, 0)));
  }
}

TEST(WordSearchToEnd, MatchesTheWordSearchOnRandomTexts) {
  std::mt19937 random(11);
  const std::u16string alphabet = u"AAABBC \t\r\n\xD842\xDFB7";
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    const size_t length = random() % 300;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    const auto maxLen = static_cast<int32_t>(random() % 8 + 1);
    const auto threshold = static_cast<int32_t>(random() % 4 + 1);
    SCOPED_TRACE(round);
    ASSERT_EQ(Flatten(SearchWordsToEnd(text, maxLen, threshold)),
              Flatten(SearchWords(text, maxLen, threshold, 0)));
  }
}

}  // namespace
}  // namespace trelvan
