/*
 * Spreads a block of imported text over the strings of a pointer, one character at a time. The
 * caller owns the cursor and passes it again with the next piece, so text continues in the string
 * where the last call stopped. Escapes are recognised first, then either the hat or the
 * terminators and line breaks of the table are applied.
 */
#include "exchange/legacy_string_text.h"

#include <string>

#include "tables/table_items.h"

namespace trelvan {
namespace {

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

void AppendCodeEscapes(std::u16string& out, const std::string& codes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (char byte : codes) {
    // Without the unsigned cast a byte such as 0xFF could be negative and index before kDigits;
    // 0x0A gives "/0A".
    const auto value = static_cast<unsigned char>(byte);
    out += u'/';
    out += kDigits[value >> 4];
    out += kDigits[value & 0x0F];
  }
}

const TTableItem* FindEndByChar(const TTable& table, char16_t c) {
  for (const TTableItem& item : table.tbEnds)
    if (item.tiString.size() == 1 && item.tiString[0] == c) return &item;
  return nullptr;
}

void MoveToNext(const TKStrings& strings, int32_t& cursor) {
  cursor = cursor + 1 < strings.Count() ? cursor + 1 : kNoImportCursor;
}

}  // namespace

void AppendImportedText(TKStrings& strings, int32_t& cursor, std::u16string_view text,
                        bool hatSplits, const TTable* table) {
  size_t i = 0;
  while (i < text.size() && cursor >= 0 && cursor < strings.Count()) {
    std::u16string& out = strings.ItemAt(cursor)->stNew;
    const char16_t c = text[i];
    // "[#4f]" becomes "/4f", the digits keeping their case. A sequence that is cut short or has
    // other digits falls through and is treated as plain characters.
    if (c == u'[' && i + 4 < text.size() && text[i + 1] == u'#' && IsHexDigit(text[i + 2]) &&
        IsHexDigit(text[i + 3]) && text[i + 4] == u']') {
      out += u'/';
      out += text[i + 2];
      out += text[i + 3];
      i += 5;
      continue;
    }
    ++i;
    if (hatSplits) {
      if (c == u'^')
        MoveToNext(strings, cursor);
      else
        out += c;
      continue;
    }
    if (const TTableItem* end = table ? FindEndByChar(*table, c) : nullptr) {
      AppendCodeEscapes(out, end->tiCodes);
      MoveToNext(strings, cursor);
    } else if (const TTableItem* lineBreak = table ? FindBreakByChar(*table, c) : nullptr) {
      if (lineBreak != table->tbBreaks.First()) AppendCodeEscapes(out, lineBreak->tiCodes);
      out += u"\r\n";
    } else {
      out += c;
    }
  }
  // Covers a pointer without strings: the loop never ran and the cursor still stands at 0.
  if (cursor >= strings.Count()) cursor = kNoImportCursor;
}

}  // namespace trelvan
