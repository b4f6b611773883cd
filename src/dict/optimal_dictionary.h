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
/// It runs twice, from nothing and from the best words of the word search (run to its end when
/// the text is small enough, else for as many steps as there are slots), and
/// keeps the dictionary that saves most (MeasureDictionary, its own words paid for). Each word's
/// Count is the number of places it replaced; the words come in the order they were chosen.
/// `wordFound` hears the number of words chosen so far in all. No word starts or ends inside a
/// surrogate pair or holds a lone surrogate.
std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view text, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound = {});

}  // namespace trelvan
