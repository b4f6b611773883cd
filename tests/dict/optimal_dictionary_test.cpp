#include "dict/optimal_dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dict/encoded_size.h"
#include "dict/word_search.h"

namespace trelvan {
namespace {

TEST(EncodedSize, TakesTheSplitWithFewestBytes) {
  const struct {
    const char16_t* text;
    std::vector<TDictWord> words;
    int32_t codeBytes;
    int64_t size;
  } cases[] = {
      {u"ABAB\r\nAB", {}, 1, 6},
      {u"ABAB\r\nAB", {{u"AB", 1}}, 1, 3},
      // Longest match would take ABC and then D, E; the fewest bytes are AB + CDE.
      {u"ABCDE", {{u"ABC", 1}, {u"AB", 1}, {u"CDE", 1}}, 1, 2},
      // A word never spans a line end.
      {u"AB\r\nC", {{u"ABC", 1}}, 1, 3},
      {u"ABAB", {{u"AB", 1}}, 2, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodedTextSize(c.text, c.words, c.codeBytes), c.size);
}

TDictionaryText Gathered(std::u16string text) {
  return {std::move(text), 0};
}

// Three kinds of game text: plain prose, menu lines that repeat whole, and one-letter noise.
std::vector<std::u16string> SampleTexts() {
  std::u16string prose;
  const char16_t* sentences[] = {
      u"The king is waiting for you in the castle.", u"You found the key of the tower!",
      u"Do you want to save your game?", u"The door is locked. You need the key.",
      u"Welcome to the town of Arlen, traveller.", u"There is nothing here for you."};
  for (int i = 0; i < 60; ++i) {
    prose += sentences[(i * 7) % 6];
    prose += u"\r\n";
  }
  std::u16string menus;
  for (int i = 0; i < 40; ++i)
    menus += std::u16string(u"Potion x") + static_cast<char16_t>(u'0' + i % 10) +
             u"\r\nEquip\r\nUse item\r\nDiscard\r\n";
  std::u16string noise;
  for (int i = 0; i < 2000; ++i) noise += static_cast<char16_t>(u'a' + (i * i + 3 * i) % 5);
  return {prose, menus, noise};
}

TEST(OptimalDictionary, NeverSavesLessThanTheWordSearch) {
  const struct {
    int32_t maxLen;
    int32_t threshold;
    int32_t slots;
  } options[] = {{4, 2, 16}, {8, 3, 32}, {2, 2, 8}};
  for (const std::u16string& text : SampleTexts())
    for (const auto& o : options) {
      std::vector<TDictWord> searched = SearchWords(text, o.maxLen, o.threshold, 0);
      OrderByWeight(searched);
      const std::vector<TDictWord> optimal =
          BuildOptimalDictionary(text, o.maxLen, o.threshold, o.slots);
      const TDictionarySizes plain =
          MeasureDictionary(Gathered(text), searched, o.slots, o.threshold - 1);
      const TDictionarySizes better =
          MeasureDictionary(Gathered(text), optimal, o.slots, o.threshold - 1);
      EXPECT_GE(better.Saved(), plain.Saved()) << o.maxLen << " " << o.threshold;
      EXPECT_GT(better.Saved(), 0);
      EXPECT_LE(optimal.size(), static_cast<size_t>(o.slots));
      for (const TDictWord& word : optimal) {
        EXPECT_GE(word.Str.size(), static_cast<size_t>(o.threshold));
        EXPECT_LE(word.Str.size(), static_cast<size_t>(o.maxLen));
        EXPECT_GE(word.Count, 2);
      }
    }
}

TEST(OptimalDictionary, CountsEachSubstitutedPlaceOnce) {
  // "AAAAAA" holds three places for AA, not five overlapping ones; "the " pays for itself.
  const auto words = BuildOptimalDictionary(u"AAAAAA\r\nthe the the ", 4, 2, 4);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front().Str, u"the ");
  EXPECT_EQ(words.front().Count, 3);
  const auto again = BuildOptimalDictionary(u"AAAAAA", 2, 2, 4);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again.front().Count, 3);
  EXPECT_TRUE(BuildOptimalDictionary(u"AAAAAA", 0, 2, 4).empty());
  EXPECT_TRUE(BuildOptimalDictionary(u"AAAAAA", 2, 2, 0).empty());
}

TEST(OptimalDictionary, KeepsWordsToSixtyFourCharactersWhateverTheMaximalLength) {
  // A text whose best single word, by the word search that seeds one run, is a phrase of some 90
  // characters said twice; found by fuzzing.
  std::ifstream file(std::filesystem::path(TRELVAN_TEST_DATA_DIR) / "dict" / "long_repeats.utf16le",
                     std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size() % 2, 0u);
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), bytes.size());
  const auto words = BuildOptimalDictionary(text, 97, 2, 1);
  ASSERT_FALSE(words.empty());
  for (const TDictWord& word : words) EXPECT_LE(word.Str.size(), 64u);
}

}  // namespace
}  // namespace trelvan
