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
/// Identical strings are settled by a hash table. The others go to content-defined anchors,
/// which compare each string with the earlier strings sharing its rarest anchor; when common
/// bytes would make that about more than one comparison per byte of text, they go to a suffix
/// array of the distinct strings instead, where the work per string grows only with its length
/// and the logarithm of the text.
std::vector<TContainer> FindContainers(const std::vector<std::string_view>& strings,
                                       const std::function<void()>& onString = {});

/// Reference: compares every string with every earlier one. Quadratic; kept to check
/// FindContainers against and to measure it.
std::vector<TContainer> FindContainersPairwise(const std::vector<std::string_view>& strings);

}  // namespace trelvan
