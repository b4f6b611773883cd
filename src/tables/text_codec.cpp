/*
 * Turns bytes into text and text into bytes with the table's index. Decoding takes the longest
 * code at each position and writes bytes without a match as "/XX" escapes. Encoding hands the text
 * to a walk that asks for the longest matching text, or to a separate routine when the fewest
 * bytes are wanted. Positions that could not be encoded are collected on request, and
 * UnwritableCharacters turns them into a list of characters.
 */
#include "tables/text_codec.h"

#include <algorithm>

#include "support/utf.h"
#include "tables/encode_walk.h"
#include "tables/fewest_bytes.h"
#include "tables/output_cursor.h"
#include "tables/table_index.h"

namespace trelvan {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Writes exactly three units without a terminating zero, 0A becoming "/0A", and returns the
// position behind them; the caller provides the room.
char16_t* WriteEscape(char16_t* out, unsigned char byte) {
  out[0] = u'/';
  out[1] = kHexDigits[byte >> 4];
  out[2] = kHexDigits[byte & 15];
  return out + 3;
}

void AppendEscape(std::u16string& out, unsigned char byte) {
  char16_t escape[3];
  WriteEscape(escape, byte);
  out.append(escape, 3);
}

}  // namespace

void DecodeBytesTo(std::u16string& out, const TTable& table, std::string_view bytes,
                   bool lineBreakFlag, int32_t charSize) {
  const size_t unit = UnitSizeOf(charSize);
  const TTableIndex& index = table.tbIndex.Get(table);
  // Points into the index's own storage, so the table must not change before the loop ends.
  const char16_t* texts = index.TextData();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t count = bytes.size();
  TOutputCursor<std::u16string> cursor(out, count + count / 2);
  size_t pos = 0;
  while (pos < count) {
    int32_t length = 0;
    const TTableIndex::TCodeEntry* entry = index.FindCode(data + pos, count - pos, length);
    if (!entry) {
      // Without a match a whole unit is escaped, so that the next lookup starts at a unit boundary
      // again; the minimum covers a cut-off unit at the end.
      const size_t group = std::min(unit, count - pos);
      char16_t* at = cursor.Reserve(3 * group);
      for (size_t k = 0; k < group; ++k) at = WriteEscape(at, data[pos++]);
      cursor.Advance(at);
      continue;
    }
    // Both decoded forms were prepared when the index was built, so the flag merely selects which
    // one is copied.
    if (lineBreakFlag)
      cursor.WriteFromIndex(texts + entry->shownBegin, entry->shownLength);
    else
      cursor.WriteFromIndex(texts + entry->plainBegin, entry->plainLength);
    pos += length;
    if (unit > 1) {
      // The padding after a code is shown, so that encoding can give it back.
      const size_t padding = std::min((unit - length % unit) % unit, count - pos);
      char16_t* at = cursor.Reserve(3 * padding);
      for (size_t k = 0; k < padding; ++k) at = WriteEscape(at, data[pos++]);
      cursor.Advance(at);
    }
  }
}

std::u16string DecodeBytes(const TTable& table, std::string_view bytes, bool lineBreakFlag,
                           int32_t charSize) {
  std::u16string out;
  DecodeBytesTo(out, table, bytes, lineBreakFlag, charSize);
  return out;
}

std::u16string HexDumpBytes(std::string_view bytes) {
  std::u16string out;
  // Each byte takes three units, so this is the exact final size.
  out.reserve(bytes.size() * 3);
  for (const char byte : bytes) AppendEscape(out, static_cast<unsigned char>(byte));
  return out;
}

void EncodeTextTo(std::string& out, const TTable& table, std::u16string_view text, int32_t charSize,
                  bool lineBreakFlag, TEncodeMode mode, TDroppedUnits* dropped) {
  if (mode == emFewestBytes) {
    EncodeFewestBytesTo(out, table, text, charSize, lineBreakFlag, dropped);
    return;
  }
  const TTableIndex& index = table.tbIndex.Get(table);
  const char16_t* units = text.data();
  const size_t count = text.size();
  const size_t unit = UnitSizeOf(charSize);
  EncodeWalk(out, index, text, unit, lineBreakFlag && index.HasBreaks(), unit == 1,
             [&index, units, count, dropped](size_t i, size_t, int32_t& length) {
               const TTableIndex::TTextEntry* entry = index.FindText(units + i, count - i, length);
               // Records the index in `text` where no entry matched; with a null `dropped` the
               // lookup works the same and nothing is recorded.
               if (!entry && dropped) dropped->push_back(i);
               return entry;
             });
}

std::string EncodeText(const TTable& table, std::u16string_view text, int32_t charSize,
                       bool lineBreakFlag, TEncodeMode mode, TDroppedUnits* dropped) {
  std::string out;
  EncodeTextTo(out, table, text, charSize, lineBreakFlag, mode, dropped);
  return out;
}

// Lists each character once, in the order of its first appearance in `dropped`: dropped units
// "abab" give "ab". Positions beyond the text and line-end characters are passed over.
std::u32string UnwritableCharacters(std::u16string_view text, const TDroppedUnits& dropped) {
  std::u32string characters;
  for (size_t k = 0; k < dropped.size(); ++k) {
    const size_t i = dropped[k];
    if (i >= text.size() || text[i] == u'\r' || text[i] == u'\n') continue;
    char32_t c = text[i];
    // Both halves of a pair are dropped together: no table entry holds half a character.
    if (IsHighSurrogate(text[i]) && k + 1 < dropped.size() && dropped[k + 1] == i + 1 &&
        i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = CodePointOfPair(text[i], text[i + 1]);
      // Skips the low half, which would otherwise be listed as a character of its own. A lone
      // surrogate stays as its bare value.
      ++k;
    }
    if (characters.find(c) == std::u32string::npos) characters += c;
  }
  return characters;
}

}  // namespace trelvan
