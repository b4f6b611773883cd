#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dict/dictionary_text.h"
#include "dict/word_search.h"

namespace trelvan {

/// The bytes a dictionary text takes in the size model both builders are judged by: one byte per
/// character and per code escape, `codeBytes` per dictionary word, nothing for line ends; the
/// text split into characters and words so that it takes the fewest bytes.
int64_t EncodedTextSize(std::u16string_view text, const std::vector<TDictWord>& words,
                        int32_t codeBytes);

/// How often that split uses each word, by the word's index; a word listed twice counts under
/// its first index.
std::vector<int64_t> WordUses(std::u16string_view text, const std::vector<TDictWord>& words,
                              int32_t codeBytes);

/// Leaves out the words whose uses in that split save no more than their own characters cost:
/// without them the text grows by at most what their characters took. Repeats until every word
/// left pays for itself.
void DropWordsThatSaveNothing(std::u16string_view text, std::vector<TDictWord>& words,
                              int32_t codeBytes);

/// The sizes of one text with and without a dictionary.
struct TDictionarySizes {
  int64_t plain = 0;  ///< the text without a dictionary
  int64_t text = 0;   ///< the text with the dictionary's codes
  int64_t words = 0;  ///< the dictionary's own words, a byte per character

  /// What the dictionary saves in all, its own words paid for.
  int64_t Saved() const { return plain - text - words; }
};

/// Measures the first `slots` words (those a run writes) on the gathered text.
TDictionarySizes MeasureDictionary(const TDictionaryText& gathered,
                                   const std::vector<TDictWord>& words, int32_t slots,
                                   int32_t codeBytes);

}  // namespace trelvan
