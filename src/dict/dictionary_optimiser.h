#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <string_view>
#include <vector>

#include "dict/repeat_count.h"
#include "dict/suffix_index.h"
#include "dict/word_search.h"

namespace trelvan {

/// What every run of the optimiser over one text shares.
struct TOptimiserText {
  std::u16string_view text;
  const TSubstringHashes& hashes;
  const TRepeats& repeats;
  const TSuffixIndex& index;
  int32_t shortest = 2;  ///< the shortest word worth a code
  int32_t longest = 2;   ///< the longest group counted
  int32_t codeBytes = 1;
};

/// One greedy run: it substitutes the words it starts from, then takes the counted group whose
/// codes save most once its own characters are paid for, substitutes it, recounts around the
/// substituted places and goes on until the slots are full or no group saves anything.
class TOptimiser final {
 public:
  explicit TOptimiser(const TOptimiserText& shared);

  /// The words of `seed` that still save something once substituted (in its order, the first
  /// `slots` at most), then the chosen ones. Each word's Count is the places it replaced.
  std::vector<TDictWord> Run(int32_t slots, const std::vector<TDictWord>& seed,
                             const std::function<void()>& wordFound);

 private:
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

  THeapEntry Entry(int64_t gain, size_t slot, int64_t exactIn) const {
    return {gain, table_.Slots()[slot].first, slot, exactIn};
  }
  int64_t Gain(int64_t count, int64_t length) const {
    return count * (length - shared_.codeBytes) - length;
  }
  std::u16string_view Word(const TCandidate& candidate) const {
    return shared_.text.substr(static_cast<size_t>(candidate.first),
                               static_cast<size_t>(candidate.length));
  }
  void Take(std::u16string_view word, const std::vector<int32_t>& places,
            std::vector<TDictWord>& words, const std::function<void()>& wordFound);
  std::vector<int32_t> Places(std::u16string_view word) const;
  bool Choose(size_t& chosen, std::vector<int32_t>& places);
  void Substitute(size_t place, size_t length);

  const TOptimiserText& shared_;
  TCandidateTable table_;
  std::vector<uint8_t> free_;
  std::priority_queue<THeapEntry> heap_;
  int64_t round_ = 0;
};

}  // namespace trelvan
