#include "dict/dictionary_optimiser.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dict/dictionary_text.h"
#include "dict/encoded_size.h"

namespace trelvan {
namespace {

/// One greedy run from nothing over `text`.
std::vector<TDictWord> Greedy(std::u16string_view text, int32_t shortest, int32_t longest,
                              int32_t codeBytes, int32_t slots) {
  const TSuffixIndex index(text);
  const std::vector<TRepeatGroup> groups = RepeatGroups(index, shortest, longest);
  TGroupPlaces places(index, groups);
  const TOptimiserText shared{text, index, groups, places, codeBytes};
  return TOptimiser(shared).Run(slots, {}, {});
}

TEST(DictionaryOptimiser, TakesNoWordThatSavesNothingAndRanksByWhatWordsSave) {
  const struct {
    const char16_t* text;
    int32_t codeBytes;
    int32_t slots;
    std::vector<std::u16string> expected;
  } cases[] = {
      // Two places of "ab" save two bytes, which its own two characters cost again.
      {u"ab\r\nab", 1, 4, {}},
      {u"abc\r\nabc", 2, 4, {}},
      // Eight places of "ab" save 8 - 2 = 6; two of the seven letters save 12 - 7 = 5, though
      // their codes alone (12) would outweigh those of "ab" (8).
      {u"ab\r\nab\r\nab\r\nab\r\nab\r\nab\r\nab\r\nab\r\nqrstuvw\r\nqrstuvw", 1, 1, {u"ab"}},
      // Three places of "the " save 9 - 4 = 5.
      {u"AAAAAA\r\nthe the the ", 1, 1, {u"the "}},
      // The places of "ab" sort the other way round than they run; all three count (3 - 2).
      {u"abz\r\naby\r\nabx", 1, 1, {u"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    std::vector<std::u16string> taken;
    for (const TDictWord& word : Greedy(c.text, 2, 8, c.codeBytes, c.slots))
      taken.push_back(word.Str);
    EXPECT_EQ(taken, c.expected);
  }
}

TEST(DictionaryOptimiser, ALongerWordTakesOverThePlacesOfShorterOnes) {
  // "ab" is taken first (24 places). In "abcd" it leaves c and d, which "cd" would save a byte
  // of each; "abcd" saves two there, replacing the code of "ab" too.
  std::u16string text;
  for (int i = 0; i < 20; ++i) text += u"ab\r\n";
  for (int i = 0; i < 4; ++i) text += u"abcd\r\n";
  std::vector<std::u16string> taken;
  for (const TDictWord& word : Greedy(text, 2, 4, 1, 2)) taken.push_back(word.Str);
  EXPECT_EQ(taken, (std::vector<std::u16string>{u"ab", u"abcd"}));
  EXPECT_GT(MeasureDictionary({text, 0}, {{u"ab", 1}, {u"abcd", 1}}, 2, 1).Saved(),
            MeasureDictionary({text, 0}, {{u"ab", 1}, {u"cd", 1}}, 2, 1).Saved());
}

// Every group of the wanted lengths that occurs twice, by brute force: count and first place.
std::map<std::u16string, std::pair<int32_t, int32_t>> NaiveGroups(std::u16string_view text,
                                                                  int32_t shortest,
                                                                  int32_t longest) {
  std::map<std::u16string, std::pair<int32_t, int32_t>> all;
  for (size_t at = 0; at < text.size(); ++at)
    for (size_t length = static_cast<size_t>(shortest);
         length <= static_cast<size_t>(longest) && at + length <= text.size(); ++length) {
      const std::u16string_view group = text.substr(at, length);
      if (std::any_of(group.begin(), group.end(), IsWordSeparator)) break;
      if (SplitsSurrogatePair(text, at) || SplitsSurrogatePair(text, at + length)) continue;
      auto [it, added] = all.try_emplace(std::u16string(group), 0, static_cast<int32_t>(at));
      ++it->second.first;
    }
  std::erase_if(all, [](const auto& entry) { return entry.second.first < 2; });
  return all;
}

TEST(RepeatGroups, FindsEveryRepeatedGroupWithItsCountAndFirstPlace) {
  std::mt19937 random(5);
  const std::u16string alphabet = u"aaabbc \r\n\xD842\xDFB7";
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const size_t length = random() % 200;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    BlankLoneSurrogates(text);
    const auto shortest = static_cast<int32_t>(random() % 3 + 1);
    const auto longest = shortest + static_cast<int32_t>(random() % 6);
    const TSuffixIndex index(text);
    std::map<std::u16string, std::pair<int32_t, int32_t>> found;
    for (const TRepeatGroup& group : RepeatGroups(index, shortest, longest)) {
      const std::u16string word =
          text.substr(static_cast<size_t>(group.first), static_cast<size_t>(group.length));
      EXPECT_TRUE(found.try_emplace(word, group.Count(), group.first).second) << "twice";
    }
    SCOPED_TRACE(round);
    ASSERT_EQ(found, NaiveGroups(text, shortest, longest));
  }
}

TEST(RepeatGroups, PlacesOfAGroupThatOverlapsItselfComeInTextOrder) {
  // Alone, "aa" covers much of the text; behind it, "bc" covers most.
  const std::u16string alone = u"xaaaa\r\naa yaa";
  std::u16string crowded = alone;
  for (int i = 0; i < 400; ++i) crowded += u"bc";
  for (const std::u16string& text : {alone, crowded}) {
    const TSuffixIndex index(text);
    const std::vector<TRepeatGroup> groups = RepeatGroups(index, 2, 2);
    TGroupPlaces places(index, groups);
    const auto aa = std::find_if(groups.begin(), groups.end(), [&](const TRepeatGroup& group) {
      return text.substr(static_cast<size_t>(group.first), 2) == u"aa";
    });
    ASSERT_NE(aa, groups.end());
    const std::span<const int32_t> found = places.Of(static_cast<size_t>(aa - groups.begin()));
    EXPECT_EQ(std::vector<int32_t>(found.begin(), found.end()),
              (std::vector<int32_t>{1, 2, 3, 7, 11}));
  }
}

}  // namespace
}  // namespace trelvan
