/*
 * Converts dictionary settings between their stored values and the entries and texts a user edits.
 * The code-size pair and the first-bytes pair each undo one another, and the count origin goes out
 * as hexadecimal text and comes back through the shared number reader. Nothing here keeps state,
 * so the calls need no order except that typed first bytes should pass through CleanFirstBytesText
 * before FirstBytesOfText.
 */
#include "dict/dictionary_options.h"

#include <algorithm>

#include "loc/number_text.h"

namespace trelvan {
namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

// Size 3 big-endian gives (3 - 2) * 2 + 1 + 1 = 4, and CodeSizeOfEntry turns 4 back into 3 / 2 + 2
// = 3 with remainder 1, so big-endian.
int32_t CodeSizeEntry(uint8_t codeSize, bool bigEndian) {
  if (codeSize < 2 || codeSize > 4) return 0;
  return (codeSize - 2) * 2 + 1 + (bigEndian ? 1 : 0);
}

TCodeSizeChoice CodeSizeOfEntry(int32_t entry) {
  if (entry < 1 || entry > 6) return {};
  return {static_cast<uint8_t>((entry - 1) / 2 + 2), (entry - 1) % 2 == 1};
}

std::u16string FirstBytesText(std::string_view bytes) {
  std::u16string text;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would otherwise shift to a negative index into
    // kDigits.
    const auto byte = static_cast<uint8_t>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::u16string CleanFirstBytesText(std::u16string_view text) {
  std::u16string clean(text);
  for (char16_t& c : clean) {
    // Must come before the digit test: HexValue knows only upper-case letters, so "a" would become
    // "0".
    if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
    if (HexValue(c) < 0) c = u'0';
  }
  return clean;
}

std::string FirstBytesOfText(std::u16string_view text) {
  std::string bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    // One bad digit drops the whole pair, and lower-case letters count as bad here.
    if (high < 0 || low < 0) continue;
    bytes += static_cast<char>(high << 4 | low);
  }
  return bytes;
}

std::u16string CountOriginText(int32_t origin) {
  // Unsigned, so the shift brings in zeros and the loop ends for negative origins too: -1 gives
  // "hFFFFFFFF".
  auto value = static_cast<uint32_t>(origin);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  // An origin of 10 gives "A", then "0A", and so "h0A".
  if (digits.size() < 2) digits.insert(digits.begin(), u'0');
  return u"h" + digits;
}

std::optional<int32_t> ReadCountOrigin(std::u16string_view text) {
  if (!IsNumberText(text)) return std::nullopt;
  const TNumberTextResult read = ReadNumberText(text);
  const bool hex = text.front() == u'h' || text.front() == u'H';
  if (hex ? read.hexError : read.decimalError) return std::nullopt;
  return read.value;
}

int32_t MaxWordLenOfText(std::u16string_view text) {
  const std::optional<int32_t> value = ReadCountOrigin(text);
  return std::clamp(value.value_or(0), 2, 64);
}

}  // namespace trelvan
