#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <string_view>
#include <vector>

#include "dict/repeat_groups.h"
#include "dict/suffix_index.h"
#include "dict/word_search.h"

namespace trelvan {

/// What every run of the optimiser over one text shares.
struct TOptimiserText {
  std::u16string_view text;
  const TSuffixIndex& index;
  const std::vector<TRepeatGroup>& groups;
  TGroupPlaces& places;
  int32_t codeBytes = 1;
};

/// One greedy run over the text split into pieces: characters at a byte each and the places of
/// the words taken so far at `codeBytes` each. A word saves, at each place where pieces start and
/// end with it, what those pieces cost less its code; so a longer word can still take over
/// places of shorter ones taken before it. The run substitutes the words it starts from, then
/// takes the counted group that saves most once its own characters are paid for, and goes on
/// until the slots are full or no group saves anything.
class TOptimiser final {
 public:
  explicit TOptimiser(const TOptimiserText& shared);

  /// The words of `seed` that still save something once substituted (in its order, the first
  /// `slots` at most), then the chosen ones. Each word's Count is the places it replaced.
  /// `took` is called after each word taken (may be empty); false ends the run there.
  std::vector<TDictWord> Run(int32_t slots, const std::vector<TDictWord>& seed,
                             const std::function<bool()>& took);

 private:
  struct THeapEntry {
    int64_t gain = 0;
    int32_t first = 0;
    size_t group = 0;
    // Ties go to the group found first, so equal groups are cut the way the text runs.
    bool operator<(const THeapEntry& other) const {
      if (gain != other.gain) return gain < other.gain;
      return first > other.first;
    }
  };

  /// Where a word would go, and what it would save there before its own characters are paid.
  struct TPlaces {
    std::vector<int32_t> at;
    int64_t saved = 0;
  };

  std::u16string_view Word(const TRepeatGroup& group) const {
    return shared_.text.substr(static_cast<size_t>(group.first), static_cast<size_t>(group.length));
  }
  TPlaces Places(std::span<const int32_t> all, size_t length) const;
  bool Choose(std::u16string_view& word, TPlaces& places);
  /// Substitutes the word at its places; what `took` answers.
  bool Take(std::u16string_view word, const TPlaces& places, std::vector<TDictWord>& words,
            const std::function<bool()>& took);

  const TOptimiserText& shared_;
  std::vector<int32_t> cost_;  ///< of the piece that starts at each unit; 0 inside a piece
  std::vector<uint8_t> cut_;   ///< 1 where a piece starts or the text ends
  std::priority_queue<THeapEntry> heap_;
};

}  // namespace trelvan
