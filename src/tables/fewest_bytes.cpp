#include "tables/fewest_bytes.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "tables/encode_walk.h"
#include "tables/table_index.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

using TTextEntry = TTableIndex::TTextEntry;

constexpr uint64_t kUnreached = std::numeric_limits<uint64_t>::max();
constexpr uint32_t kNoChoice = std::numeric_limits<uint32_t>::max();
// Phases are kept per position; a unit size beyond this with unaligned steps is not worth it.
constexpr size_t kMaxPhases = 64;

/// The shortest path over the positions of a text, solved from the end to the start: the cost
/// of a position is the fewest bytes from there to the end, and its choice the longest entry
/// on such a path, which the forward walk then follows. Costs are needed only as far ahead as
/// the longest entry reaches, so they live in a ring; the choices are kept for every character
/// position (written before the walk reads them).
///
/// Padding makes the bytes already written matter modulo the unit size (their phase): it is
/// tracked when some step can leave the output unaligned, which only a line-break code of odd
/// size or a run of code escapes at the very end can do.
class TShortestSplit final {
 public:
  TShortestSplit(const TTableIndex& index, std::u16string_view text, size_t unit,
                 bool lineEndsAreBreaks)
      : index_(index),
        units_(text.data()),
        count_(text.size()),
        unit_(unit),
        lineEndsAreBreaks_(lineEndsAreBreaks),
        breakLength_(index.DefaultBreakCode().size()) {}

