/*
 * Writes a finished word list into the dictionary's strings, each followed by its pointer's
 * terminator escape.
 */
#include "dict/dictionary_words.h"

#include "dict/dictionary_text.h"
#include "tables/text_codec.h"

namespace trelvan {

std::u16string TerminatorSuffix(const TProject& project, const TPointer& pointer) {
  if ((project.tpFlags & kNoDictTerminatorFlag) != 0 || !pointer.pnTable1) return {};
  const TTableItem* end = pointer.pnTable1->tbEnds.First();
  return end ? HexDumpBytes(end->tiCodes) : std::u16string();
}

void WriteDictionaryWords(const TProject& project, TGroup& dictionary,
                          const std::vector<TDictWord>& words) {
  size_t slot = 0;
  ForEachDictionaryString(dictionary, [&](TPointer& pointer, TString& string) {
    // Slots past the last word get an empty one, which clears words left from an earlier run but
    // still writes the terminator.
    const std::u16string& word = slot < words.size() ? words[slot].Str : std::u16string();
    string.stNew = word + TerminatorSuffix(project, pointer);
    ++slot;
  });
}

}  // namespace trelvan
