// Characters outside the BMP are two UTF-16 units; a dictionary word must hold both or neither.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dict/dict_test_project.h"
#include "dict/dictionary_codes.h"
#include "dict/dictionary_text.h"
#include "dict/dictionary_words.h"
#include "dict/optimal_dictionary.h"
#include "dict/word_search.h"

namespace trelvan {
namespace {

using Words = std::vector<std::pair<std::u16string, int32_t>>;

Words Flatten(const std::vector<TDictWord>& words) {
  Words flat;
  for (const TDictWord& word : words) flat.emplace_back(word.Str, word.Count);
  return flat;
}

// Not empty, and every surrogate has its other half next to it.
bool HoldsWholeCharacters(std::u16string_view word) {
  if (word.empty()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (IsHighSurrogate(word[i]) && i + 1 < word.size() && IsLowSurrogate(word[i + 1]))
      ++i;
    else if (IsHighSurrogate(word[i]) || IsLowSurrogate(word[i]))
      return false;
  }
  return true;
}

TEST(DictionarySurrogates, SearchCutsChunksBetweenCharacters) {
  const struct {
    const char* name;
    std::u16string text;
    int32_t maxLen;
    int32_t threshold;
    Words expected;
  } cases[] = {
      // Three units would end inside the second pair: the chunk is the first character.
      {"pair at the cut", u"\U00020BB7\U00020BB7 \U00020BB7\U00020BB7", 3, 2, {{u"\U00020BB7", 4}}},
      {"cut between pairs",
       u"\U00020BB7\U00020BB7 \U00020BB7\U00020BB7",
       4,
       2,
       {{u"\U00020BB7\U00020BB7", 2}}},
      // A lone half splits its run as a separator would.
      {"lone halves",
       u"ab\xD800"
       u"cd\r\nab\xDC00"
       u"cd",
       4,
       2,
       {{u"ab", 2}, {u"cd", 2}}},
      // A pair longer than a word is never one, and the search still ends.
      {"pair longer than a word", u"\U00020BB7 \U00020BB7", 1, 1, {{u" ", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Flatten(SearchWords(c.text, c.maxLen, c.threshold, 0)), c.expected);
  }
}

TEST(DictionarySurrogates, NoSearchEverCutsACharacter) {
  std::mt19937 random(11);
  const std::vector<std::u16string> pieces = {u"a",          u"b",          u" ",      u"\r\n",
                                              u"\U00020BB7", u"\U0001F600", u"\xD83D", u"\xDE00"};
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    const size_t length = random() % 80;
    for (size_t i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    const auto maxLen = static_cast<int32_t>(random() % 6 + 2);
    const auto threshold = static_cast<int32_t>(random() % 3 + 2);
    SCOPED_TRACE(round);
    for (const TDictWord& word : SearchWords(text, maxLen, threshold, 0))
      ASSERT_TRUE(HoldsWholeCharacters(word.Str)) << "search, length " << word.Str.size();
    for (const TDictWord& word : BuildOptimalDictionary(text, maxLen, threshold, 8))
      ASSERT_TRUE(HoldsWholeCharacters(word.Str)) << "optimised, length " << word.Str.size();
  }
}

TEST(DictionarySurrogates, TableLeavesOutWordsWithALoneHalf) {
  test::TDictProject fixture({}, 5);
  WriteDictionaryWords(fixture.project, *fixture.dictionary,
                       {{u"a\xD842", 2},
                        {u"\xDFB7"
                         u"b",
                         2},
                        {u"\U00020BB7x", 2},
                        {u"c\uFFFD", 2},
                        {u"de", 2}});
  const TDictToTableResult result = DictionaryToTable(fixture.project, *fixture.dictionary);
  EXPECT_EQ(result.refused, 3);
  std::vector<std::u16string> texts;
  for (const TTableItem& item : fixture.table->tbChars) texts.push_back(item.tiString);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"\U00020BB7x", u"de"}));
}

}  // namespace
}  // namespace trelvan
