#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "dict/word_search.h"

namespace trelvan {

/// Builds a dictionary by the bytes each word actually saves: it counts the repeated letter
/// groups of the text (threshold to maximal length, at most 64 characters), takes the one whose
/// codes save most once its own characters are paid for, substitutes it, recounts around the
/// substituted places and goes on until the slots are full or no word saves anything.
/// Each word's Count is the number of places it replaced; the words come best first.
/// `wordFound` hears the number of words so far.
std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view text, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound = {});

}  // namespace trelvan
