#pragma once

#include <string>
#include <string_view>

namespace trelvan {

/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
/// UTF-8 to UTF-16; every invalid or truncated sequence becomes one U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

inline bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
/// The code point of a high and a low surrogate.
inline char32_t CodePointOfPair(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (low - 0xDC00);
}
/// Appends `c` as one unit or as a surrogate pair.
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace trelvan
