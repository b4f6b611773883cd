#include "dict/optimal_dictionary.h"

#include <algorithm>
#include <string>

#include "dict/dictionary_optimiser.h"
#include "dict/dictionary_text.h"
#include "dict/encoded_size.h"
#include "dict/word_search_to_end.h"

namespace trelvan {
namespace {

// Longer words are rare enough in game text that counting them costs more than they bring.
constexpr int32_t kLongestCounted = 64;

// A greedy run from the seed, then, when some of its words save nothing in the fewest-bytes
// split, one more from the words that do, which chooses again for the freed slots.
std::vector<TDictWord> GreedyFrom(const TOptimiserText& shared, int32_t slots,
                                  const std::vector<TDictWord>& seed,
                                  const std::function<bool()>& took,
                                  const std::function<bool()>& stopped) {
  std::vector<TDictWord> words = TOptimiser(shared).Run(slots, seed, took);
  if (stopped()) return words;
  const size_t chosen = words.size();
  DropWordsThatSaveNothing(shared.text, words, shared.codeBytes);
  if (words.size() == chosen) return words;
  words = TOptimiser(shared).Run(slots, words, took);
  DropWordsThatSaveNothing(shared.text, words, shared.codeBytes);
  return words;
}

// The word search's dictionary: its heaviest words up to the counted length (no run can take
// longer ones), those that save nothing left out.
std::vector<TDictWord> SearchedDictionary(const TSuffixIndex& index, int32_t maxWordLen,
                                          int32_t threshold, int32_t longest, int32_t slots) {
  std::vector<TDictWord> words = SearchWordsToEnd(index, maxWordLen, threshold);
  std::erase_if(
      words, [&](const TDictWord& word) { return word.Str.size() > static_cast<size_t>(longest); });
  OrderByWeight(words);
  words.resize(std::min(words.size(), static_cast<size_t>(slots)));
  DropWordsThatSaveNothing(index.Text(), words, threshold - 1);
  return words;
}

}  // namespace

std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view source, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound,
                                              const std::function<bool()>& cancelled) {
  const auto stop = [&cancelled] { return cancelled && cancelled(); };
  const int32_t shortest = std::max(threshold, 2);
  const int32_t longest = std::min(maxWordLen, kLongestCounted);
  if (slots <= 0 || longest < shortest || source.empty() || source.size() > TSuffixIndex::kLongest)
    return {};
  std::u16string blanked(source);
  BlankLoneSurrogates(blanked);
  const std::u16string_view text = blanked;
  const int32_t codeBytes = threshold - 1;
  const TDictionaryText measured{std::u16string(text), 0};

  const TSuffixIndex index(text);
  const std::vector<TRepeatGroup> groups = RepeatGroups(index, shortest, longest);
  TGroupPlaces places(index, groups);
  const TOptimiserText shared{text, index, groups, places, codeBytes};
  int32_t found = 0;
  const std::function<bool()> heard = [&] {
    if (wordFound) wordFound(++found);
    return !stop();
  };
  // The word search's dictionary is one of the answers, so the result never saves less.
  std::vector<TDictWord> answers[] = {
      SearchedDictionary(index, maxWordLen, threshold, longest, slots),
      GreedyFrom(shared, slots, {}, heard, stop)};
  if (stop()) return {};
  std::vector<TDictWord>* best = nullptr;
  int64_t bestSaved = INT64_MIN;
  for (std::vector<TDictWord>& words : answers) {
    const int64_t saved = MeasureDictionary(measured, words, slots, codeBytes).Saved();
    if (saved <= bestSaved) continue;
    bestSaved = saved;
    best = &words;
  }
  return std::move(*best);
}

}  // namespace trelvan
