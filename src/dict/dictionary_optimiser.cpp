#include "dict/dictionary_optimiser.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

#include "dict/dictionary_text.h"

namespace trelvan {

TOptimiser::TOptimiser(const TOptimiserText& shared)
    : shared_(shared), cost_(shared.text.size()), cut_(shared.text.size() + 1, 1) {
  for (size_t i = 0; i < cost_.size(); ++i) cost_[i] = IsWordSeparator(shared.text[i]) ? 0 : 1;
  // Each group's places overlapping ones included, at a byte per character: a bound.
  std::vector<THeapEntry> bounds;
  for (size_t index = 0; index < shared.groups.size(); ++index) {
    const TRepeatGroup& group = shared.groups[index];
    const int64_t gain = int64_t{group.Count()} * (group.length - shared.codeBytes) - group.length;
    if (gain > 0) bounds.push_back({gain, group.first, index});
  }
  heap_ = std::priority_queue<THeapEntry>(std::less<THeapEntry>(), std::move(bounds));
}

std::vector<TDictWord> TOptimiser::Run(int32_t slots, const std::vector<TDictWord>& seed,
                                       const std::function<bool()>& took) {
  std::vector<TDictWord> words;
  for (const TDictWord& word : seed) {
    if (static_cast<int32_t>(words.size()) >= slots) break;
    const TPlaces places = Places(shared_.index.Places(word.Str), word.Str.size());
    if (places.saved <= static_cast<int64_t>(word.Str.size())) continue;
    if (!Take(word.Str, places, words, took)) return words;
  }
  while (static_cast<int32_t>(words.size()) < slots) {
    std::u16string_view word;
    TPlaces places;
    if (!Choose(word, places)) break;
    if (!Take(word, places, words, took)) break;
  }
  return words;
}

// The places where pieces start and end with the word and cost more than its code, none
// overlapping the one taken before it (places that can overlap come in text order).
TOptimiser::TPlaces TOptimiser::Places(std::span<const int32_t> all, size_t length) const {
  TPlaces places;
  const auto span = static_cast<int64_t>(length);
  int64_t last = -span;
  for (const int32_t place : all) {
    const auto at = static_cast<size_t>(place);
    if (std::abs(place - last) < span || !cut_[at] || !cut_[at + length]) continue;
    const auto begin = cost_.begin() + static_cast<std::ptrdiff_t>(at);
    const int64_t saved =
        std::accumulate(begin, begin + static_cast<std::ptrdiff_t>(length), int64_t{0}) -
        shared_.codeBytes;
    if (saved <= 0) continue;
    places.at.push_back(place);
    places.saved += saved;
    last = place;
  }
  return places;
}

// Takes the group that saves most. Gains only fall as pieces grow, so a gain counted in an
// earlier round bounds the present one: a group whose gain counted now still ranks above every
// other bound is the best one.
bool TOptimiser::Choose(std::u16string_view& word, TPlaces& places) {
  while (!heap_.empty()) {
    const THeapEntry entry = heap_.top();
    heap_.pop();
    word = Word(shared_.groups[entry.group]);
    places = Places(shared_.places.Of(entry.group), word.size());
    const int64_t exact = places.saved - static_cast<int64_t>(word.size());
    if (exact <= 0) continue;
    const THeapEntry exactEntry{exact, entry.first, entry.group};
    if (heap_.empty() || !(exactEntry < heap_.top())) return true;
    heap_.push(exactEntry);
  }
  return false;
}

bool TOptimiser::Take(std::u16string_view word, const TPlaces& places,
                      std::vector<TDictWord>& words, const std::function<bool()>& took) {
  words.push_back({std::u16string(word), static_cast<int32_t>(places.at.size())});
  for (const int32_t place : places.at) {
    const auto at = static_cast<size_t>(place);
    std::fill_n(cost_.begin() + static_cast<std::ptrdiff_t>(at), word.size(), 0);
    std::fill_n(cut_.begin() + static_cast<std::ptrdiff_t>(at) + 1, word.size() - 1, 0);
    cost_[at] = shared_.codeBytes;
  }
  return !took || took();
}

}  // namespace trelvan
