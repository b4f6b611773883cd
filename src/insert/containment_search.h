#pragma once

// The two searches behind FindContainers. Both look only at the first of equal strings (a
// later equal string can never be a first container) and leave the others unanswered.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "insert/containment.h"

namespace trelvan {

using Bytes = const unsigned char*;

inline Bytes Data(std::string_view s) {
  return reinterpret_cast<Bytes>(s.data());
}

/// Slots of an open-addressing table for `entries`: at most half full.
inline size_t TableSizeFor(size_t entries) {
  return std::bit_ceil(std::max<size_t>(16, entries * 2));
}

/// A hash of the bytes, the same for equal bytes.
uint64_t HashBytes(std::string_view s);

/// For every string, the index of the first string with the same bytes (itself when none).
std::vector<int32_t> FirstEqualStrings(const std::vector<std::string_view>& strings);

/// Through content-defined anchors: each string is compared with the earlier strings that share
/// its rarest anchor. Cheap on varied text, but the comparisons grow with how common the anchors
/// are: when they would pass `maxComparisons`, gives up before comparing (nullopt).
std::optional<std::vector<TContainer>> FindContainersByAnchors(
    const std::vector<std::string_view>& strings, const std::vector<int32_t>& first,
    int64_t maxComparisons);

/// An estimate of the comparisons FindContainersByAnchors would make, from every eighth
/// distinct string: a small part of its work. 0 when there are too few strings to sample.
int64_t SampledAnchorComparisons(const std::vector<std::string_view>& strings,
                                 const std::vector<int32_t>& first);

/// Through a suffix array of the strings: a few memory look-ups per string and byte, however
/// common its bytes are.
std::vector<TContainer> FindContainersBySuffixes(const std::vector<std::string_view>& strings,
                                                 const std::vector<int32_t>& first);

}  // namespace trelvan
