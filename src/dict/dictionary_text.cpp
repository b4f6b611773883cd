/*
 * Turns the strings linked to a dictionary into one working text and walks the dictionary's own
 * strings as slots. Code escapes and lone surrogates are overwritten with TABs, which are word
 * separators, so the word search never sees them.
 */
#include "dict/dictionary_text.h"

namespace trelvan {
namespace {

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

int32_t BlankCodeEscapes(std::u16string& text) {
  int32_t blanked = 0;
  size_t at = 0;
  while ((at = text.find(u'/', at)) != std::u16string::npos) {
    if (at + 2 < text.size() && IsHexDigit(text[at + 1]) && IsHexDigit(text[at + 2])) {
      // Three units replace three, so the text keeps its length and the scan can step past them:
      // "a/0Db" becomes "a", three TABs and "b", counted once.
      text.replace(at, 3, 3, u'\t');
      ++blanked;
      at += 3;
    } else {
      ++at;
    }
  }
  return blanked;
}

size_t FindLoneSurrogate(std::u16string_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
      ++i;
    else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
      return i;
  }
  return std::u16string_view::npos;
}

int32_t BlankLoneSurrogates(std::u16string& text) {
  int32_t blanked = 0;
  // Going on from i + 1 is enough, as everything before it is already paired or blanked.
  for (size_t i = FindLoneSurrogate(text); i != std::u16string::npos;
       i = FindLoneSurrogate(text, i + 1)) {
    text[i] = u'\t';
    ++blanked;
  }
  return blanked;
}

TDictionaryText GatherDictionaryText(const TProject& project, const TGroup& dictionary) {
  TDictionaryText gathered;
  std::u16string line;
  for (const TGroup& group : project.tpGroups)
    for (const TPointerTable& list : group.grPtrTables) {
      // Compared by address, so `dictionary` must be the very group the lists point to; a copy
      // would match none.
      if (list.ptDictionary != &dictionary) continue;
      for (const TPointer& pointer : list.ptPointers)
        for (const TString& string : pointer.pnStrings) {
          // Escapes are blanked in a copy, so the project's own string stays as it is.
          line = string.stNew;
          gathered.escapes += BlankCodeEscapes(line);
          gathered.text += line;
          // Keeps a word from running across two strings. Empty strings add it too, so the text is
          // empty only when no linked list holds a string.
          gathered.text += u"\r\n";
        }
    }
  return gathered;
}

int32_t DictionarySlotCount(const TGroup& dictionary) {
  int32_t slots = 0;
  for (const TPointerTable& list : dictionary.grPtrTables)
    for (const TPointer& pointer : list.ptPointers) slots += pointer.pnStrings.Count();
  return slots;
}

int32_t DictionaryThreshold(const TGroup& dictionary) {
  // With a 2-byte code and one first byte this is 2 + 1 + 1 = 4, as a word of 3 characters would
  // only equal its code.
  return static_cast<int32_t>(dictionary.grDictCodeSize + dictionary.grDictFirstBytes.size() + 1);
}

// A const group still hands out changeable strings, which WriteDictionaryWords relies on. The
// order matches the count of DictionarySlotCount.
void ForEachDictionaryString(const TGroup& dictionary,
                             const std::function<void(TPointer&, TString&)>& visit) {
  for (TPointerTable& list : dictionary.grPtrTables)
    for (TPointer& pointer : list.ptPointers)
      for (TString& string : pointer.pnStrings) visit(pointer, string);
}

}  // namespace trelvan
