#include "dict/optimal_dictionary.h"

#include <algorithm>
#include <queue>
#include <string>

#include "dict/dictionary_text.h"
#include "dict/encoded_size.h"
#include "dict/find_units.h"

namespace trelvan {
namespace {

// Longer words are rare enough in game text that counting them costs more than they bring.
constexpr int32_t kLongestCounted = 64;

/// Polynomial hashes modulo 2^61 - 1 over every prefix, so any substring hashes in O(1).
class TSubstringHashes final {
 public:
  explicit TSubstringHashes(std::u16string_view text)
      : prefix_(text.size() + 1, 0), power_(text.size() + 1, 1) {
    for (size_t i = 0; i < text.size(); ++i) {
      prefix_[i + 1] = Add(Multiply(prefix_[i], kBase), uint64_t{text[i]} + 1);
      power_[i + 1] = Multiply(power_[i], kBase);
    }
  }
  uint64_t Of(size_t start, size_t length) const {
    return Add(prefix_[start + length], kModulus - Multiply(prefix_[start], power_[length]));
  }

 private:
  static constexpr uint64_t kModulus = (uint64_t{1} << 61) - 1;
  static constexpr uint64_t kBase = 0x1F3D5B79A2C4E68BULL % kModulus;
  static uint64_t Multiply(uint64_t a, uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    const uint64_t folded =
        static_cast<uint64_t>(product & kModulus) + static_cast<uint64_t>(product >> 61);
    return folded >= kModulus ? folded - kModulus : folded;
  }
  static uint64_t Add(uint64_t a, uint64_t b) {
    const uint64_t sum = a + b;
    return sum >= kModulus ? sum - kModulus : sum;
  }
  std::vector<uint64_t> prefix_;
  std::vector<uint64_t> power_;
};

/// A letter group by its hash and length.
struct TCandidate {
  uint64_t hash = 0;
  int32_t length = 0;  ///< 0 marks a free slot of the table
  int32_t first = 0;   ///< where it first occurs; the text itself never changes
  int32_t count = 0;   ///< occurrences still free, overlapping ones included: an upper bound
};

/// An open-addressing table of letter groups; flat, so a copy for another run is one block.
class TCandidateTable final {
 public:
  TCandidateTable() : slots_(1024) {}

  TCandidate& Insert(uint64_t hash, int32_t length, int32_t first) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const size_t slot = SlotOf(hash, length);
    TCandidate& candidate = slots_[slot];
    if (candidate.length == 0) {
      candidate = {hash, length, first, 0};
      ++used_;
    }
    return candidate;
  }

  TCandidate* Find(uint64_t hash, int32_t length) {
    TCandidate& candidate = slots_[SlotOf(hash, length)];
    return candidate.length == 0 ? nullptr : &candidate;
  }

  std::vector<TCandidate>& Slots() { return slots_; }
  const std::vector<TCandidate>& Slots() const { return slots_; }

 private:
  // The slot that holds the group or the free slot where it would go.
  size_t SlotOf(uint64_t hash, int32_t length) const {
    const size_t mask = slots_.size() - 1;
    uint64_t mixed =
        (hash + static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15ULL) * 0xFF51AFD7ED558CCDULL;
    size_t slot = static_cast<size_t>(mixed >> 17) & mask;
    while (slots_[slot].length != 0 && (slots_[slot].hash != hash || slots_[slot].length != length))
      slot = (slot + 1) & mask;
    return slot;
  }

  void Grow() {
    std::vector<TCandidate> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (const TCandidate& candidate : old)
      if (candidate.length != 0)
        Insert(candidate.hash, candidate.length, candidate.first).count = candidate.count;
  }

