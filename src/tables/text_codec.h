#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"

namespace trelvan {

/// Bit 0 of tpFlags: the default line break is shown as a bare line end, and a line end in the
/// text is written as the default line break.
inline constexpr int32_t kShowLineBreaksFlag = 1;
inline bool LineBreakDisplayFlag(int32_t tpFlags) {
  return (tpFlags & kShowLineBreaksFlag) != 0;
}

/// Game bytes to text. Bytes without a character become code escapes ("/" and two upper-case
/// hex digits); line breaks and terminators are shown as code escapes, a line break followed by
/// CR LF. `charSize` (at least 1; smaller counts as 1) groups unknown bytes and makes the
/// padding after a code visible. Never reads past the end of `bytes`.
std::u16string DecodeBytes(const TTable& table, std::string_view bytes, bool lineBreakFlag,
                           int32_t charSize);
/// Appends the decoded text to `out` instead of returning it.
void DecodeBytesTo(std::u16string& out, const TTable& table, std::string_view bytes,
                   bool lineBreakFlag, int32_t charSize);

/// Every byte as a code escape.
std::u16string HexDumpBytes(std::string_view bytes);

/// How text is split into table entries.
enum TEncodeMode : uint8_t {
  emLongestMatch = 0,  ///< the longest matching text at each position: the default
  emFewestBytes = 1,   ///< the split that gives the fewest bytes (tables/fewest_bytes.h)
};

/// Positions in a text (code unit indexes, ascending) of the units an encoder dropped.
using TDroppedUnits = std::vector<size_t>;

/// Text to game bytes: characters by the longest matching text (or, with emFewestBytes, by the
/// split with the fewest bytes), code escapes as their bytes, line ends as the default line
/// break when `lineBreakFlag` is set; every code is padded with zero bytes to a multiple of
/// `charSize`. Code units the table cannot express are dropped; `dropped`, when given, gets
/// their positions appended.
std::string EncodeText(const TTable& table, std::u16string_view text, int32_t charSize,
                       bool lineBreakFlag, TEncodeMode mode = emLongestMatch,
                       TDroppedUnits* dropped = nullptr);
/// Appends the encoded bytes to `out`; the padding counts from the start of what it appends.
void EncodeTextTo(std::string& out, const TTable& table, std::u16string_view text, int32_t charSize,
                  bool lineBreakFlag, TEncodeMode mode = emLongestMatch,
                  TDroppedUnits* dropped = nullptr);

/// The characters of `text` at the `dropped` positions that the translator would miss: each
/// once, in text order, a surrogate pair as one code point. Line ends are left out: without the
/// line-break display flag they only lay out the text and are never written.
std::u32string UnwritableCharacters(std::u16string_view text, const TDroppedUnits& dropped);

}  // namespace trelvan
