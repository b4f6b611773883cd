#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trelvan {

/// A dictionary word and how often it was found (or substituted).
struct TDictWord {
  std::u16string Str;
  int32_t Count = 0;  ///< 0: no further word exists

  /// The characters it would save: its length times its count.
  int64_t Weight() const { return static_cast<int64_t>(Str.size()) * Count; }
};

/// Where a run of the search stands, for a progress display. Calls are spaced out, so a
/// display costs little even over a large text.
struct TWordSearchProgress {
  /// A chunk was taken: position behind it and the text length (the group gauge).
  std::function<void(int32_t position, int32_t length)> chunkTaken;
  /// The scan for the same word has reached `position` (the pointer-table gauge).
  std::function<void(int32_t position, int32_t length)> sameWords;
};

/// The word search over one working text: each step takes the first chunk long enough to be a
/// word, counts and blanks its later occurrences and removes the chunk itself.
///
/// A chunk starts each run of non-separators and every `maxWordLen` characters of it, one
/// sooner where that would cut a surrogate pair; lone surrogates count as separators. Chunks
/// shorter than the threshold stay in the text for good; so everything before the last word's
/// chunk is dead, and each step resumes there instead of at the start. The chunk is blanked
/// rather than deleted: it always starts a run, so the text splits into the same chunks and
/// nothing has to move.
class TWordSearch final {
 public:
  TWordSearch(std::u16string text, int32_t maxWordLen, int32_t threshold);

  /// The next word, or one with Count 0 when none is left.
  TDictWord Next(const TWordSearchProgress* progress = nullptr);

  /// The working text with blanked chunks and occurrences.
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
  size_t maxWordLen_;
  size_t threshold_;
  size_t resume_ = 0;
};

/// What the main loop asks its caller.
struct TWordSearchCallbacks {
  /// After each word found, with the number found so far.
  std::function<void(int32_t found)> wordFound;
  /// Asked once, when the number found equals the slots: true ends the search.
  std::function<bool()> stopAtSlots;
  /// Asked after each word: true ends the search with the words found so far.
  std::function<bool()> cancelled;
  TWordSearchProgress progress;
};

/// Runs search steps until no word is left (or the caller stops at the slot count); the words
/// in the order they were found. A maximal length below the threshold finds nothing.
std::vector<TDictWord> SearchWords(std::u16string text, int32_t maxWordLen, int32_t threshold,
                                   int32_t slots, const TWordSearchCallbacks& callbacks = {});

/// Orders by descending weight; words of equal weight keep the order they were found in.
void OrderByWeight(std::vector<TDictWord>& words);

}  // namespace trelvan
