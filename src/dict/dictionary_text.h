#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/project.h"
#include "support/utf.h"

namespace trelvan {

/// U+0000, TAB, LF and CR split the working text; a word never holds one.
inline bool IsWordSeparator(char16_t c) {
  return c == 0 || c == u'\t' || c == u'\n' || c == u'\r';
}

/// True when `at` falls between the two halves of a surrogate pair: no word may start or end
/// there.
inline bool SplitsSurrogatePair(std::u16string_view text, size_t at) {
  return at > 0 && at < text.size() && IsHighSurrogate(text[at - 1]) && IsLowSurrogate(text[at]);
}

/// The first surrogate from `from` on that is not half of a pair, or npos.
size_t FindLoneSurrogate(std::u16string_view text, size_t from = 0);

/// Replaces every surrogate that is not half of a pair by a TAB, so that no word holds one: a
/// TBL file cannot keep it. Returns how many it replaced.
int32_t BlankLoneSurrogates(std::u16string& text);

/// Replaces every code escape ("/" and two hexadecimal digits) by three TABs; returns how many
/// it replaced. A "/" without two digits behind it stays an ordinary character.
int32_t BlankCodeEscapes(std::u16string& text);

/// The translations a dictionary is meant to compress, escapes blanked, each line ended by
/// CR LF; `escapes` counts the blanked code escapes (one game byte each).
struct TDictionaryText {
  std::u16string text;
  int32_t escapes = 0;
};

/// Gathers the stNew of every string of the pointer tables (of any group) that name
/// `dictionary` in ptDictionary, in project order.
TDictionaryText GatherDictionaryText(const TProject& project, const TGroup& dictionary);

/// The number of strings of the dictionary group: one word each.
int32_t DictionarySlotCount(const TGroup& dictionary);

/// The shortest word worth a code: the code's bytes plus one.
int32_t DictionaryThreshold(const TGroup& dictionary);

/// Visits the dictionary group's own strings in slot order with the pointer that holds each.
void ForEachDictionaryString(const TGroup& dictionary,
                             const std::function<void(TPointer&, TString&)>& visit);

}  // namespace trelvan
