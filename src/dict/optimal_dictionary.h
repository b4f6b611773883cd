#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "dict/word_search.h"

namespace trelvan {

/// Builds a dictionary by the bytes each word actually saves. From the repeated letter groups
/// of the text (threshold to maximal length, at most 64 characters) it takes, again and again,
/// the one that saves most once its own characters are paid for, where a word replacing the
/// places of shorter words taken before saves what their codes cost less its own (TOptimiser).
/// Words that then save nothing in the fewest-bytes split are left out and their slots chosen
/// again. The answer is that or the word search's dictionary (run to its end, words of at most
/// 64 characters), whichever saves more (MeasureDictionary, its own words paid for); no word in
/// it saves nothing. Each word's Count is the number of places it replaced (for the word
/// search's, the places it found). `wordFound` hears the number of words chosen so far in all;
/// `cancelled` is asked after each word, and a build it ends gives no words.
/// No word starts or ends inside a surrogate pair or holds a lone surrogate.
std::vector<TDictWord> BuildOptimalDictionary(std::u16string_view text, int32_t maxWordLen,
                                              int32_t threshold, int32_t slots,
                                              const std::function<void(int32_t)>& wordFound = {},
                                              const std::function<bool()>& cancelled = {});

}  // namespace trelvan
