#pragma once

// The grams both containment searches through anchors look at, and the search for the strings
// too short to have an anchor.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "insert/containment_search.h"

namespace trelvan::containment {

// Strings of kLongMin bytes or more are found through minimizers: of every run of kWindow
// consecutive kGram-byte grams, the gram with the smallest hash (the leftmost on a tie). The
// choice depends on the bytes of the run alone, so every occurrence of a string inside another
// has the same minimizers at the same relative places. Shorter strings are looked up whole.
// Grams of eight bytes stay rare in text of few letters, where four-byte ones (half a million
// of them over 27 letters) made the strings sharing a rarest minimizer grow with their number.
inline constexpr int32_t kGram = 8;
// Short strings of four to seven bytes are filtered by their first four bytes, the longer ones
// by their first gram: four letters of few also start most places of a large text.
inline constexpr int32_t kStartGram = 4;
inline constexpr int32_t kWindow = 8;
inline constexpr int32_t kLongMin = kGram + kWindow - 1;
inline constexpr int32_t kShortMax = kLongMin - 1;

inline uint32_t Load32(Bytes p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bijective, so distinct grams never share a hash; buckets take its top bits.
inline uint32_t Mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

inline uint64_t Load64(Bytes p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

/// The high half of a 64-bit mix: equal grams share it, distinct ones seldom.
inline uint32_t HashGram(Bytes p) {
  uint64_t h = Load64(p);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h >> 32);
}

/// The hash of every kGram-byte gram of s, by place; none when s is shorter than a gram.
inline void HashGrams(Bytes s, int32_t n, std::vector<uint32_t>& hashes) {
  hashes.resize(std::max(0, n - kGram + 1));
  for (size_t i = 0; i < hashes.size(); ++i) hashes[i] = HashGram(s + i);
}

/// The mixed first four bytes of every place of s that has four, as ShortStrings filters them.
inline void HashStarts(Bytes s, int32_t n, std::vector<uint32_t>& hashes) {
  hashes.resize(std::max(0, n - kStartGram + 1));
  for (size_t i = 0; i < hashes.size(); ++i) hashes[i] = Mix32(Load32(s + i));
}

/// Finds the strings of 1 to kShortMax bytes inside the others by looking at every place of
/// every string. Places are first filtered by small bit sets of the starts of the strings still
/// looked for, so the work per place is a few cache-resident look-ups; a string leaves the
/// filters once it is found or once no later string can hold it.
class ShortStrings final {
 public:
  ShortStrings(const std::vector<std::string_view>& strings, std::vector<int32_t> wanted)
      : strings_(strings), wanted_(std::move(wanted)) {
    singles_.fill(-1);
    keys_.assign(TableSizeFor(wanted_.size()), 0);
    owners_.assign(keys_.size(), -1);
    for (int32_t k : wanted_) {
      const std::string_view s = strings[k];
      const Bytes p = Data(s);
      switch (s.size()) {
        case 1:
          singles_[p[0]] = k;
          break;
        case 2:
          if (pairBits_.empty()) pairBits_.assign((1u << 16) / 64, 0);
          SetPairBit(Pair(p), true);
          pairOwners_[Pair(p)] = k;
          break;
        default: {
          // The strings are distinct, so this walks to a free slot.
          const uint64_t key = Key(s);
          const size_t mask = keys_.size() - 1;
          size_t slot = (key >> 7) & mask;
          while (keys_[slot] != 0) slot = (slot + 1) & mask;
          keys_[slot] = key;
          owners_[slot] = k;
          Starts& starts = StartsOf(s);
          if (starts.bits.empty()) {
            starts.bits.assign(((uint32_t{1} << startBitCount_) + 63) / 64, 0);
            starts.counts.assign(uint32_t{1} << startBitCount_, 0);
          }
          const uint32_t bit = StartBit(s);
          starts.bits[bit >> 6] |= uint64_t{1} << (bit & 63);
          if (starts.counts[bit] < Starts::kStuck) ++starts.counts[bit];
        }
      }
    }
    live_ = wanted_.size();
  }

  /// Settles every wanted string after m found in string m and without an answer yet.
  /// `startHashes` are m's HashStarts and `gramHashes` its HashGrams. Called for the strings in
  /// list order, so an answer is the earliest string holding the bytes and the first place in it.
  void Scan(int32_t m, const std::vector<uint32_t>& startHashes,
            const std::vector<uint32_t>& gramHashes, std::vector<TContainer>& result) {
    // Strings up to m can only be held by earlier strings: they are settled for good.
    for (; next_ < wanted_.size() && wanted_[next_] <= m; ++next_)
      if (result[wanted_[next_]].copy < 0) Retire(wanted_[next_]);
    if (live_ == 0) return;
    const std::string_view s = strings_[m];
    const Bytes p = Data(s);
    const auto n = int32_t(s.size());
    auto settle = [&](int32_t k, int32_t at) {
      if (k > m && result[k].copy < 0) {
        result[k] = {m, at};
        Retire(k);
      }
    };
    auto lookUp = [&](int32_t at, int32_t len) {
      const int32_t k = Owner(std::string_view(s.data() + at, len));
      if (k >= 0) settle(k, at);
    };
    for (int32_t i = 0; i < n; ++i) {
      if (singles_[p[i]] >= 0) settle(singles_[p[i]], i);
      if (!pairBits_.empty() && i + 2 <= n && HasPairBit(Pair(p + i)))
        settle(pairOwners_.at(Pair(p + i)), i);
      if (!triples_.bits.empty() && i + 3 <= n && triples_.Has(StartBit(Mix32(Load24(p + i)))))
        lookUp(i, 3);
      if (!quads_.bits.empty() && i + kStartGram <= n && quads_.Has(StartBit(startHashes[i]))) {
        const int32_t longest = std::min(kGram - 1, n - i);
        for (int32_t len = kStartGram; len <= longest; ++len) lookUp(i, len);
      }
      if (!octets_.bits.empty() && i + kGram <= n && octets_.Has(StartBit(gramHashes[i]))) {
        const int32_t longest = std::min(kShortMax, n - i);
        for (int32_t len = kGram; len <= longest; ++len) lookUp(i, len);
      }
    }
  }

 private:
  /// Bits of the start filters: 64 to 128 a wanted string, so at most one place in 64 passes a
  /// filter by chance, and a few strings do not pay for filters made for millions (bigger ones
  /// cost more in clearing and page faults than their fewer false hits save).
  static int32_t StartBitCountFor(size_t wanted) {
    const auto bits = static_cast<int32_t>(std::bit_width(std::max<size_t>(wanted, 1) * 64));
    return std::clamp(bits, 10, 22);
  }

  /// A bit set of the hashed starts of the strings still looked for, with a count per bit. A
  /// count that reaches kStuck is no longer known, and its bit stays set: a place passing the
  /// filter is only looked up.
  struct Starts {
    static constexpr uint8_t kStuck = 255;
    std::vector<uint64_t> bits;
    std::vector<uint8_t> counts;
    bool Has(uint32_t bit) const { return bits[bit >> 6] >> (bit & 63) & 1; }
  };

  static uint32_t Load24(Bytes p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
  static uint32_t Pair(Bytes p) { return p[0] | (p[1] << 8); }
  bool HasPairBit(uint32_t pair) const { return pairBits_[pair >> 6] >> (pair & 63) & 1; }
  void SetPairBit(uint32_t pair, bool on) {
    const uint64_t bit = uint64_t{1} << (pair & 63);
    pairBits_[pair >> 6] = on ? pairBits_[pair >> 6] | bit : pairBits_[pair >> 6] & ~bit;
  }
  /// The bit of a start from its (already mixed) hash; start hashes are reused as they are.
  uint32_t StartBit(uint32_t hash) const { return hash >> (32 - startBitCount_); }
  uint32_t StartBit(std::string_view s) const {
    const Bytes p = Data(s);
    if (s.size() >= size_t{kGram}) return StartBit(HashGram(p));
    return StartBit(s.size() == 3 ? Mix32(Load24(p)) : Mix32(Load32(p)));
  }
  Starts& StartsOf(std::string_view s) {
    if (s.size() >= size_t{kGram}) return octets_;
    return s.size() == 3 ? triples_ : quads_;
  }

  /// Takes string k out of the filters.
  void Retire(int32_t k) {
    const std::string_view s = strings_[k];
    const Bytes p = Data(s);
    --live_;
    if (s.size() == 1) {
      singles_[p[0]] = -1;
    } else if (s.size() == 2) {
      SetPairBit(Pair(p), false);
      pairOwners_.erase(Pair(p));
    } else {
      Starts& starts = StartsOf(s);
      const uint32_t bit = StartBit(s);
      uint8_t& count = starts.counts[bit];
      if (count == Starts::kStuck) return;
      if (--count == 0) starts.bits[bit >> 6] &= ~(uint64_t{1} << (bit & 63));
    }
  }

  /// Never 0, which marks a free slot.
  static uint64_t Key(std::string_view s) { return HashBytes(s) | 1; }

  /// The wanted string with these bytes, -1 for none. Equal hashes are told apart by the bytes.
  int32_t Owner(std::string_view bytes) const {
    const uint64_t key = Key(bytes);
    const size_t mask = keys_.size() - 1;
    for (size_t i = (key >> 7) & mask; keys_[i] != 0; i = (i + 1) & mask)
      if (keys_[i] == key && strings_[owners_[i]] == bytes) return owners_[i];
    return -1;
  }

  const std::vector<std::string_view>& strings_;
  std::vector<int32_t> wanted_;  ///< in list order
  const int32_t startBitCount_ = StartBitCountFor(wanted_.size());
  size_t next_ = 0;              ///< first wanted string that a later string may still hold
  size_t live_ = 0;              ///< wanted strings still in the filters
  std::array<int32_t, 256> singles_{};
  // 2-byte strings: a bit per pair of bytes filters the places (8 KiB to clear instead of a
  // 256 KiB table), the owner is looked up only on a hit.
  std::vector<uint64_t> pairBits_;
  std::unordered_map<uint32_t, int32_t> pairOwners_;
  Starts triples_;              ///< 3-byte strings
  Starts quads_;                ///< 4 to 7 bytes, by their first four
  Starts octets_;               ///< the longer ones, by their first gram
  std::vector<uint64_t> keys_;  ///< open addressing on the hash of the bytes
  std::vector<int32_t> owners_;
};

}  // namespace trelvan::containment
