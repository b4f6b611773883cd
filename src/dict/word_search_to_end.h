#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dict/suffix_index.h"
#include "dict/word_search.h"

namespace trelvan {

/// The words SearchWords finds when it runs to its end (the stop question answered No), in the
/// same order with the same counts, but without scanning the rest of the text for each word:
/// the places of a word come from a suffix index of the text. For texts too long to index, it
/// is SearchWords itself.
std::vector<TDictWord> SearchWordsToEnd(std::u16string_view text, int32_t maxWordLen,
                                        int32_t threshold);

/// The same over the indexed text, which holds no lone surrogate.
std::vector<TDictWord> SearchWordsToEnd(const TSuffixIndex& index, int32_t maxWordLen,
                                        int32_t threshold);

}  // namespace trelvan
