#include "dict/dictionary_optimiser.h"

#include <algorithm>
#include <string>

#include "dict/dictionary_text.h"

namespace trelvan {

TOptimiser::TOptimiser(const TOptimiserText& shared)
    : shared_(shared), table_(shared.repeats.table), free_(shared.text.size()) {
  for (size_t i = 0; i < free_.size(); ++i) free_[i] = IsWordSeparator(shared.text[i]) ? 0 : 1;
  const std::vector<TCandidate>& slots = table_.Slots();
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    if (slots[slot].length == 0) continue;
    const int64_t gain = Gain(slots[slot].count, slots[slot].length);
    if (gain > 0) heap_.push(Entry(gain, slot, -1));
  }
}

std::vector<TDictWord> TOptimiser::Run(int32_t slots, const std::vector<TDictWord>& seed,
                                       const std::function<void()>& wordFound) {
  std::vector<TDictWord> words;
  for (const TDictWord& word : seed) {
    if (static_cast<int32_t>(words.size()) >= slots) break;
    const std::vector<int32_t> places = Places(word.Str);
    if (Gain(static_cast<int64_t>(places.size()), static_cast<int64_t>(word.Str.size())) <= 0)
      continue;
    Take(word.Str, places, words, wordFound);
  }
  while (static_cast<int32_t>(words.size()) < slots) {
    std::vector<int32_t> places;
    size_t chosen = 0;
    if (!Choose(chosen, places)) break;
    Take(Word(table_.Slots()[chosen]), places, words, wordFound);
  }
  return words;
}

void TOptimiser::Take(std::u16string_view word, const std::vector<int32_t>& places,
                      std::vector<TDictWord>& words, const std::function<void()>& wordFound) {
  words.push_back({std::u16string(word), static_cast<int32_t>(places.size())});
  for (const int32_t place : places) Substitute(static_cast<size_t>(place), word.size());
  ++round_;
  if (wordFound) wordFound();
}

// The free, non-overlapping places of the word, left to right.
std::vector<int32_t> TOptimiser::Places(std::u16string_view word) const {
  std::vector<int32_t> places;
  size_t from = 0;
  for (const int32_t place : shared_.index.Places(word)) {
    const auto at = static_cast<size_t>(place);
    if (at < from) continue;
    const auto begin = free_.begin() + static_cast<std::ptrdiff_t>(at);
    if (std::find(begin, begin + static_cast<std::ptrdiff_t>(word.size()), 0) !=
        begin + static_cast<std::ptrdiff_t>(word.size()))
      continue;
    places.push_back(place);
    from = at + word.size();
  }
  return places;
}

// Takes the candidate that saves most. Counts are upper bounds: a candidate whose exact gain
// still ranks above every other bound is the best one.
bool TOptimiser::Choose(size_t& chosen, std::vector<int32_t>& places) {
  while (!heap_.empty()) {
    const THeapEntry entry = heap_.top();
    heap_.pop();
    const TCandidate& candidate = table_.Slots()[entry.slot];
    const int64_t bound = Gain(candidate.count, candidate.length);
    if (entry.exactIn != round_ && entry.gain != bound) {
      if (bound > 0) heap_.push(Entry(bound, entry.slot, -1));
      continue;
    }
    places = Places(Word(candidate));
    const int64_t exact = Gain(static_cast<int64_t>(places.size()), candidate.length);
    if (exact <= 0) continue;
    const THeapEntry exactEntry = Entry(exact, entry.slot, round_);
    if (heap_.empty() || !(exactEntry < heap_.top())) {
      chosen = entry.slot;
      return true;
    }
    heap_.push(exactEntry);
  }
  return false;
}

// Takes the place out of every counted group that covered it, then marks it used.
void TOptimiser::Substitute(size_t place, size_t length) {
  const std::vector<uint8_t>& reach = shared_.repeats.reach;
  const auto longest = static_cast<size_t>(shared_.longest);
  const size_t from = place >= longest - 1 ? place - (longest - 1) : 0;
  for (size_t start = from; start < place + length; ++start) {
    for (size_t size = 1; size <= reach[start]; ++size) {
      if (!free_[start + size - 1]) break;
      if (start + size <= place || size < static_cast<size_t>(shared_.shortest)) continue;
      TCandidate* candidate =
          table_.Find(shared_.hashes.Of(start, size), static_cast<int32_t>(size));
      if (candidate) --candidate->count;
    }
  }
  std::fill_n(free_.begin() + static_cast<std::ptrdiff_t>(place), length, 0);
}

}  // namespace trelvan
