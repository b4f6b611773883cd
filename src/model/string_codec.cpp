/*
 * Converts between the bytes of a game string and its editable text. A missing table is a normal
 * case in both directions: decoding then shows a hex dump, and encoding passes the original bytes
 * through.
 */
#include "model/string_codec.h"

#include "tables/text_codec.h"

namespace trelvan {

std::u16string DecodeString(const TPointerTable& ptrTable, const TTable* table,
                            std::string_view bytes, bool lineBreakFlag) {
  if (!table) return HexDumpBytes(bytes);
  return DecodeBytes(*table, bytes, lineBreakFlag, ptrTable.ptCharSize);
}

std::optional<std::vector<std::string>> EncodeStrings(const TTable* table, const TKStrings* strings,
                                                      int32_t charSize, bool lineBreakFlag,
                                                      TEncodeMode mode,
                                                      std::vector<std::u32string>* unwritable) {
  if (unwritable) unwritable->clear();
  // Nil strings give no result at all, while an empty list gives a result holding an empty vector.
  // The caller's list was cleared above, so no old entries remain in either case.
  if (!strings) return std::nullopt;
  std::vector<std::string> result;
  result.reserve(strings->Count());
  TDroppedUnits dropped;
  for (const TString& string : *strings) {
    if (table) {
      // One buffer serves all strings, so units dropped from the previous one must not carry over.
      dropped.clear();
      result.push_back(EncodeText(*table, string.stNew, charSize, lineBreakFlag, mode,
                                  unwritable ? &dropped : nullptr));
      if (unwritable) unwritable->push_back(UnwritableCharacters(string.stNew, dropped));
    } else {
      // The original bytes go in as they are: nothing is lost.
      result.push_back(string.stOriginal);
      // The empty entry keeps unwritable[i] matched to result[i].
      if (unwritable) unwritable->emplace_back();
    }
  }
  return result;
}

}  // namespace trelvan
