#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace trelvan {

/// Where a string's bytes can be found inside an earlier string of the same list.
struct TContainer {
  int32_t copy = -1;    ///< index of the first earlier string that contains the bytes, -1 for none
  int32_t copyOfs = 0;  ///< offset of the first occurrence inside that string
};

/// For every string k, the first string m < k (in list order) whose bytes contain the bytes of
/// k, and the offset of the first occurrence inside m. Empty strings are never contained.
/// `onString`, when set, is called once per string in list order as its answer is settled.
///
/// Runs in about linear time on text-like data: identical strings are settled by a hash table,
/// strings of a few bytes by looking at every place of every string, longer ones through
/// content-defined anchors (window minimizers): all anchors are sorted by hash, and each string
/// only looks at the strings that share its rarest anchor.
std::vector<TContainer> FindContainers(const std::vector<std::string_view>& strings,
                                       const std::function<void()>& onString = {});

/// Reference: compares every string with every earlier one. Quadratic; kept to check
/// FindContainers against and to measure it.
std::vector<TContainer> FindContainersPairwise(const std::vector<std::string_view>& strings);

}  // namespace trelvan
