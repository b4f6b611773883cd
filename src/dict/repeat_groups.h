#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dict/suffix_index.h"

namespace trelvan {

/// A letter group that occurs at least twice: its places are the suffixes lo..hi-1 of the index
/// (overlapping places included, in suffix order).
struct TRepeatGroup {
  int32_t lo = 0;
  int32_t hi = 0;
  int32_t length = 0;
  int32_t first = 0;  ///< its first place in the text
  int32_t interval = 0;  ///< groups of one interval share their places
  int32_t Count() const { return hi - lo; }
};

/// The groups of `shortest` to `longest` characters that occur at least twice; none holds a
/// word separator or starts or ends inside a surrogate pair.
std::vector<TRepeatGroup> RepeatGroups(const TSuffixIndex& index, int32_t shortest,
                                       int32_t longest);

/// The places of each group. Those of a group that can overlap itself (one that begins with its
/// own end, like "abab") come in text order, sorted when first asked for; others in suffix order,
/// as no two of them overlap and so their order does not matter.
class TGroupPlaces final {
 public:
  TGroupPlaces(const TSuffixIndex& index, const std::vector<TRepeatGroup>& groups)
      : index_(index),
        groups_(groups),
        sorted_(groups.empty() ? 0 : static_cast<size_t>(groups.back().interval) + 1) {}

  std::span<const int32_t> Of(size_t group);

 private:
  const TSuffixIndex& index_;
  const std::vector<TRepeatGroup>& groups_;
  std::vector<std::vector<int32_t>> sorted_;
};

}  // namespace trelvan
