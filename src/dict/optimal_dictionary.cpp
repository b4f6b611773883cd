#include "dict/optimal_dictionary.h"

#include <algorithm>
#include <queue>
#include <string>
#include <unordered_map>

#include "dict/dictionary_text.h"
#include "dict/encoded_size.h"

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
    const uint64_t folded = static_cast<uint64_t>(product & kModulus) +
                            static_cast<uint64_t>(product >> 61);
    return folded >= kModulus ? folded - kModulus : folded;
  }
  static uint64_t Add(uint64_t a, uint64_t b) {
    const uint64_t sum = a + b;
    return sum >= kModulus ? sum - kModulus : sum;
  }
  std::vector<uint64_t> prefix_;
  std::vector<uint64_t> power_;
};

struct TCandidate {
  int32_t first = 0;  ///< where it first occurs; the text itself never changes
  int32_t count = 0;  ///< occurrences still free, overlapping ones included: an upper bound
};

/// Which candidate a run prefers.
enum class TPreference : uint8_t {
  Gain,     ///< the most bytes saved
  Longest,  ///< the longest word that saves anything, then the most bytes saved
};

struct THeapEntry {
  int32_t rank = 0;  ///< the length under TPreference::Longest, else 0
  int64_t gain = 0;
  int32_t first = 0;
  int32_t length = 0;
  uint64_t key = 0;
  int64_t exactIn = -1;  ///< the round the gain was counted exactly in; -1 for an estimate
  // Ties go to the group found first, so equal groups are cut the way the text runs.
  bool operator<(const THeapEntry& other) const {
    if (rank != other.rank) return rank < other.rank;
    if (gain != other.gain) return gain < other.gain;
    return first > other.first;
  }
};

class TOptimiser final {
 public:
  TOptimiser(std::u16string_view text, int32_t shortest, int32_t longest, int32_t codeBytes,
             TPreference preference)
      : preference_(preference),
        text_(text),
        hashes_(text),
        free_(text.size()),
        reach_(text.size(), 0),
        shortest_(shortest),
        longest_(longest),
        codeBytes_(codeBytes),
        counts_(static_cast<size_t>(longest) + 1) {
    for (size_t i = 0; i < text.size(); ++i) free_[i] = !IsWordSeparator(text[i]);
  }

  /// Substitutes the `seed` words first (those with a free place left), then chooses.
  std::vector<TDictWord> Run(int32_t slots, const std::vector<TDictWord>& seed,
                             const std::function<void(int32_t)>& wordFound) {
    CountRepeats();
    std::vector<TDictWord> words;
    for (const TDictWord& word : seed) {
      if (static_cast<int32_t>(words.size()) >= slots) break;
      const std::vector<int32_t> places = Places(word.Str);
      if (places.empty()) continue;
      words.push_back({word.Str, static_cast<int32_t>(places.size())});
      for (const int32_t place : places) Substitute(static_cast<size_t>(place), word.Str.size());
      ++round_;
      if (wordFound) wordFound(static_cast<int32_t>(words.size()));
    }
    while (static_cast<int32_t>(words.size()) < slots) {
      std::vector<int32_t> places;
      THeapEntry chosen;
      if (!Choose(chosen, places)) break;
      const auto length = static_cast<size_t>(chosen.length);
      const TCandidate& candidate = counts_[length].at(chosen.key);
      words.push_back({std::u16string(text_.substr(static_cast<size_t>(candidate.first), length)),
                       static_cast<int32_t>(places.size())});
      for (const int32_t place : places) Substitute(static_cast<size_t>(place), length);
      ++round_;
      if (wordFound) wordFound(static_cast<int32_t>(words.size()));
    }
    return words;
  }

 private:
  THeapEntry Entry(int64_t gain, int32_t first, int32_t length, uint64_t key,
                   int64_t exactIn) const {
    const int32_t rank = preference_ == TPreference::Longest ? length : 0;
    return {rank, gain, first, length, key, exactIn};
  }

  int64_t Gain(int64_t count, int32_t length) const {
    return count * (length - codeBytes_) - length;
  }

  // Counts the free letter groups by length; a group is counted only when the group one shorter
  // at its start repeats, since no group repeats more often than its prefix.
  void CountRepeats() {
    std::vector<int32_t> starts;
    for (size_t i = 0; i < text_.size(); ++i)
      if (free_[i]) starts.push_back(static_cast<int32_t>(i));
    for (int32_t length = 1; length <= longest_ && !starts.empty(); ++length) {
      auto& counts = counts_[static_cast<size_t>(length)];
      std::vector<int32_t> extended;
      for (const int32_t start : starts) {
        const size_t last = static_cast<size_t>(start) + static_cast<size_t>(length) - 1;
        if (last >= text_.size() || !free_[last]) continue;
        auto [it, added] = counts.try_emplace(hashes_.Of(static_cast<size_t>(start),
                                                         static_cast<size_t>(length)),
                                              TCandidate{start, 0});
        ++it->second.count;
        extended.push_back(start);
      }
      starts.clear();
      for (const int32_t start : extended) {
        if (counts.at(hashes_.Of(static_cast<size_t>(start), static_cast<size_t>(length))).count <
            2)
          continue;
        starts.push_back(start);
        reach_[static_cast<size_t>(start)] = static_cast<uint8_t>(length);
      }
      if (length < shortest_) {
        counts.clear();
        continue;
      }
      for (auto it = counts.begin(); it != counts.end();) {
        if (it->second.count < 2) {
          it = counts.erase(it);
          continue;
        }
        const int64_t gain = Gain(it->second.count, length);
        if (gain > 0) heap_.push(Entry(gain, it->second.first, length, it->first, -1));
        ++it;
      }
    }
  }

