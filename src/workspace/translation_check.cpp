/*
 * Encodes a translation on trial and reports its size and the characters that were dropped for
 * want of a code.
 */
#include "workspace/translation_check.h"

namespace trelvan {

TTranslationCheck CheckTranslation(const TPointerTable& list, const TPointer& pointer,
                                   std::u16string_view text, bool lineBreakFlag, TEncodeMode mode) {
  TTranslationCheck check;
  // Without an encoding table the size stays unset and both lists empty, which callers can tell
  // from a size of 0.
  if (!pointer.pnTable2) return check;
  TDroppedUnits dropped;
  check.size = static_cast<int32_t>(
      EncodeText(*pointer.pnTable2, text, list.ptCharSize, lineBreakFlag, mode, &dropped).size());
  for (const size_t at : dropped)
    if (at < text.size() && text[at] != u'\r' && text[at] != u'\n') check.uncodable.push_back(at);
  check.characters = UnwritableCharacters(text, dropped);
  return check;
}

}  // namespace trelvan
