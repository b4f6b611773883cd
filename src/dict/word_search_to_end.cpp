/*
 * Finds the same dictionary words as the step-by-step search, but looks up the repeats of each
 * word in a suffix index. The overload for plain text blanks lone surrogates, builds the index and
 * hands over to the other. That one blanks words in its own copy while the index keeps describing
 * the text as it was, so it checks each place against the copy before counting it.
 */
#include "dict/word_search_to_end.h"

#include <algorithm>
#include <string>

#include "dict/dictionary_text.h"
#include "dict/suffix_index.h"

namespace trelvan {

std::vector<TDictWord> SearchWordsToEnd(std::u16string_view source, int32_t maxWordLen,
                                        int32_t threshold) {
  if (source.size() > TSuffixIndex::kLongest)
    return SearchWords(std::u16string(source), maxWordLen, threshold, 0);
  std::u16string text(source);
  BlankLoneSurrogates(text);
  return SearchWordsToEnd(TSuffixIndex(text), maxWordLen, threshold);
}

std::vector<TDictWord> SearchWordsToEnd(const TSuffixIndex& index, int32_t maxWordLen,
                                        int32_t threshold) {
  const size_t longest = static_cast<size_t>(std::max(maxWordLen, 0));
  const size_t shortest = static_cast<size_t>(std::max(threshold, 1));
  if (longest < shortest) return {};
  std::u16string text(index.Text());
  // The chunks are cut as TWordSearch::Next cuts them; `text` is its working text.
  std::vector<TDictWord> words;
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && IsWordSeparator(text[pos])) ++pos;
    if (pos >= text.size()) return words;
    const size_t start = pos;
    while (pos < text.size() && pos - start < longest && !IsWordSeparator(text[pos])) ++pos;
    // With `longest` 1, a pair at `start` moves `pos` on to `start` + 2; the chunk of 2 is then
    // too long and is skipped whole.
    if (SplitsSurrogatePair(text, pos)) pos = pos - 1 > start ? pos - 1 : pos + 1;
    if (pos - start < shortest || pos - start > longest) continue;

    TDictWord word{text.substr(start, pos - start), 1};
    const size_t length = word.Str.size();
    // The later places still unblanked, each searched from behind the one before.
    size_t from = pos;
    for (const int32_t place : index.Places(word.Str)) {
      const auto at = static_cast<size_t>(place);
      // For "aa" at the start of "aaaaaa" the index gives places 0 to 4: 2 and 4 count, 3 overlaps
      // 2, and the count ends at 3. The comparison drops places that an earlier word has blanked.
      if (at < from || text.compare(at, length, word.Str) != 0) continue;
      std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(at), length, u'\t');
      ++word.Count;
      from = at + length;
    }
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(start),
              text.begin() + static_cast<std::ptrdiff_t>(pos), u'\t');
    words.push_back(std::move(word));
  }
}

}  // namespace trelvan