  std::vector<TCandidate> slots_;
  size_t used_ = 0;
};

/// The repeated letter groups of a text, counted once for every run.
struct TRepeats {
  TCandidateTable table;       ///< groups of the wanted lengths that occur at least twice
  std::vector<uint8_t> reach;  ///< the longest repeated group at each start
};

// Counts the letter groups by length; a group is counted only where the group one shorter at
// its start repeats, since no group repeats more often than its prefix.
TRepeats CountRepeats(std::u16string_view text, const TSubstringHashes& hashes, int32_t shortest,
                      int32_t longest) {
  TRepeats repeats;
  repeats.reach.assign(text.size(), 0);
  std::vector<int32_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsWordSeparator(text[i]) && !SplitsSurrogatePair(text, i))
      starts.push_back(static_cast<int32_t>(i));
  std::vector<int32_t> extended;
  std::vector<uint64_t> extendedHashes;
  for (int32_t length = 1; length <= longest && !starts.empty(); ++length) {
    // Grown as needed: a text holds far fewer different groups than places.
    TCandidateTable counts;
    extended.clear();
    extendedHashes.clear();
    for (const int32_t start : starts) {
      const size_t last = static_cast<size_t>(start) + static_cast<size_t>(length) - 1;
      if (last >= text.size() || IsWordSeparator(text[last])) continue;
      const uint64_t hash = hashes.Of(static_cast<size_t>(start), static_cast<size_t>(length));
      ++counts.Insert(hash, length, start).count;
      extended.push_back(start);
      extendedHashes.push_back(hash);
    }
    starts.clear();
    for (size_t i = 0; i < extended.size(); ++i) {
      if (counts.Find(extendedHashes[i], length)->count < 2) continue;
      starts.push_back(extended[i]);
      repeats.reach[static_cast<size_t>(extended[i])] = static_cast<uint8_t>(length);
    }
    if (length < shortest) continue;
    // A group that ends inside a pair still grows into the next length, but is no word.
    for (const TCandidate& candidate : counts.Slots())
      if (candidate.length != 0 && candidate.count >= 2 &&
          !SplitsSurrogatePair(text, static_cast<size_t>(candidate.first + length)))
        repeats.table.Insert(candidate.hash, length, candidate.first).count = candidate.count;
  }
  return repeats;
}

struct THeapEntry {
  int64_t gain = 0;
  int32_t first = 0;
  size_t slot = 0;       ///< of the candidate in the run's table
  int64_t exactIn = -1;  ///< the round the gain was counted exactly in; -1 for an estimate
  // Ties go to the group found first, so equal groups are cut the way the text runs.
  bool operator<(const THeapEntry& other) const {
    if (gain != other.gain) return gain < other.gain;
    return first > other.first;
  }
};

class TOptimiser final {
 public:
  TOptimiser(std::u16string_view text, const TSubstringHashes& hashes, const TRepeats& repeats,
             int32_t shortest, int32_t codeBytes)
      : text_(text),
        hashes_(hashes),
        reach_(repeats.reach),
        table_(repeats.table),
        free_(text.size()),
        shortest_(shortest),
        codeBytes_(codeBytes) {
    for (size_t i = 0; i < text.size(); ++i) free_[i] = IsWordSeparator(text[i]) ? 0 : 1;
    const std::vector<TCandidate>& slots = table_.Slots();
    for (size_t slot = 0; slot < slots.size(); ++slot) {
      if (slots[slot].length == 0) continue;
      const int64_t gain = Gain(slots[slot].count, slots[slot].length);
      if (gain > 0) heap_.push(Entry(gain, slot, -1));
    }
  }

  /// Substitutes the first `slots` words of `seed` (those with a free place left), then fills
  /// the slots left by choosing.
  std::vector<TDictWord> Run(int32_t slots, const std::vector<TDictWord>& seed,
                             const std::function<void()>& wordFound) {
    std::vector<TDictWord> words;
    const size_t seeded = std::min(seed.size(), static_cast<size_t>(slots));
    for (size_t i = 0; i < seeded; ++i) {
      const TDictWord& word = seed[i];
      const std::vector<int32_t> places = Places(word.Str, 0);
      if (places.empty()) continue;
      Take(word.Str, places, words, wordFound);
    }
    while (static_cast<int32_t>(words.size()) < slots) {
      std::vector<int32_t> places;
      size_t chosen = 0;
      if (!Choose(chosen, places)) break;
      const TCandidate& candidate = table_.Slots()[chosen];
      Take(
          text_.substr(static_cast<size_t>(candidate.first), static_cast<size_t>(candidate.length)),
          places, words, wordFound);
    }
    return words;
  }

 private:
  THeapEntry Entry(int64_t gain, size_t slot, int64_t exactIn) const {
    return {gain, table_.Slots()[slot].first, slot, exactIn};
  }

  int64_t Gain(int64_t count, int32_t length) const {
    return count * (length - codeBytes_) - length;
  }

  void Take(std::u16string_view word, const std::vector<int32_t>& places,
            std::vector<TDictWord>& words, const std::function<void()>& wordFound) {
    words.push_back({std::u16string(word), static_cast<int32_t>(places.size())});
    for (const int32_t place : places) Substitute(static_cast<size_t>(place), word.size());
    ++round_;
    if (wordFound) wordFound();
  }

  // The free, non-overlapping places of the word, left to right; none lies before `from`.
  std::vector<int32_t> Places(std::u16string_view word, size_t from) const {
    std::vector<int32_t> places;
    const size_t length = word.size();
    if (length == 0) return places;
    size_t at = from;
    while ((at = FindUnits(text_, word, at)) != std::u16string_view::npos) {
      const auto begin = free_.begin() + static_cast<std::ptrdiff_t>(at);
      if (std::find(begin, begin + static_cast<std::ptrdiff_t>(length), 0) !=
          begin + static_cast<std::ptrdiff_t>(length)) {
        ++at;
        continue;
      }
      places.push_back(static_cast<int32_t>(at));
      at += length;
    }
    return places;
  }

