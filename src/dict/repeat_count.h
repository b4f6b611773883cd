#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace trelvan {

/// Polynomial hashes modulo 2^61 - 1 over every prefix, so any substring hashes in O(1).
class TSubstringHashes final {
 public:
  explicit TSubstringHashes(std::u16string_view text);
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

  TCandidate& Insert(uint64_t hash, int32_t length, int32_t first);
  TCandidate* Find(uint64_t hash, int32_t length) {
    TCandidate& candidate = slots_[SlotOf(hash, length)];
    return candidate.length == 0 ? nullptr : &candidate;
  }
  const TCandidate* Find(uint64_t hash, int32_t length) const {
    const TCandidate& candidate = slots_[SlotOf(hash, length)];
    return candidate.length == 0 ? nullptr : &candidate;
  }
  std::vector<TCandidate>& Slots() { return slots_; }
  const std::vector<TCandidate>& Slots() const { return slots_; }

 private:
  // The slot that holds the group or the free slot where it would go.
  size_t SlotOf(uint64_t hash, int32_t length) const {
    const size_t mask = slots_.size() - 1;
    const uint64_t mixed =
        (hash + static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15ULL) * 0xFF51AFD7ED558CCDULL;
    size_t slot = static_cast<size_t>(mixed >> 17) & mask;
    while (slots_[slot].length != 0 && (slots_[slot].hash != hash || slots_[slot].length != length))
      slot = (slot + 1) & mask;
    return slot;
  }
  void Grow();

  std::vector<TCandidate> slots_;
  size_t used_ = 0;
};

/// The repeated letter groups of a text, counted once for every run.
struct TRepeats {
  TCandidateTable table;       ///< groups of the wanted lengths that occur at least twice
  std::vector<uint8_t> reach;  ///< the longest repeated group at each start
};

/// Counts the groups of `shortest` to `longest` (at most 255) characters that occur at least
/// twice; none holds a word separator or starts or ends inside a surrogate pair.
TRepeats CountRepeats(std::u16string_view text, const TSubstringHashes& hashes, int32_t shortest,
                      int32_t longest);

}  // namespace trelvan
