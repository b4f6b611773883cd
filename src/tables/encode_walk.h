#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/output_cursor.h"
#include "tables/table_index.h"

namespace trelvan {

// The rules both text encoders share: which positions of a text are code escapes or line ends,
// and how codes are padded. Only the choice of the character entry differs between them.

/// The code unit size in bytes: at least 1.
inline size_t UnitSizeOf(int32_t charSize) {
  return charSize < 1 ? 1 : static_cast<size_t>(charSize);
}

/// Zero bytes that bring `length` to a multiple of `unit`.
inline size_t PaddingOf(size_t length, size_t unit) {
  return length % unit == 0 ? 0 : unit - length % unit;
}

inline int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// CR, LF and "/": the code units that may start a line end or a code escape.
inline constexpr uint64_t kEncodeSpecialUnits = 1ull << u'\r' | 1ull << u'\n' | 1ull << u'/';

inline bool IsSpecialUnit(char16_t c) {
  return c < 64 && ((kEncodeSpecialUnits >> c) & 1) != 0;
}

/// True when a code escape ("/" and two hex digits) starts at `i`; `byte` gets its value.
inline bool CodeEscapeAt(const char16_t* units, size_t i, size_t count, char& byte) {
  if (units[i] != u'/' || count - i < 3) return false;
  const int high = HexDigitValue(units[i + 1]);
  const int low = HexDigitValue(units[i + 2]);
  if (high < 0 || low < 0) return false;
  byte = static_cast<char>(high << 4 | low);
  return true;
}

/// The units one line end takes from `i` on: CR, LF or CR LF.
inline size_t LineEndLength(const char16_t* units, size_t i, size_t count) {
  size_t end = i;
  if (units[end] == u'\r') ++end;
  if (end < count && units[end] == u'\n') ++end;
  return end - i;
}

/// Text to game bytes, appended to `out`. Code escapes give their bytes; line ends give the
/// default line break when `lineEndsAreBreaks`, unless a break is already spelled as code
/// escapes just before them; at every other position `choose(i, written, length)` names the
/// character entry to take (nil drops the unit), where `written` counts the bytes appended so
/// far. Every code is padded with zero bytes to a multiple of `unit`, a run of code escapes as
/// a whole, and the result as a whole at the end. `singleBytesFirst` (for a choice of the
/// longest match and a unit of one byte) writes the characters with a SingleByteCode without
/// asking `choose`: most text is a run of them.
template <typename Choose>
void EncodeWalk(std::string& out, const TTableIndex& index, std::u16string_view text, size_t unit,
                bool lineEndsAreBreaks, bool singleBytesFirst, Choose&& choose) {
  const char* codes = index.CodeData();
  const std::string_view defaultBreak = index.DefaultBreakCode();
  const size_t base = out.size();
  const char16_t* units = text.data();
  const size_t count = text.size();
  TOutputCursor<std::string> cursor(out, count);
  const auto pad = [&cursor, unit](size_t length) {
    if (unit > 1 && length % unit != 0) cursor.Fill('\0', unit - length % unit);
  };
  // The raw run is always the tail of the output: the bytes spelled as code escapes since the
  // last character or line end. Only its length needs keeping.
  size_t raw = 0;
  size_t i = 0;
  while (i < count) {
    if (singleBytesFirst) {
      const size_t start = i;
      char* at = cursor.Reserve(count - i);
      for (int32_t code = 0; i < count && !IsSpecialUnit(units[i]) &&
                             (code = index.SingleByteCode(units[i])) >= 0;
           ++i)
        *at++ = static_cast<char>(code);
      cursor.Advance(at);
      if (i > start) {
        raw = 0;  // with one-byte units a run of code escapes needs no padding
        continue;
      }
    }
    if (IsSpecialUnit(units[i])) {
      if (units[i] != u'/' && lineEndsAreBreaks) {
        // A break already spelled as code escapes just before the line end is not doubled.
        if (raw == 0 || !index.EndsWithBreakCode(cursor.Tail(raw)))
          cursor.Write(defaultBreak.data(), defaultBreak.size());
        i += LineEndLength(units, i, count);
        pad(raw);
        raw = 0;
        continue;
      }
      char byte = 0;
      if (CodeEscapeAt(units, i, count, byte)) {
        cursor.Write(&byte, 1);
        ++raw;
        i += 3;
        continue;
      }
    }
    if (raw > 0) {
      pad(raw);
      raw = 0;
    }
    int32_t length = 0;
    const TTableIndex::TTextEntry* entry = choose(i, cursor.Used() - base, length);
    if (entry) {
      cursor.WriteFromIndex(codes + entry->codeBegin, entry->codeLength);
      pad(entry->codeLength);
      i += length;
    } else {
      ++i;  // nothing in the table writes this code unit
    }
  }
  pad(cursor.Used() - base);
}

}  // namespace trelvan
