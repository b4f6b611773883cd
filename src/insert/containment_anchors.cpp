#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "insert/containment_search.h"

namespace trelvan {

namespace {

// Strings of kLongMin bytes or more are found through minimizers: of every run of kWindow
// consecutive kGram-byte grams, the gram with the smallest hash (the leftmost on a tie). The
// choice depends on the bytes of the run alone, so every occurrence of a string inside another
// has the same minimizers at the same relative places. Shorter strings are looked up whole.
constexpr int32_t kGram = 4;
constexpr int32_t kWindow = 8;
constexpr int32_t kLongMin = kGram + kWindow - 1;
constexpr int32_t kShortMax = kLongMin - 1;

uint32_t Load32(Bytes p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bijective, so distinct grams never share a hash; buckets take its top bits.
uint32_t Mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

/// The hash of every kGram-byte gram of s, by place; none when s is shorter than a gram.
void HashGrams(Bytes s, int32_t n, std::vector<uint32_t>& hashes) {
  hashes.resize(std::max(0, n - kGram + 1));
  for (size_t i = 0; i < hashes.size(); ++i) hashes[i] = Mix32(Load32(s + i));
}

/// Calls f(position, hash) for each window minimizer of a string given by its gram hashes, in
/// increasing position, each once.
template <typename F>
void ForEachMinimizer(const std::vector<uint32_t>& hashes, F&& f) {
  const auto grams = int32_t(hashes.size());
  int32_t best = -1;
  int32_t last = -1;
  for (int32_t j = 0; j + kWindow <= grams; ++j) {
    const int32_t newest = j + kWindow - 1;
    if (best < j) {
      best = j;
      for (int32_t i = j + 1; i <= newest; ++i)
        if (hashes[i] < hashes[best]) best = i;
    } else if (hashes[newest] < hashes[best]) {
      best = newest;
    }
    if (best != last) {
      f(best, hashes[best]);
      last = best;
    }
  }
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
          if (starts.bits.empty()) starts.bits.assign(((uint32_t{1} << startBitCount_) + 63) / 64, 0);
          const uint32_t bit = StartBit(s);
          starts.bits[bit >> 6] |= uint64_t{1} << (bit & 63);
          ++starts.counts[bit];
        }
      }
    }
    live_ = wanted_.size();
  }

  /// Settles every wanted string after m found in string m and without an answer yet.
  /// `gramHashes` are m's gram hashes. Called for the strings in list order, so an answer is the
  /// earliest string holding the bytes and the first place in it.
  void Scan(int32_t m, const std::vector<uint32_t>& gramHashes, std::vector<TContainer>& result) {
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
      if (!quads_.bits.empty() && i + kGram <= n && quads_.Has(StartBit(gramHashes[i]))) {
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

  /// A bit set of the hashed starts of the strings still looked for, with a count per bit.
  struct Starts {
    std::vector<uint64_t> bits;
    std::unordered_map<uint32_t, int32_t> counts;
    bool Has(uint32_t bit) const { return bits[bit >> 6] >> (bit & 63) & 1; }
  };

  static uint32_t Load24(Bytes p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
  static uint32_t Pair(Bytes p) { return p[0] | (p[1] << 8); }
  bool HasPairBit(uint32_t pair) const { return pairBits_[pair >> 6] >> (pair & 63) & 1; }
  void SetPairBit(uint32_t pair, bool on) {
    const uint64_t bit = uint64_t{1} << (pair & 63);
    pairBits_[pair >> 6] = on ? pairBits_[pair >> 6] | bit : pairBits_[pair >> 6] & ~bit;
  }
  /// The bit of a start from its (already mixed) hash; gram hashes are reused as they are.
  uint32_t StartBit(uint32_t hash) const { return hash >> (32 - startBitCount_); }
  uint32_t StartBit(std::string_view s) const {
    const Bytes p = Data(s);
    return StartBit(s.size() == 3 ? Mix32(Load24(p)) : Mix32(Load32(p)));
  }
  Starts& StartsOf(std::string_view s) { return s.size() == 3 ? triples_ : quads_; }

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
      if (--starts.counts[bit] == 0) starts.bits[bit >> 6] &= ~(uint64_t{1} << (bit & 63));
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
  Starts quads_;                ///< the longer ones, by their first gram
  std::vector<uint64_t> keys_;  ///< open addressing on the hash of the bytes
  std::vector<int32_t> owners_;
};

/// A window minimizer of a string: its gram hash, the string and the place.
struct Gram {
  uint32_t hash;
  int32_t str;
  int32_t pos;
};

/// Stable sort by the low three bytes of the hash, from `from` into `to` (both n long): three
/// counting passes, the middle one back into `from`.
void SortByLowBytes(Gram* from, Gram* to, size_t n) {
  constexpr int32_t kPasses = 3;
  std::array<uint32_t, kPasses * 256> counts{};
  for (size_t i = 0; i < n; ++i)
    for (int32_t pass = 0; pass < kPasses; ++pass)
      ++counts[pass * 256 + ((from[i].hash >> (8 * pass)) & 255)];
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    uint32_t* offsets = &counts[pass * 256];
    uint32_t sum = 0;
    for (uint32_t d = 0; d < 256; ++d) sum += std::exchange(offsets[d], sum);
    for (size_t i = 0; i < n; ++i) to[offsets[(from[i].hash >> (8 * pass)) & 255]++] = from[i];
    std::swap(from, to);
  }
}

/// Stable sort by hash. One pass by the top byte spreads the grams into 256 buckets, which are
/// small enough to be sorted by the other bytes in cache: a sort of the whole list in four passes
/// went to main memory on every one of them.
void SortByHash(std::vector<Gram>& grams) {
  const size_t n = grams.size();
  std::array<size_t, 257> starts{};
  for (const Gram& g : grams) ++starts[(g.hash >> 24) + 1];
  for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  // Every element is written before it is read, so the buffer needs no clearing.
  const std::unique_ptr<Gram[]> buffer(new Gram[n]);
  std::array<size_t, 256> next;
  std::copy_n(starts.begin(), next.size(), next.begin());
  for (const Gram& g : grams) buffer[next[g.hash >> 24]++] = g;
  for (size_t b = 0; b < 256; ++b)
    SortByLowBytes(buffer.get() + starts[b], grams.data() + starts[b], starts[b + 1] - starts[b]);
}

/// The minimizer of a string whose hash is rarest among all strings: every string holding it
/// is listed in the run of equal hashes, in list order.
struct Anchor {
  int32_t runStart = 0;
  int32_t runLength = std::numeric_limits<int32_t>::max();
  int32_t pos = 0;
  int32_t earlier = 0;  ///< entries of earlier strings in the run: the strings to compare with
};

/// Adds the window minimizers of a string, given by its gram hashes, as entries of string `str`.
void AddMinimizers(const std::vector<uint32_t>& hashes, int32_t str, std::vector<Gram>& grams) {
  ForEachMinimizer(hashes, [&](int32_t pos, uint32_t hash) { grams.push_back({hash, str, pos}); });
}

/// The anchor of each of `count` strings, from their minimizers sorted by hash.
std::vector<Anchor> RarestAnchors(const std::vector<Gram>& grams, int32_t count) {
  std::vector<Anchor> anchors(count);
  for (size_t runStart = 0; runStart < grams.size();) {
    size_t runEnd = runStart + 1;
    while (runEnd < grams.size() && grams[runEnd].hash == grams[runStart].hash) ++runEnd;
    const auto runLength = int32_t(runEnd - runStart);
    for (size_t i = runStart; i < runEnd; ++i) {
      Anchor& anchor = anchors[grams[i].str];
      // The first entry of a string in a run is where its comparisons stop.
      if (runLength < anchor.runLength)
        anchor = {int32_t(runStart), runLength, grams[i].pos, int32_t(i - runStart)};
    }
    runStart = runEnd;
  }
  return anchors;
}

int64_t Comparisons(const std::vector<Anchor>& anchors) {
  int64_t comparisons = 0;
  for (const Anchor& anchor : anchors) comparisons += anchor.earlier;
  return comparisons;
}

}  // namespace

