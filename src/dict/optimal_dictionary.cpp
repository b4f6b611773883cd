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

// Rounds of leaving out the words the final split hardly uses and choosing again for their slots.
constexpr int kRefillRounds = 2;

struct TBuild {
  const TOptimiserText& shared;
  int32_t slots;
  const std::function<void()>& wordFound;

  // A greedy run from `seed`; then, while some chosen words save nothing in the fewest-bytes
  // split, a run from the words that do, which chooses again for the freed slots.
  std::vector<TDictWord> From(const std::vector<TDictWord>& seed) const {
    std::vector<TDictWord> words = TOptimiser(shared).Run(slots, seed, wordFound);
    for (int round = 0; round < kRefillRounds; ++round) {
      const size_t chosen = words.size();
      DropWordsThatSaveNothing(shared.text, words, shared.codeBytes);
      if (words.size() == chosen) break;
      words = TOptimiser(shared).Run(slots, words, wordFound);
    }
    DropWordsThatSaveNothing(shared.text, words, shared.codeBytes);
    return words;
  }
};

}  // namespace

std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view source, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound) {
  const int32_t shortest = std::max(threshold, 2);
  const int32_t longest = std::min(maxWordLen, kLongestCounted);
  if (slots <= 0 || longest < shortest || source.empty() || source.size() > TSuffixIndex::kLongest)
    return {};
  std::u16string blanked(source);
  BlankLoneSurrogates(blanked);
  const std::u16string_view text = blanked;
  const int32_t codeBytes = threshold - 1;
  const TDictionaryText measured{std::u16string(text), 0};

  // The word search's own dictionary is one of the answers, so the result never saves less;
  // words beyond the counted length are left out of it, as no run can take them.
  const TSuffixIndex index(text);
  std::vector<TDictWord> chunks = SearchWordsToEnd(index, maxWordLen, threshold);
  std::erase_if(chunks, [&](const TDictWord& word) {
    return word.Str.size() > static_cast<size_t>(longest);
  });
  OrderByWeight(chunks);
  std::vector<TDictWord> searched(
      chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(
                                           std::min(chunks.size(), static_cast<size_t>(slots))));
  DropWordsThatSaveNothing(text, searched, codeBytes);

  const std::vector<TRepeatGroup> groups = RepeatGroups(index, shortest, longest);
  TGroupPlaces places(index, groups);
  const TOptimiserText shared{text, index, groups, places, codeBytes};
  int32_t found = 0;
  const std::function<void()> heard = [&] {
    if (wordFound) wordFound(++found);
  };
  const TBuild build{shared, slots, heard};
  // Frequent short words can break up long repeated phrases that would have saved more. So
  // two runs: one from nothing, one going on from the word search's best chunks (which follow
  // the phrases); the one that saves most wins.
  std::vector<TDictWord> best = std::move(searched);
  int64_t bestSaved = MeasureDictionary(measured, best, slots, codeBytes).Saved();
  for (const std::vector<TDictWord>& seed : {std::vector<TDictWord>{}, chunks}) {
    std::vector<TDictWord> words = build.From(seed);
    const int64_t saved = MeasureDictionary(measured, words, slots, codeBytes).Saved();
    if (saved > bestSaved) {
      bestSaved = saved;
      best = std::move(words);
    }
  }
  return best;
}

}  // namespace trelvan
