/*
 * Tests the word search and the steps around it: blanking escapes and gathering the text before
 * it, and writing the words into dictionary slots after it. The search is held against hand-worked
 * cases and against a slow model that rescans the text for each word, on random texts. Further
 * cases cover the callbacks that report, stop or cancel a search, the ordering by weight and the
 * check of the word length option.
 */
#include "dict/word_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dict/dict_test_project.h"
#include "dict/dictionary_codes.h"
#include "dict/dictionary_text.h"
#include "dict/dictionary_words.h"

namespace trelvan {
namespace {

using Words = std::vector<std::pair<std::u16string, int32_t>>;

// Reduces the words to pairs of text and count, which compare directly with the expected lists.
Words Flatten(const std::vector<TDictWord>& words) {
  Words flat;
  for (const TDictWord& word : words) flat.emplace_back(word.Str, word.Count);
  return flat;
}

// The search as first described: every step rescans from the start and deletes its chunk.
// The fast search must find exactly the same words.
Words ReferenceSearch(std::u16string text, size_t maxLen, size_t threshold) {
  // Needs a maxLen of at least 1: with 0 the chunk below would stay empty and pos would never move
  // on.
  Words words;
  while (true) {
    size_t pos = 0;
    bool found = false;
    while (!found) {
      while (pos < text.size() && IsWordSeparator(text[pos])) ++pos;
      if (pos >= text.size()) return words;
      const size_t start = pos;
      while (pos < text.size() && pos - start < maxLen && !IsWordSeparator(text[pos])) ++pos;
      // A chunk that is too short stays in the text and the scan goes on behind it. If maxLen is
      // below the threshold this happens to each chunk, and the search ends with no words.
      if (pos - start < threshold) continue;
      found = true;
      const std::u16string word = text.substr(start, pos - start);
      // The chunk itself is the first occurrence, so counting starts at 1 and looks only behind
      // it. In "AAAAAA" with length 2 the chunk is at 0 and matches follow at 2 and 4, giving 3.
      int32_t count = 1;
      size_t at = pos;
      while (true) {
        while (at < text.size() && IsWordSeparator(text[at])) ++at;
        // The subtraction cannot wrap, since at never passes the end: a match or a single step
        // moves it only within the characters known to be left.
        if (text.size() - at < word.size()) break;
        if (text.compare(at, word.size(), word) == 0) {
          // Tabs of the same length keep later positions valid and act as separators, so the text
          // on either side of a counted place cannot join into a new word.
          text.replace(at, word.size(), word.size(), u'\t');
          ++count;
          at += word.size();
        } else {
          ++at;
        }
      }
      // Only the chunk is erased, so the rest of its run becomes the next candidate.
      // "XABCY\r\nABC" with length 3 gives XAB, then CY, then ABC; the ABC inside the first run is
      // never counted because XAB has cut into it.
      text.erase(start, word.size());
      words.emplace_back(word, count);
    }
  }
}

struct SearchCase {
  const char16_t* text;
  int32_t maxLen;
  int32_t threshold;
  Words expected;
};

TEST(WordSearch, FindsTheWordsOfTheRules) {
  const SearchCase cases[] = {
      // The leftover X is too short and ends the run.
      {u"ABCXABC", 3, 3, {{u"ABC", 2}}},
      // Occurrences do not overlap.
      {u"AAAAAA", 2, 2, {{u"AA", 3}}},
      // Chunks are cut every M characters of a run; a counted place splits its run.
      {u"ABCDEF\r\nABCDEF", 3, 2, {{u"ABC", 2}, {u"DEF", 2}}},
      {u"XABCY\r\nABC", 3, 2, {{u"XAB", 1}, {u"CY", 1}, {u"ABC", 1}}},
      // A word below the threshold is never taken, one of count 1 is.
      {u"AB\r\nCDE", 3, 3, {{u"CDE", 1}}},
      // A maximal length below the threshold (or none at all) finds nothing.
      {u"ABCABC", 2, 3, {}},
      {u"ABCABC", 0, 3, {}},
      {u"ABCABC", -5, 2, {}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(Flatten(SearchWords(c.text, c.maxLen, c.threshold, 0)), c.expected);
  }
}

TEST(WordSearch, MatchesTheRescanningSearchOnRandomTexts) {
  // The fixed seed gives the same texts on each run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(7);
  const std::u16string alphabet = u"AAABBC \t\r\n";
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const size_t length = random() % 120;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    // Lengths run from 1 to 6 and thresholds from 1 to 4, so some rounds have a length below the
    // threshold, where both searches must find nothing.
    const auto maxLen = static_cast<int32_t>(random() % 6 + 1);
    const auto threshold = static_cast<int32_t>(random() % 4 + 1);
    SCOPED_TRACE(round);
    ASSERT_EQ(Flatten(SearchWords(text, maxLen, threshold, 0)),
              ReferenceSearch(text, static_cast<size_t>(maxLen), static_cast<size_t>(threshold)));
  }
}

TEST(WordSearch, AsksOnceAtTheSlotCount) {
  // Nine different words of three letters, each once.
  const std::u16string text = u"AAA\r\nBBB\r\nCCC\r\nDDD\r\nEEE\r\nFFF\r\nGGG\r\nHHH\r\nIII\r\n";
  for (const bool stop : {true, false}) {
    std::vector<int32_t> askedAt;
    int32_t lastFound = 0;
    TWordSearchCallbacks callbacks;
    callbacks.wordFound = [&](int32_t found) { lastFound = found; };
    callbacks.stopAtSlots = [&] {
      // Storing the last reported count shows the order of the calls too: the fifth word must be
      // reported before the question is asked.
      askedAt.push_back(lastFound);
      return stop;
    };
    const auto words = SearchWords(text, 3, 3, 5, callbacks);
    EXPECT_EQ(askedAt, std::vector<int32_t>{5});
    // Answering yes keeps the five words found so far. Answering no lets the search go on to all
    // nine without asking again.
    EXPECT_EQ(words.size(), stop ? 5u : 9u);
  }
}

TEST(WordSearch, CancelEndsTheSearchAfterTheWordInHand) {
  const std::u16string text = u"AAA\r\nBBB\r\nCCC\r\nDDD\r\nEEE\r\n";
  int32_t lastFound = 0;
  TWordSearchCallbacks callbacks;
  callbacks.wordFound = [&](int32_t found) { lastFound = found; };
  // Turns true once the second word is reported. Unlike a cancelled BuildOptimalDictionary, the
  // search hands back the words it already has.
  callbacks.cancelled = [&] { return lastFound >= 2; };
  const auto words = SearchWords(text, 3, 3, 0, callbacks);
  EXPECT_EQ(Flatten(words), (Words{{u"AAA", 1}, {u"BBB", 1}}));
}

TEST(WordSearch, OrdersByWeightKeepingTheFoundOrderForTies) {
  std::vector<TDictWord> words = {{u"AB", 2}, {u"ABCD", 3}, {u"XY", 2}, {u"ABCDEF", 1}};
  OrderByWeight(words);
  // Length times count comes to 4, 12, 4 and 6 in the order given, which agrees with the order
  // expected here; AB and XY tie and stay as found.
  EXPECT_EQ(Flatten(words), (Words{{u"ABCD", 3}, {u"ABCDEF", 1}, {u"AB", 2}, {u"XY", 2}}));
}

// An escape is a slash and two hexadecimal digits in either case, and each of its characters
// becomes a tab. In "//ff/A0" the first slash is followed by another slash, so it stays, while /ff
// and /A0 become six tabs.
TEST(DictionaryText, BlanksCodeEscapesOnly) {
  const struct {
    const char16_t* text;
    const char16_t* blanked;
    int32_t escapes;
  } cases[] = {
      {u"Cost/05", u"Cost\t\t\t", 1},
      {u"and/or", u"and/or", 0},
      {u"ab/4", u"ab/4", 0},    // a slash and one more character stay
      {u"x/0G/", u"x/0G/", 0},  // G is no hexadecimal digit
      {u"//ff/A0", u"/\t\t\t\t\t\t", 2},
  };
  for (const auto& c : cases) {
    std::u16string text = c.text;
    EXPECT_EQ(BlankCodeEscapes(text), c.escapes);
    EXPECT_EQ(text, c.blanked);
  }
}

TEST(DictionaryText, GathersOnlyTheLinkedListsAsLines) {
  test::TDictProject fixture({u"Cost/05", u"and/or"}, 2);
  // This table is never linked to the dictionary, so its string must not reach the gathered text.
  TPointerTable* unlinked = fixture.text->AddPtrTable();
  unlinked->ptPointers.Add()->pnStrings.Add()->stNew = u"ignored";
  const TDictionaryText gathered = GatherDictionaryText(fixture.project, *fixture.dictionary);
  EXPECT_EQ(gathered.text, u"Cost\t\t\t\r\nand/or\r\n");
  EXPECT_EQ(gathered.escapes, 1);
  // Only "Cost" can yield a word; the slash of and/or is an ordinary character.
  EXPECT_EQ(Flatten(SearchWords(gathered.text, 4, 2, 0)),
            (Words{{u"Cost", 1}, {u"and/", 1}, {u"or", 1}}));
}

TEST(DictionaryWords, WritesWordsWithTheTerminatorSuffixIntoTheSlots) {
  const std::vector<TDictWord> oneWord = {{u"the", 4}};
  {
    test::TDictProject fixture({}, 2);
    WriteDictionaryWords(fixture.project, *fixture.dictionary, oneWord);
    // One word for two slots: the slot left over still gets the terminator suffix, on its own.
    EXPECT_EQ(fixture.DictionaryTexts(), (std::vector<std::u16string>{u"the/00", u"/00"}));
  }
  {
    test::TDictProject fixture({}, 2);
    // With this flag no suffix is written, so the unused slot ends up empty.
    fixture.project.tpFlags |= kNoDictTerminatorFlag;
    WriteDictionaryWords(fixture.project, *fixture.dictionary, oneWord);
    EXPECT_EQ(fixture.DictionaryTexts(), (std::vector<std::u16string>{u"the", u""}));
  }
  {
    // Words beyond the slots are dropped; a pointer without a table gets no suffix.
    test::TDictProject fixture({}, 1);
    fixture.dictPointer->pnTable1 = nullptr;
    WriteDictionaryWords(fixture.project, *fixture.dictionary, {{u"ab", 1}, {u"cd", 1}});
    EXPECT_EQ(fixture.DictionaryTexts(), std::vector<std::u16string>{u"ab"});
  }
}

TEST(DictionaryOptions, ZeroWordLengthIsRefusedBeforeAnyWork) {
  test::TDictProject fixture({u"abcabc"}, 2);
  fixture.dictionary->grDictMaxWordLen = 0;
  EXPECT_EQ(CheckGenerationOptions(*fixture.dictionary), TDictOptionsProblem::WordLength);
  // The same dictionary passes once the length is 2, so the zero alone caused the refusal.
  fixture.dictionary->grDictMaxWordLen = 2;
  EXPECT_EQ(CheckGenerationOptions(*fixture.dictionary), TDictOptionsProblem::None);
}

}  // namespace
}  // namespace trelvan
