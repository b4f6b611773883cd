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
                                                      TEncodeMode mode) {
  if (!strings) return std::nullopt;
  std::vector<std::string> result;
  result.reserve(strings->Count());
  for (const TString& string : *strings) {
    if (table)
      result.push_back(EncodeText(*table, string.stNew, charSize, lineBreakFlag, mode));
    else
      result.push_back(string.stOriginal);
  }
  return result;
}

}  // namespace trelvan