std::optional<std::vector<TContainer>> FindContainersByAnchors(
    const std::vector<std::string_view>& strings, const std::vector<int32_t>& first,
    int64_t maxComparisons) {
  const int32_t n = int32_t(strings.size());
  std::vector<TContainer> result(n);

  // Only the first of equal strings is looked at, as a string to find and as a place to look
  // in: a later equal string can never be a first container.
  std::vector<int32_t> wantedShort;
  size_t totalBytes = 0;
  for (int32_t k = 0; k < n; ++k) {
    if (first[k] != k) continue;
    totalBytes += strings[k].size();
    if (!strings[k].empty() && int32_t(strings[k].size()) <= kShortMax) wantedShort.push_back(k);
  }

  const int32_t lastShort = wantedShort.empty() ? -1 : wantedShort.back();
  ShortStrings shortStrings(strings, std::move(wantedShort));

  // The short strings are looked for while the grams of each string are at hand, even though
  // the comparisons may turn out too many: that work is only linear.
  std::vector<Gram> grams;
  grams.reserve(totalBytes * 2 / (kWindow + 1) + 16);
  std::vector<uint32_t> hashes;
  for (int32_t m = 0; m < n; ++m) {
    const std::string_view s = strings[m];
    if (first[m] != m || s.empty()) continue;
    HashGrams(Data(s), int32_t(s.size()), hashes);
    if (m < lastShort) shortStrings.Scan(m, hashes, result);
    AddMinimizers(hashes, m, grams);
  }

  SortByHash(grams);
  const std::vector<Anchor> anchors = RarestAnchors(grams, n);
  if (Comparisons(anchors) > maxComparisons) return std::nullopt;

  for (int32_t k = 0; k < n; ++k) {
    const std::string_view s = strings[k];
    const auto len = int32_t(s.size());
    if (first[k] != k || len < kLongMin) continue;
    // Every place holding s carries s's minimizers, so the run of the rarest one lists every
    // string that holds s, earliest first, each by increasing place.
    const Anchor& anchor = anchors[k];
    const int32_t runEnd = anchor.runStart + anchor.earlier;
    for (int32_t i = anchor.runStart; i < runEnd; ++i) {
      const std::string_view text = strings[grams[i].str];
      const int32_t start = grams[i].pos - anchor.pos;
      if (start < 0 || start > int32_t(text.size()) - len) continue;
      if (std::memcmp(text.data() + start, s.data(), len) == 0) {
        result[k] = {grams[i].str, start};
        break;
      }
    }
  }
  return result;
}

int64_t SampledAnchorComparisons(const std::vector<std::string_view>& strings,
                                 const std::vector<int32_t>& first) {
  constexpr int32_t kStep = 8;
  constexpr int32_t kFewest = 64;
  std::vector<Gram> grams;
  std::vector<uint32_t> hashes;
  int32_t distinct = 0;
  int32_t sampled = 0;
  for (int32_t k = 0; k < int32_t(strings.size()); ++k) {
    if (first[k] != k || distinct++ % kStep != 0) continue;
    HashGrams(Data(strings[k]), int32_t(strings[k].size()), hashes);
    AddMinimizers(hashes, sampled++, grams);
  }
  if (sampled < kFewest) return 0;
  SortByHash(grams);
  // Each string compares with a share of the strings that holds its anchor: both the strings
  // and their shares shrink with the sample.
  return Comparisons(RarestAnchors(grams, sampled)) * kStep * kStep;
}

}  // namespace trelvan