  // Takes the candidate that saves most. Counts are upper bounds: a candidate whose exact gain
  // still ranks above every other bound is the best one.
  bool Choose(size_t& chosen, std::vector<int32_t>& places) {
    while (!heap_.empty()) {
      const THeapEntry entry = heap_.top();
      heap_.pop();
      const TCandidate& candidate = table_.Slots()[entry.slot];
      const int64_t bound = Gain(candidate.count, candidate.length);
      if (entry.exactIn != round_ && entry.gain != bound) {
        if (bound > 0) heap_.push(Entry(bound, entry.slot, -1));
        continue;
      }
      places = Places(
          text_.substr(static_cast<size_t>(candidate.first), static_cast<size_t>(candidate.length)),
          static_cast<size_t>(candidate.first));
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
  void Substitute(size_t place, size_t length) {
    const size_t from = place >= kLongestCounted - 1 ? place - (kLongestCounted - 1) : 0;
    for (size_t start = from; start < place + length; ++start) {
      for (size_t size = 1; size <= reach_[start]; ++size) {
        if (!free_[start + size - 1]) break;
        if (start + size <= place || size < static_cast<size_t>(shortest_)) continue;
        TCandidate* candidate = table_.Find(hashes_.Of(start, size), static_cast<int32_t>(size));
        if (candidate) --candidate->count;
      }
    }
    std::fill_n(free_.begin() + static_cast<std::ptrdiff_t>(place), length, 0);
  }

  std::u16string_view text_;
  const TSubstringHashes& hashes_;
  const std::vector<uint8_t>& reach_;
  TCandidateTable table_;
  std::vector<uint8_t> free_;
  int32_t shortest_;
  int32_t codeBytes_;
  std::priority_queue<THeapEntry> heap_;
  int64_t round_ = 0;
};

// The word search's words, best first: all of them when the search is cheap enough to run to its
// end, else those of its first steps, never fewer than the slots.
std::vector<TDictWord> SearchedSeed(std::u16string_view text, int32_t maxWordLen, int32_t threshold,
                                    int32_t slots) {
  constexpr size_t kScanBudget = size_t{1} << 27;  // code units scanned by all steps together
  const size_t steps =
      std::max(static_cast<size_t>(slots), kScanBudget / std::max<size_t>(text.size(), 1));
  TWordSearch search(std::u16string(text), maxWordLen, threshold);
  std::vector<TDictWord> words;
  while (words.size() < steps) {
    TDictWord word = search.Next();
    if (word.Count < 1) break;
    words.push_back(std::move(word));
  }
  OrderByWeight(words);
  return words;
}

}  // namespace

std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view source, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound) {
  const int32_t shortest = std::max(threshold, 2);
  const int32_t longest = std::min(maxWordLen, kLongestCounted);
  if (slots <= 0 || longest < shortest || source.empty()) return {};
  std::u16string blanked(source);
  BlankLoneSurrogates(blanked);
  const std::u16string_view text = blanked;
  // Frequent short words can break up long repeated phrases that would have saved more. So two
  // runs: one from nothing, one going on from the word search's best chunks (which follow the
  // phrases); the one that saves most wins.
  const int32_t codeBytes = threshold - 1;
  const TSubstringHashes hashes(text);
  const TRepeats repeats = CountRepeats(text, hashes, shortest, longest);
  // The seed words obey the same bound as the counted ones: the optimiser counts places of
  // words up to `longest` characters only.
  const std::vector<TDictWord> chunks = SearchedSeed(text, longest, threshold, slots);
  const std::vector<TDictWord> none;
  const std::vector<TDictWord>* seeds[] = {&none, &chunks};

  const TDictionaryText measured{std::u16string(text), 0};
  std::vector<TDictWord> best;
  int64_t bestSaved = INT64_MIN;
  int32_t found = 0;
  for (const std::vector<TDictWord>* seed : seeds) {
    std::vector<TDictWord> words =
        TOptimiser(text, hashes, repeats, shortest, codeBytes).Run(slots, *seed, [&] {
          if (wordFound) wordFound(++found);
        });
    const int64_t saved = MeasureDictionary(measured, words, slots, codeBytes).Saved();
    if (saved > bestSaved) {
      bestSaved = saved;
      best = std::move(words);
    }
  }
  return best;
}

}  // namespace trelvan