  /// Solves every position. False when the text is beyond what the costs can count or hold.
  bool Solve() {
    phases_ = PhasesNeeded();
    if (phases_ > kMaxPhases) return false;
    // A dropped unit must outweigh the bytes of any whole split.
    const uint64_t perUnit = index_.LongestCharCode() + breakLength_ + unit_;
    const uint64_t limit = std::numeric_limits<uint64_t>::max() / 4;
    if (count_ + 1 >= limit / perUnit / (count_ + 1)) return false;
    dropped_ = perUnit * (count_ + 1);
    // Steps reach at most the longest text ahead, a line end two units, a run's end five.
    const size_t ringSize = std::bit_ceil(std::max<size_t>(index_.LongestText(), 5) + 1);
    ringMask_ = ringSize - 1;
    try {
      ring_.assign(ringSize * phases_, 0);
      choices_.reset(new uint32_t[count_ * phases_]);
      run_.after.assign(phases_, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (size_t phase = 0; phase < phases_; ++phase) Cost(count_, phase) = PaddingOf(phase, unit_);

    if (phases_ == 1)
      SolveAll<false>();
    else
      SolveAll<true>();
    return true;
  }

  /// The entry to take at `i` after `written` bytes; nil to drop the unit.
  const TTextEntry* Choose(size_t i, size_t written, int32_t& length) const {
    const uint32_t choice = choices_[i * phases_ + written % phases_];
    if (choice == kNoChoice) return nullptr;
    const TTextEntry& entry = index_.TextEntry(choice);
    length = static_cast<int32_t>(entry.textLength);
    return &entry;
  }

 private:
  /// A run of code escapes, taken whole up to the line end or character behind it.
  struct TRun {
    size_t end = 0;               ///< the first position after the escapes
    size_t raw = 0;               ///< escapes from the current position to the end
    bool atTextEnd = false;       ///< nothing follows: the final padding aligns the run
    bool beforeLineEnd = false;   ///< a line end follows and is taken with the run
    std::vector<uint64_t> after;  ///< by phase: the cost behind the run and its line end
  };

  template <bool kPhased>
  void SolveAll() {
    // Escapes start at least three units apart, so one run at a time is open.
    size_t lastEscape = 0;
    for (size_t i = count_; i-- > 0;) {
      char byte = 0;
      if (IsSpecialUnit(units_[i])) {
        if (CodeEscapeAt(units_, i, count_, byte)) {
          if (lastEscape == i + 3)
            ++run_.raw;
          else
            StartRun(i);
          lastEscape = i;
          SolveEscapeRun(i);
          continue;
        }
        if (IsLineEnd(i)) {
          SolveStep(i, breakLength_, breakLength_, i + LineEndLength(units_, i, count_));
          continue;
        }
      }
      if constexpr (kPhased)
        SolveCharacterInPhases(i);
      else
        SolveCharacter(i);
    }
  }

  size_t PhasesNeeded() const {
    if (unit_ == 1) return 1;
    char byte = 0;
    const bool unalignedBreak = lineEndsAreBreaks_ && breakLength_ % unit_ != 0;
    const bool escapeAtEnd = count_ >= 3 && CodeEscapeAt(units_, count_ - 3, count_, byte);
    return unalignedBreak || escapeAtEnd ? unit_ : 1;
  }

  bool IsLineEnd(size_t i) const {
    return lineEndsAreBreaks_ && IsSpecialUnit(units_[i]) && units_[i] != u'/';
  }

  uint64_t Padded(uint64_t length) const {
    return unit_ == 1 ? length : length + PaddingOf(length, unit_);
  }
  uint64_t& Cost(size_t i, size_t phase) { return ring_[(i & ringMask_) * phases_ + phase]; }
  uint64_t& Cost(size_t i) { return ring_[i & ringMask_]; }

  /// A step with no choice: `cost` to reach `next`, of which `bytes` are written.
  void SolveStep(size_t i, uint64_t cost, uint64_t bytes, size_t next) {
    for (size_t phase = 0; phase < phases_; ++phase)
      Cost(i, phase) = cost + Cost(next, (phase + bytes) % phases_);
  }

  /// `i` holds the last escape of a run: what lies behind the run is fixed here, while its
  /// cost is still in the ring.
  void StartRun(size_t i) {
    TRun& run = run_;
    run.end = i + 3;
    run.raw = 1;
    run.atTextEnd = run.end == count_;
    run.beforeLineEnd = !run.atTextEnd && IsLineEnd(run.end);
    size_t next = run.end;
    if (run.beforeLineEnd) next += LineEndLength(units_, run.end, count_);
    for (size_t phase = 0; phase < phases_; ++phase) run.after[phase] = Cost(next, phase);
  }

  void SolveEscapeRun(size_t i) {
    const TRun& run = run_;
    uint64_t bytes = run.raw;
    if (!run.atTextEnd) bytes += PaddingOf(run.raw, unit_);
    if (run.beforeLineEnd && !BreakSpelled()) bytes += breakLength_;
    for (size_t phase = 0; phase < phases_; ++phase)
      Cost(i, phase) = bytes + run.after[(phase + bytes) % phases_];
  }

  /// Whether the run's escapes from the current position on end with a line-break code.
  bool BreakSpelled() {
    const TRun& run = run_;
    const size_t tail = std::min(run.raw, index_.LongestBreakCode());
    tail_.clear();
    for (size_t at = run.end - 3 * tail; at < run.end; at += 3) {
      char byte = 0;
      CodeEscapeAt(units_, at, count_, byte);
      tail_ += byte;
    }
    return index_.EndsWithBreakCode(tail_);
  }

  /// Of the items with the text of `id` (the first one, which the trie finds), the one whose
  /// code takes the fewest bytes, the first of equals; `bytes` gets them.
  uint32_t CheapestOfText(uint32_t id, const TTextEntry& entry, uint64_t& bytes) const {
    bytes = Padded(entry.codeLength);
    for (uint32_t other = entry.nextSameText; other != TTableIndex::kNoEntry;) {
      const TTextEntry& same = index_.TextEntry(other);
      const uint64_t sameBytes = Padded(same.codeLength);
      if (sameBytes < bytes) {
        bytes = sameBytes;
        id = other;
      }
      other = same.nextSameText;
    }
    return id;
  }

  void SolveCharacter(size_t i) {
    uint64_t fewest = kUnreached;
    uint32_t chosen = kNoChoice;
    index_.ForEachText(units_ + i, count_ - i, [&](uint32_t id, const TTextEntry& entry) {
      uint64_t bytes = 0;
      const uint32_t cheapest = CheapestOfText(id, entry, bytes);
      const uint64_t cost = bytes + Cost(i + entry.textLength);
      // Shortest entries come first: "<=" keeps the longest of equals.
      if (cost <= fewest) {
        fewest = cost;
        chosen = cheapest;
      }
    });
    if (chosen == kNoChoice) fewest = dropped_ + Cost(i + 1);
    Cost(i) = fewest;
    choices_[i] = chosen;
  }

  void SolveCharacterInPhases(size_t i) {
    uint64_t fewest[kMaxPhases];
    uint32_t* chosen = &choices_[i * phases_];
    std::fill_n(fewest, phases_, kUnreached);
    std::fill_n(chosen, phases_, kNoChoice);
    index_.ForEachText(units_ + i, count_ - i, [&](uint32_t id, const TTextEntry& entry) {
      // Padded codes keep the phase, so the cheapest code of a text is the same in every one.
      uint64_t bytes = 0;
      const uint32_t cheapest = CheapestOfText(id, entry, bytes);
      for (size_t phase = 0; phase < phases_; ++phase) {
        const uint64_t cost = bytes + Cost(i + entry.textLength, (phase + bytes) % phases_);
        if (cost <= fewest[phase]) {
          fewest[phase] = cost;
          chosen[phase] = cheapest;
        }
      }
    });
    for (size_t phase = 0; phase < phases_; ++phase) {
      if (chosen[phase] == kNoChoice) fewest[phase] = dropped_ + Cost(i + 1, phase);
      Cost(i, phase) = fewest[phase];
    }
  }

  const TTableIndex& index_;
  const char16_t* units_;
  size_t count_;
  size_t unit_;
  bool lineEndsAreBreaks_;
  size_t breakLength_;
  size_t phases_ = 1;
  uint64_t dropped_ = 0;
  size_t ringMask_ = 0;
  std::vector<uint64_t> ring_;           ///< by position modulo the ring size, and phase
  std::unique_ptr<uint32_t[]> choices_;  ///< by position and phase: the entry to take
  TRun run_;
  std::string tail_;
};

}  // namespace

void EncodeFewestBytesTo(std::string& out, const TTable& table, std::u16string_view text,
                         int32_t charSize, bool lineBreakFlag, std::vector<size_t>* dropped) {
  const TTableIndex& index = table.tbIndex.Get(table);
  const size_t unit = UnitSizeOf(charSize);
  const bool lineEndsAreBreaks = lineBreakFlag && index.HasBreaks();
  TShortestSplit split(index, text, unit, lineEndsAreBreaks);
  if (!split.Solve()) {
    EncodeTextTo(out, table, text, charSize, lineBreakFlag, emLongestMatch, dropped);
    return;
  }
  EncodeWalk(out, index, text, unit, lineEndsAreBreaks, false,
             [&split, dropped](size_t i, size_t written, int32_t& length) {
               const auto* entry = split.Choose(i, written, length);
               if (!entry && dropped) dropped->push_back(i);
               return entry;
             });
}

}  // namespace trelvan
