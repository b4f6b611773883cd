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

TEST(EncodedSize, CountsTheUsesOfTheSplitAndDropsWordsThatSaveNothing) {
  const struct {
    const char16_t* text;
    std::vector<TDictWord> words;
    int32_t codeBytes;
    std::vector<int64_t> uses;
    std::vector<std::u16string> kept;
  } cases[] = {
      // abc saves 2 * 2 - 3; ab, used once, costs more than it saves; xyz is never used.
      {u"abcabc\r\nab", {{u"abc", 1}, {u"ab", 1}, {u"xyz", 1}}, 1, {2, 1, 0}, {u"abc"}},
      // A word listed twice is used under its first place only.
      {u"ababab", {{u"ab", 1}, {u"ab", 1}}, 1, {3, 0}, {u"ab"}},
      // Saving exactly what its characters cost is saving nothing.
      {u"ab\r\nab", {{u"ab", 1}}, 1, {2}, {}},
      {u"abcd abcd abcd", {{u"abcd", 1}}, 2, {3}, {u"abcd"}},
      {u"abcd abcd", {{u"abcd", 1}}, 2, {2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(WordUses(c.text, c.words, c.codeBytes), c.uses);
    std::vector<TDictWord> words = c.words;
    DropWordsThatSaveNothing(c.text, words, c.codeBytes);
    std::vector<std::u16string> kept;
    for (const TDictWord& word : words) kept.push_back(word.Str);
    EXPECT_EQ(kept, c.kept);
  }
}

TDictionaryText Gathered(std::u16string text) {
  return {std::move(text), 0};
}

// Lines said in a shuffled order, some with a number that changes.
std::u16string Prose(const std::vector<std::u16string>& sentences) {
  std::u16string prose;
  for (size_t i = 0; i < 60; ++i) {
    prose += sentences[(i * 7) % sentences.size()];
    if (i % 4 == 0) prose += static_cast<char16_t>(u'0' + i % 10);
    prose += u"\r\n";
  }
  return prose;
}

// Kinds of game text: prose in three languages, menu lines that repeat whole, one-letter noise.
std::vector<std::u16string> SampleTexts() {
  const std::u16string english =
      Prose({u"The king is waiting for you in the castle.", u"You found the key of the tower!",
             u"Do you want to save your game?", u"The door is locked. You need the key.",
             u"Welcome to the town of Arlen, traveller.", u"There is nothing here for you."});
  const std::u16string russian =
      Prose({u"Король ждёт тебя в замке.", u"Ты нашёл ключ от башни!", u"Хочешь сохранить игру?",
             u"Дверь заперта. Нужен ключ.", u"Добро пожаловать в город Арлен, путник.",
             u"Здесь для тебя ничего нет."});
  const std::u16string japanese =
      Prose({u"王様が城であなたを待っています。", u"塔の鍵を見つけた！",
             u"ゲームをセーブしますか？", u"扉には鍵がかかっている。鍵が必要だ。",
             u"アーレンの町へようこそ、旅の方。", u"ここにはあなたのためのものは何もない。"});
  std::u16string menus;
  for (int i = 0; i < 40; ++i)
    menus += std::u16string(u"Potion x") + static_cast<char16_t>(u'0' + i % 10) +
             u"\r\nEquip\r\nUse item\r\nDiscard\r\n";
  std::u16string noise;
  for (int i = 0; i < 2000; ++i) noise += static_cast<char16_t>(u'a' + (i * i + 3 * i) % 5);
  return {english, russian, japanese, menus, noise};
}

struct TDictOptions {
  int32_t maxLen;
  int32_t threshold;
  int32_t slots;
};

// What the word search saves on the text when it runs to its end (the stop question answered
// No), its heaviest words in the slots.
int64_t SearchedToTheEndSaves(const std::u16string& text, const TDictOptions& o) {
  std::vector<TDictWord> searched = SearchWords(text, o.maxLen, o.threshold, 0);
  OrderByWeight(searched);
  return MeasureDictionary(Gathered(text), searched, o.slots, o.threshold - 1).Saved();
}

void ExpectSavesAtLeastTheSearchToTheEnd(const std::u16string& text, const TDictOptions& o) {
  SCOPED_TRACE(testing::Message() << "length " << o.maxLen << ", threshold " << o.threshold
                                  << ", slots " << o.slots);
  const std::vector<TDictWord> optimal =
      BuildOptimalDictionary(text, o.maxLen, o.threshold, o.slots);
  const int64_t saved =
      MeasureDictionary(Gathered(text), optimal, o.slots, o.threshold - 1).Saved();
  EXPECT_GE(saved, SearchedToTheEndSaves(text, o));
  EXPECT_GT(saved, 0);
  EXPECT_LE(optimal.size(), static_cast<size_t>(o.slots));
  for (const TDictWord& word : optimal) {
    EXPECT_GE(word.Str.size(), static_cast<size_t>(o.threshold));
    EXPECT_LE(word.Str.size(), static_cast<size_t>(o.maxLen));
    EXPECT_GE(word.Count, 2);
  }
}

constexpr TDictOptions kOptions[] = {{4, 2, 16},  {8, 3, 32},  {2, 2, 8},   {8, 2, 256},
                                     {16, 2, 64}, {3, 3, 128}, {6, 4, 256}, {12, 2, 4}};

TEST(OptimalDictionary, NeverSavesLessThanTheWordSearchRunToItsEnd) {
  for (const std::u16string& text : SampleTexts())
    for (const TDictOptions& o : kOptions) ExpectSavesAtLeastTheSearchToTheEnd(text, o);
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

TEST(OptimalDictionary, ACancelledBuildGivesNoWords) {
  const std::u16string text = u"the cat the cat the dog the dog a bird a bird";
  ASSERT_FALSE(BuildOptimalDictionary(text, 8, 2, 8).empty());
  int32_t heard = 0;
  int32_t asked = 0;
  const auto words = BuildOptimalDictionary(
      text, 8, 2, 8, [&](int32_t found) { heard = found; },
      [&] {
        ++asked;
        return heard >= 1;
      });
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(heard, 1);  // the run stopped at the first word it took
  EXPECT_GE(asked, 1);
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