  // The free, non-overlapping places of the word, left to right.
  std::vector<int32_t> Places(std::u16string_view word) const {
    std::vector<int32_t> places;
    const size_t length = word.size();
    if (length == 0) return places;
    size_t at = 0;
    while ((at = text_.find(word, at)) != std::u16string_view::npos) {
      const auto taken = std::find(free_.begin() + static_cast<std::ptrdiff_t>(at),
                                   free_.begin() + static_cast<std::ptrdiff_t>(at + length), false);
      if (taken != free_.begin() + static_cast<std::ptrdiff_t>(at + length)) {
        ++at;
        continue;
      }
      places.push_back(static_cast<int32_t>(at));
      at += length;
    }
    return places;
  }

  // Takes the candidate that saves most. Counts are upper bounds: a candidate whose exact gain
  // still beats every other bound is the best one.
  bool Choose(THeapEntry& chosen, std::vector<int32_t>& places) {
    while (!heap_.empty()) {
      const THeapEntry entry = heap_.top();
      heap_.pop();
      auto& counts = counts_[static_cast<size_t>(entry.length)];
      const auto found = counts.find(entry.key);
      if (found == counts.end()) continue;
      const TCandidate& candidate = found->second;
      const int64_t bound = Gain(candidate.count, entry.length);
      if (entry.exactIn != round_ && entry.gain != bound) {
        if (bound > 0) heap_.push(Entry(bound, entry.first, entry.length, entry.key, -1));
        continue;
      }
      places = Places(
          text_.substr(static_cast<size_t>(candidate.first), static_cast<size_t>(entry.length)));
      const int64_t exact = Gain(static_cast<int64_t>(places.size()), entry.length);
      if (exact <= 0) continue;
      const THeapEntry exactEntry = Entry(exact, entry.first, entry.length, entry.key, round_);
      if (heap_.empty() || !(exactEntry < heap_.top())) {
        chosen = exactEntry;
        return true;
      }
      heap_.push(exactEntry);
    }
    return false;
  }

  // Takes the place out of every counted group that covered it, then marks it used.
  void Substitute(size_t place, size_t length) {
    const size_t longest = static_cast<size_t>(longest_);
    const size_t from = place >= longest - 1 ? place - (longest - 1) : 0;
    for (size_t start = from; start < place + length; ++start) {
      for (size_t size = 1; size <= reach_[start]; ++size) {
        if (!free_[start + size - 1]) break;
        if (start + size <= place || size < static_cast<size_t>(shortest_)) continue;
        auto& counts = counts_[size];
        const auto it = counts.find(hashes_.Of(start, size));
        if (it != counts.end()) --it->second.count;
      }
    }
    std::fill_n(free_.begin() + static_cast<std::ptrdiff_t>(place), length, false);
  }

  TPreference preference_;
  std::u16string_view text_;
  TSubstringHashes hashes_;
  std::vector<bool> free_;
  std::vector<uint8_t> reach_;  ///< the longest group counted at each start
  int32_t shortest_;
  int32_t longest_;
  int32_t codeBytes_;
  std::vector<std::unordered_map<uint64_t, TCandidate>> counts_;
  std::priority_queue<THeapEntry> heap_;
  int64_t round_ = 0;
};

}  // namespace

std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view text, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound) {
  const int32_t shortest = std::max(threshold, 2);
  const int32_t longest = std::min(maxWordLen, kLongestCounted);
  if (slots <= 0 || longest < shortest || text.empty()) return {};
  // Frequent short words can break up long repeated phrases that would have saved more, and
  // the other way round. So three runs: preferring the most bytes saved, preferring the longest
  // words, and going on from the word search's chunks (which follow the phrases); the one that
  // leaves the smaller text wins.
  const int32_t codeBytes = threshold - 1;
  const TDictionaryText measured{std::u16string(text), 0};
  TWordSearchCallbacks stopAtSlots;
  stopAtSlots.stopAtSlots = [] { return true; };
  std::vector<TDictWord> chunks = SearchWords(std::u16string(text), maxWordLen, threshold, slots,
                                              stopAtSlots);
  OrderByWeight(chunks);
  const struct {
    TPreference preference;
    const std::vector<TDictWord>& seed;
  } runs[] = {{TPreference::Gain, {}}, {TPreference::Longest, {}}, {TPreference::Gain, chunks}};
  std::vector<TDictWord> best;
  int64_t bestSaved = INT64_MIN;
  int32_t found = 0;
  for (const auto& run : runs) {
    std::vector<TDictWord> words =
        TOptimiser(text, shortest, longest, codeBytes, run.preference)
            .Run(slots, run.seed, [&](int32_t) {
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
