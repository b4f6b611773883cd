#include "dict/word_search.h"

#include <algorithm>
#include <string_view>

#include "dict/dictionary_text.h"
#include "dict/find_units.h"

namespace trelvan {
namespace {

// Progress is reported at most once per this many characters of the scan.
constexpr size_t kProgressStride = 1 << 16;

int32_t Clamp32(size_t value) {
  return static_cast<int32_t>(std::min<size_t>(value, INT32_MAX));
}

}  // namespace

TWordSearch::TWordSearch(std::u16string text, int32_t maxWordLen, int32_t threshold)
    : text_(std::move(text)),
      maxWordLen_(static_cast<size_t>(std::max(maxWordLen, 0))),
      threshold_(static_cast<size_t>(std::max(threshold, 1))) {
  BlankLoneSurrogates(text_);
}

TDictWord TWordSearch::Next(const TWordSearchProgress* progress) {
  const size_t length = text_.size();
  // Every chunk is too short: nothing to find, and a zero length would never move on.
  if (maxWordLen_ < threshold_) return {};
  size_t pos = resume_;
  size_t reported = pos;
  while (true) {
    while (pos < length && IsWordSeparator(text_[pos])) ++pos;
    if (pos >= length) {
      resume_ = length;
      return {};
    }
    const size_t start = pos;
    while (pos < length && pos - start < maxWordLen_ && !IsWordSeparator(text_[pos])) ++pos;
    // A chunk ends before a pair it would cut; a pair longer than a word is never one.
    if (SplitsSurrogatePair(text_, pos)) pos = pos - 1 > start ? pos - 1 : pos + 1;
    if (pos - start < threshold_ || pos - start > maxWordLen_) {
      if (progress && progress->chunkTaken && pos - reported >= kProgressStride) {
        progress->chunkTaken(Clamp32(pos), Clamp32(length));
        reported = pos;
      }
      continue;
    }
    if (progress && progress->chunkTaken) progress->chunkTaken(Clamp32(pos), Clamp32(length));

    TDictWord word{text_.substr(start, pos - start), 1};
    const std::u16string_view needle = word.Str;
    size_t at = pos;
    size_t shown = at;
    while ((at = FindUnits(text_, needle, at)) != std::u16string_view::npos) {
      std::fill_n(text_.begin() + static_cast<std::ptrdiff_t>(at), needle.size(), u'\t');
      ++word.Count;
      at += needle.size();
      if (progress && progress->sameWords && at - shown >= kProgressStride) {
        progress->sameWords(Clamp32(at), Clamp32(length));
        shown = at;
      }
    }
    if (progress && progress->sameWords) progress->sameWords(Clamp32(length), Clamp32(length));
    std::fill(text_.begin() + static_cast<std::ptrdiff_t>(start),
              text_.begin() + static_cast<std::ptrdiff_t>(pos), u'\t');
    resume_ = pos;
    return word;
  }
}

std::vector<TDictWord> SearchWords(std::u16string text, int32_t maxWordLen, int32_t threshold,
                                   int32_t slots, const TWordSearchCallbacks& callbacks) {
  TWordSearch search(std::move(text), maxWordLen, threshold);
  std::vector<TDictWord> words;
  while (true) {
    TDictWord word = search.Next(&callbacks.progress);
    if (word.Count < 1) break;
    words.push_back(std::move(word));
    const auto found = static_cast<int32_t>(words.size());
    if (callbacks.wordFound) callbacks.wordFound(found);
    // Asked at that exact count only: after "go on" the search runs to the end.
    if (found == slots && callbacks.stopAtSlots && callbacks.stopAtSlots()) break;
    if (callbacks.cancelled && callbacks.cancelled()) break;
  }
  return words;
}

void OrderByWeight(std::vector<TDictWord>& words) {
  std::stable_sort(words.begin(), words.end(),
                   [](const TDictWord& a, const TDictWord& b) { return a.Weight() > b.Weight(); });
}

}  // namespace trelvan
