#include "insert/containment.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace trelvan {

namespace {

// Strings of kLongMin bytes or more are found through minimizers: of every run of kWindow
// consecutive kGram-byte grams, the gram with the smallest hash (the leftmost on a tie). The
// choice depends on the bytes of the run alone, so every occurrence of a string inside another
// has the same minimizers at the same relative places. Shorter strings are looked up whole.
constexpr int32_t kGram = 4;
constexpr int32_t kWindow = 4;
constexpr int32_t kLongMin = kGram + kWindow - 1;
constexpr int32_t kShortMax = kLongMin - 1;
static_assert(kShortMax <= 7, "short keys keep the length in the top byte");

using Bytes = const unsigned char*;

Bytes Data(std::string_view s) {
  return reinterpret_cast<Bytes>(s.data());
}

uint32_t Load32(Bytes p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Load64(Bytes p) {
  uint64_t v;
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

uint64_t Mix64(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

uint64_t HashBytes(std::string_view s) {
  const Bytes p = Data(s);
  const size_t n = s.size();
  uint64_t h = Mix64(n + 0x9E3779B97F4A7C15ull);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) h = Mix64(h ^ Load64(p + i)) + 0x9E3779B97F4A7C15ull;
  uint64_t tail = 0;
  for (size_t b = 0; i < n; ++i, b += 8) tail |= uint64_t{p[i]} << b;
  return Mix64(h ^ tail);
}

/// Key of a string of 3 to kShortMax bytes: the bytes, and the length in the top byte.
uint64_t ShortKey(Bytes p, int32_t len) {
  uint64_t v = uint64_t(len) << 56;
  for (int32_t i = 0; i < len; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

size_t TableSizeFor(size_t entries) {
  return std::bit_ceil(std::max<size_t>(16, entries * 2));
}

/// Calls f(position, hash) for each window minimizer of s, in increasing position, each once.
template <typename F>
void ForEachMinimizer(Bytes s, int32_t n, std::vector<uint32_t>& hashes, F&& f) {
  const int32_t grams = n - kGram + 1;
  if (grams < kWindow) return;
  hashes.resize(grams);
  for (int32_t i = 0; i < grams; ++i) hashes[i] = Mix32(Load32(s + i));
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

/// Finds the first earlier string with the same bytes.
class DuplicateTable final {
 public:
  explicit DuplicateTable(const std::vector<std::string_view>& strings)
      : strings_(strings), slots_(TableSizeFor(strings.size()), -1), hashes_(strings.size()) {}

  /// The index of the first string equal to string k; k itself when it is the first.
  int32_t FirstEqual(int32_t k) {
    const uint64_t h = HashBytes(strings_[k]);
    hashes_[k] = h;
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const int32_t j = slots_[i];
      if (j < 0) {
        slots_[i] = k;
        return k;
      }
      if (hashes_[j] == h && strings_[j] == strings_[k]) return j;
    }
  }

 private:
  const std::vector<std::string_view>& strings_;
  std::vector<int32_t> slots_;
  std::vector<uint64_t> hashes_;
};

/// Settles strings of 1 to kShortMax bytes: for each such string's bytes, the first indexed
/// string that holds them and where.
class ShortStrings final {
 public:
  explicit ShortStrings(const std::vector<std::string_view>& strings) : pairs_(1u << 16) {
    size_t count = 0;
    for (auto s : strings)
      if (s.size() >= 3 && s.size() <= size_t(kShortMax)) ++count;
    if (count == 0) return;
    keys_.assign(TableSizeFor(count), 0);
    found_.resize(keys_.size());
    prefixes_.assign((size_t{1} << 24) / 64, 0);
    for (auto s : strings) {
      const int32_t n = int32_t(s.size());
      if (n < 3 || n > kShortMax) continue;
      const uint64_t key = ShortKey(Data(s), n);
      keys_[Find(key)] = key;
      const uint32_t prefix = key & 0xFFFFFF;
      prefixes_[prefix >> 6] |= uint64_t{1} << (prefix & 63);
    }
  }

  /// Records the places of string m; earlier strings keep what they recorded.
  void Index(int32_t m, std::string_view s) {
    const Bytes p = Data(s);
    const int32_t n = int32_t(s.size());
    for (int32_t i = 0; i < n; ++i) {
      Mark(singles_[p[i]], m, i);
      if (i + 1 < n) Mark(pairs_[p[i] | (p[i + 1] << 8)], m, i);
      if (keys_.empty() || i + 3 > n) continue;
      const uint32_t prefix = p[i] | (p[i + 1] << 8) | (p[i + 2] << 16);
      if (!(prefixes_[prefix >> 6] >> (prefix & 63) & 1)) continue;
      const int32_t longest = std::min(kShortMax, n - i);
      for (int32_t len = 3; len <= longest; ++len) {
        const uint64_t key = ShortKey(p + i, len);
        const size_t slot = Find(key);
        if (keys_[slot] == key) Mark(found_[slot], m, i);
      }
    }
  }

  /// The first indexed string that holds the bytes of s (1 to kShortMax bytes).
  TContainer Lookup(std::string_view s) const {
    const Bytes p = Data(s);
    switch (s.size()) {
      case 1:
        return singles_[p[0]];
      case 2:
        return pairs_[p[0] | (p[1] << 8)];
      default: {
        const uint64_t key = ShortKey(p, int32_t(s.size()));
        const size_t slot = Find(key);
        return keys_[slot] == key ? found_[slot] : TContainer{};
      }
    }
  }

 private:
  static void Mark(TContainer& place, int32_t m, int32_t ofs) {
    if (place.copy < 0) place = {m, ofs};
  }

  size_t Find(uint64_t key) const {
    const size_t mask = keys_.size() - 1;
    size_t i = Mix64(key) & mask;
    while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask;
    return i;
  }

  std::array<TContainer, 256> singles_{};
  std::vector<TContainer> pairs_;
  std::vector<uint64_t> keys_;  ///< open addressing; 0 is free (a real key has its length set)
  std::vector<TContainer> found_;
  std::vector<uint64_t> prefixes_;  ///< bit set of the first three bytes of the keys
};

/// Minimizer postings of the indexed strings, per hash bucket in the order they were added.
class MinimizerIndex final {
 public:
  explicit MinimizerIndex(size_t totalBytes) {
    const size_t expected = totalBytes * 2 / (kWindow + 1) + 1;
    bits_ = std::clamp(int32_t(std::bit_width(expected)), 8, 24);
    const size_t buckets = size_t{1} << bits_;
    head_.assign(buckets, -1);
    tail_.assign(buckets, -1);
    count_.assign(buckets, 0);
    postings_.reserve(expected);
  }

  void Index(int32_t m, std::string_view s) {
    ForEachMinimizer(Data(s), int32_t(s.size()), hashes_, [&](int32_t pos, uint32_t hash) {
      const uint32_t b = Bucket(hash);
      const int32_t id = int32_t(postings_.size());
      postings_.push_back({m, pos, -1});
      if (tail_[b] < 0)
        head_[b] = id;
      else
        postings_[tail_[b]].next = id;
      tail_[b] = id;
      ++count_[b];
    });
  }

  /// The first indexed string holding s (at least kLongMin bytes) and the first place in it.
  TContainer Lookup(std::string_view s, const std::vector<std::string_view>& strings) {
    // Every occurrence of s carries each of s's minimizers; follow the rarest one.
    int32_t anchor = -1;
    uint32_t bucket = 0;
    int32_t fewest = std::numeric_limits<int32_t>::max();
    ForEachMinimizer(Data(s), int32_t(s.size()), hashes_, [&](int32_t pos, uint32_t hash) {
      const uint32_t b = Bucket(hash);
      if (count_[b] < fewest) {
        fewest = count_[b];
        anchor = pos;
        bucket = b;
      }
    });
    if (anchor < 0 || fewest == 0) return {};
    const int32_t n = int32_t(s.size());
    for (int32_t id = head_[bucket]; id >= 0; id = postings_[id].next) {
      const Posting& post = postings_[id];
      const std::string_view text = strings[post.str];
      const int32_t start = post.pos - anchor;
      if (start < 0 || start > int32_t(text.size()) - n) continue;
      if (std::memcmp(text.data() + start, s.data(), n) == 0) return {post.str, start};
    }
    return {};
  }

 private:
  struct Posting {
    int32_t str;
    int32_t pos;
    int32_t next;
  };

  uint32_t Bucket(uint32_t hash) const { return hash >> (32 - bits_); }

  int32_t bits_ = 8;
  std::vector<int32_t> head_;
  std::vector<int32_t> tail_;
  std::vector<int32_t> count_;
  std::vector<Posting> postings_;
  std::vector<uint32_t> hashes_;
};

}  // namespace

std::vector<TContainer> FindContainers(const std::vector<std::string_view>& strings,
                                       const std::function<void()>& onString) {
  const int32_t n = int32_t(strings.size());
  std::vector<TContainer> result(n);
  size_t totalBytes = 0;
  for (auto s : strings) totalBytes += s.size();

  DuplicateTable duplicates(strings);
  ShortStrings shortStrings(strings);
  MinimizerIndex index(totalBytes);

  // The first container of a string is never contained in an earlier string itself (that one
  // would then contain the string too), so only such "root" strings are indexed.
  for (int32_t k = 0; k < n; ++k) {
    const std::string_view s = strings[k];
    if (!s.empty()) {
      const int32_t first = duplicates.FirstEqual(k);
      if (first != k) {
        result[k] = result[first].copy >= 0 ? result[first] : TContainer{first, 0};
      } else {
        result[k] =
            int32_t(s.size()) <= kShortMax ? shortStrings.Lookup(s) : index.Lookup(s, strings);
        if (result[k].copy < 0) {
          shortStrings.Index(k, s);
          index.Index(k, s);
        }
      }
    }
    if (onString) onString();
  }
  return result;
}

std::vector<TContainer> FindContainersPairwise(const std::vector<std::string_view>& strings) {
  const int32_t n = int32_t(strings.size());
  std::vector<TContainer> result(n);
  for (int32_t k = 0; k < n; ++k) {
    if (strings[k].empty()) continue;
    for (int32_t m = 0; m < k; ++m) {
      const size_t at = strings[m].find(strings[k]);
      if (at != std::string_view::npos) {
        result[k] = {m, int32_t(at)};
        break;
      }
    }
  }
  return result;
}

}  // namespace trelvan
