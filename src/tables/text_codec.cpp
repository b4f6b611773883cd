#include "tables/text_codec.h"

#include <algorithm>

#include "tables/table_index.h"

namespace trelvan {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

void AppendEscape(std::u16string& out, unsigned char byte) {
  const char16_t escape[3] = {u'/', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
  out.append(escape, 3);
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

size_t UnitOf(int32_t charSize) {
  return charSize < 1 ? 1 : static_cast<size_t>(charSize);
}

}  // namespace

void DecodeBytesTo(std::u16string& out, const TTable& table, std::string_view bytes,
                   bool lineBreakFlag, int32_t charSize) {
  const size_t unit = UnitOf(charSize);
  const TTableIndex& index = table.tbIndex.Get(table);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t count = bytes.size();
  out.reserve(out.size() + count);
  size_t pos = 0;
  while (pos < count) {
    int32_t length = 0;
    const TTableIndex::TCodeEntry* entry = index.FindCode(data + pos, count - pos, length);
    if (!entry) {
      const size_t end = std::min(count, pos + unit);
      for (; pos < end; ++pos) AppendEscape(out, data[pos]);
      continue;
    }
    out.append(lineBreakFlag ? index.Text(entry->shownBegin, entry->shownLength)
                             : index.Text(entry->plainBegin, entry->plainLength));
    pos += length;
    // The padding after a code is shown, so that encoding can give it back.
    for (size_t consumed = length; consumed % unit != 0 && pos < count; ++consumed)
      AppendEscape(out, data[pos++]);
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
  out.reserve(bytes.size() * 3);
  for (const char byte : bytes) AppendEscape(out, static_cast<unsigned char>(byte));
  return out;
}

std::u16string DecodeString(const TPointerTable& ptrTable, const TTable* table,
                            std::string_view bytes, bool lineBreakFlag) {
  if (!table) return HexDumpBytes(bytes);
  return DecodeBytes(*table, bytes, lineBreakFlag, ptrTable.ptCharSize);
}

void EncodeTextTo(std::string& out, const TTable& table, std::u16string_view text, int32_t charSize,
                  bool lineBreakFlag) {
  const size_t unit = UnitOf(charSize);
  const auto appendPad = [&out, unit](size_t length) {
    if (unit > 1 && length % unit != 0) out.append(unit - length % unit, '\0');
  };
  const TTableIndex& index = table.tbIndex.Get(table);
  const bool lineEndsAreBreaks = lineBreakFlag && index.HasBreaks();
  const size_t base = out.size();
  const size_t count = text.size();
  out.reserve(out.size() + count);
  // The raw run is always the tail of `out`: the bytes spelled as code escapes since the last
  // character or line end. Only its length needs keeping.
  size_t raw = 0;
  size_t i = 0;
  while (i < count) {
    const char16_t c = text[i];
    if ((c == u'\r' || c == u'\n') && lineEndsAreBreaks) {
      // A break already spelled as code escapes just before the line end is not doubled.
      const bool spelled =
          raw > 0 && index.EndsWithBreakCode(std::string_view(out).substr(out.size() - raw));
      if (!spelled) out.append(index.DefaultBreakCode());
      if (text[i] == u'\r') ++i;
      if (i < count && text[i] == u'\n') ++i;
      appendPad(raw);
      raw = 0;
      continue;
    }
    if (c == u'/' && count - i >= 3) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high << 4 | low);
        ++raw;
        i += 3;
        continue;
      }
    }
    if (raw > 0) {
      appendPad(raw);
      raw = 0;
    }
    int32_t length = 0;
    const TTableIndex::TTextEntry* entry = index.FindText(text.data() + i, count - i, length);
    if (entry) {
      out.append(index.Codes(entry->codeBegin, entry->codeLength));
      appendPad(entry->codeLength);
      i += length;
    } else {
      ++i;  // nothing in the table writes this code unit
    }
  }
  appendPad(out.size() - base);
}

std::string EncodeText(const TTable& table, std::u16string_view text, int32_t charSize,
                       bool lineBreakFlag) {
  std::string out;
  EncodeTextTo(out, table, text, charSize, lineBreakFlag);
  return out;
}

std::optional<std::vector<std::string>> EncodeStrings(const TTable* table, const TKStrings* strings,
                                                      int32_t charSize, bool lineBreakFlag) {
  if (!strings) return std::nullopt;
  std::vector<std::string> result;
  result.reserve(strings->Count());
  for (const TString& string : *strings) {
    if (table)
      result.push_back(EncodeText(*table, string.stNew, charSize, lineBreakFlag));
    else
      result.push_back(string.stOriginal);
  }
  return result;
}

}  // namespace trelvan
