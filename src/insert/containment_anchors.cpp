#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "insert/containment_search.h"
#include "insert/containment_short.h"

namespace trelvan {

namespace {

using namespace containment;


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
  std::vector<uint32_t> starts;
  for (int32_t m = 0; m < n; ++m) {
    const std::string_view s = strings[m];
    if (first[m] != m || s.empty()) continue;
    HashGrams(Data(s), int32_t(s.size()), hashes);
    if (m < lastShort) {
      HashStarts(Data(s), int32_t(s.size()), starts);
      shortStrings.Scan(m, starts, hashes, result);
    }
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
