#include "insert/containment.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#include "insert/containment_search.h"

namespace trelvan {

namespace {

/// Candidate comparisons per byte of text past which the suffix array is the cheaper search:
/// a comparison and the sorting of a suffix both cost about one cache miss.
constexpr int64_t kComparisonsPerByte = 1;

uint64_t Load64(Bytes p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Mix64(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace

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

std::vector<int32_t> FirstEqualStrings(const std::vector<std::string_view>& strings) {
  const size_t n = strings.size();
  std::vector<int32_t> first(n);
  std::vector<uint64_t> hashes(n);
  std::vector<int32_t> slots(TableSizeFor(n), -1);
  const size_t mask = slots.size() - 1;
  for (size_t k = 0; k < n; ++k) {
    const uint64_t h = hashes[k] = HashBytes(strings[k]);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const int32_t j = slots[i];
      if (j < 0) {
        slots[i] = int32_t(k);
        first[k] = int32_t(k);
        break;
      }
      if (hashes[j] == h && strings[j] == strings[k]) {
        first[k] = j;
        break;
      }
    }
  }
  return first;
}

std::vector<TContainer> FindContainers(const std::vector<std::string_view>& strings,
                                       const std::function<void()>& onString) {
  const std::vector<int32_t> first = FirstEqualStrings(strings);
  int64_t bytes = 0;
  for (size_t k = 0; k < strings.size(); ++k)
    if (first[k] == int32_t(k)) bytes += int64_t(strings[k].size());
  // The sample spares text of common words the work the anchor search does before its own
  // count gives up; that count still bounds the search when the sample was misleading.
  const int64_t maxComparisons = kComparisonsPerByte * bytes;
  std::optional<std::vector<TContainer>> found;
  if (SampledAnchorComparisons(strings, first) <= maxComparisons)
    found = FindContainersByAnchors(strings, first, maxComparisons);
  std::vector<TContainer> result =
      found ? std::move(*found) : FindContainersBySuffixes(strings, first);

  for (size_t k = 0; k < strings.size(); ++k) {
    const int32_t equal = first[k];
    // An equal string is a container at 0, unless an even earlier one holds the bytes.
    if (equal != int32_t(k) && !strings[k].empty())
      result[k] = result[equal].copy >= 0 ? result[equal] : TContainer{equal, 0};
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
