/*
 * Reads numbers typed as text, picks plural word forms and rounds values up to a multiple. There
 * are two separate readers. The strict one, ReadNumberText, returns the value with error flags,
 * and ParseNumberText wraps it and keeps the flags in file-wide variables for callers that ask
 * afterwards. The tolerant one, ReadNumberAsTyped, accepts blanks and more hexadecimal notations,
 * signals failure by an empty optional and leaves those variables alone.
 */
#include "loc/number_text.h"

#include <limits>

namespace trelvan {
namespace {

// Written only by ParseNumberText, so a caller must read the flags before the next call replaces
// them.
bool g_decimalError = false;
bool g_hexError = false;

bool IsDecimalDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool IsHexMark(char16_t c) {
  return c == u'h' || c == u'H';
}

// True for an empty text, so callers check the length themselves.
bool AllDigits(std::u16string_view text, bool hex) {
  for (char16_t c : text) {
    if (hex ? HexDigitValue(c) < 0 : !IsDecimalDigit(c)) return false;
  }
  return true;
}

// Two to nine characters are the mark and 1 to 8 digits; at four bits a digit, the value cannot
// exceed 32 bits.
bool IsHexText(std::u16string_view text) {
  return text.size() >= 2 && text.size() <= 9 && IsHexMark(text[0]) &&
         AllDigits(text.substr(1), true);
}

// Checks the shape, not the range: "9999999999" passes here, yet ReadNumberText refuses it as too
// large.
bool IsUnsignedDecimalText(std::u16string_view text) {
  return !text.empty() && text.size() <= 10 && AllDigits(text, false);
}

}  // namespace

// The tens digit singles out the teens: 21 has last 1 and tens 2 and takes `one`, while 11 and 112
// have tens 1 and take `many`. Negative counts give remainders of zero or less and so end at
// `many`. Note that `many` comes before `few` in the parameters.
std::u16string PluralForm(int64_t count, std::u16string_view one, std::u16string_view many,
                          std::u16string_view few) {
  if (count == 1) return std::u16string(one);
  const int64_t last = count % 10;
  const int64_t tens = (count / 10) % 10;
  if (last == 1) return std::u16string(tens != 1 ? one : many);
  if (last >= 2 && last <= 4) return std::u16string(tens != 1 ? few : many);
  return std::u16string(many);
}

bool IsNumberText(std::u16string_view text) {
  return IsHexText(text) || IsUnsignedDecimalText(text);
}

// After "-" only decimal digits count, so "-h10" and a lone "-" are refused. A leading "+" is
// refused too, although ReadNumberText takes it.
bool IsSignedNumberText(std::u16string_view text) {
  if (!text.empty() && text[0] == u'-') return IsUnsignedDecimalText(text.substr(1));
  return IsNumberText(text);
}

TNumberTextResult ReadNumberText(std::u16string_view text) {
  TNumberTextResult result;
  // Raised in advance and lowered only on success or for a hexadecimal text, so the early returns
  // below report failure with value 0.
  result.decimalError = true;
  if (text.empty()) return result;
  if (IsHexMark(text[0])) {
    result.decimalError = false;
    if (!IsHexText(text)) {
      result.hexError = true;
      return result;
    }
    uint32_t value = 0;
    // "h1F" gives 1, then 1 * 16 + 15 = 31. Unsigned arithmetic lets eight digits fill the top bit
    // without signed overflow.
    for (char16_t c : text.substr(1)) value = value * 16 + static_cast<uint32_t>(HexDigitValue(c));
    result.value = static_cast<int32_t>(value);
    return result;
  }
  bool negative = false;
  std::u16string_view digits = text;
  if (digits[0] == u'-' || digits[0] == u'+') {
    negative = digits[0] == u'-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || !AllDigits(digits, false)) return result;
  // Accumulate with the limit of the sign, so "-2147483648" is read but "2147483648" is not.
  const int64_t limit = negative ? int64_t{1} << 31 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (char16_t c : digits) {
    magnitude = magnitude * 10 + (c - u'0');
    // Checking after each digit keeps the 64-bit magnitude from overflowing, however long the text
    // is.
    if (magnitude > limit) return result;
  }
  // Negated while still 64 bits wide, since 2147483648 does not fit in int32_t but its negative
  // does.
  result.value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  result.decimalError = false;
  return result;
}

// After "hG" the hexadecimal flag is up and the decimal one down; a following "12" returns 12 and
// leaves the hexadecimal flag up.
int32_t ParseNumberText(std::u16string_view text) {
  const TNumberTextResult result = ReadNumberText(text);
  g_decimalError = result.decimalError;
  // The hexadecimal flag belongs to hexadecimal readings only; a decimal one leaves it alone.
  if (!text.empty() && IsHexMark(text[0])) g_hexError = result.hexError;
  return result.value;
}

bool NumberTextDecimalError() {
  return g_decimalError;
}
bool NumberTextHexError() {
  return g_hexError;
}

// 13 with multiple 8 leaves 5 and gives 13 - 5 + 8 = 16; -13 leaves -5 and gives -8.
int64_t RoundUpTo(int64_t value, int64_t multiple) {
  // Also keeps a zero multiple away from the division below.
  if (multiple < 2) return value;
  const int64_t remainder = value % multiple;
  if (remainder == 0) return value;
  // C++ division truncates towards zero, so a negative value is already rounded up.
  return remainder > 0 ? value - remainder + multiple : value - remainder;
}

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// `limit` must be small enough that one more multiplication by `base` cannot wrap 64 bits; the
// callers pass at most 0xFFFFFFFF.
std::optional<uint64_t> DigitsValue(std::u16string_view digits, int base, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char16_t c : digits) {
    const int digit = HexDigit(c);
    // HexDigit also knows the letters, so the comparison with `base` is what refuses "1A" as
    // decimal.
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> ReadNumberAsTyped(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  // The sign is taken off before the notation is examined, so "-$10" is -16 while "$-10" is
  // refused.
  const bool negative = text.starts_with(u"-");
  if (negative || text.starts_with(u"+")) text.remove_prefix(1);
  std::u16string_view hex;
  // A leading mark takes precedence over a trailing one: "h10h" leaves "10h", whose last letter is
  // no digit, and is refused.
  if (text.starts_with(u"$") || text.starts_with(u"h") || text.starts_with(u"H"))
    hex = text.substr(1);
  else if (text.starts_with(u"0x") || text.starts_with(u"0X"))
    hex = text.substr(2);
  else if (text.ends_with(u"h") || text.ends_with(u"H"))
    hex = text.substr(0, text.size() - 1);
  // A bare mark such as "$" or "0x" leaves `hex` empty and falls through to the decimal reading,
  // which refuses it because the mark is still in `text`.
  if (!hex.empty()) {
    if (hex.size() > 8) return std::nullopt;
    const std::optional<uint64_t> value = DigitsValue(hex, 16, 0xFFFFFFFFu);
    if (!value) return std::nullopt;
    const auto bits = static_cast<uint32_t>(*value);
    // The negation wraps modulo 2^32, so "-$FFFFFFFF" gives 1.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  const std::optional<uint64_t> value =
      DigitsValue(text, 10, negative ? uint64_t{1} << 31 : 0x7FFFFFFFu);
  if (!value) return std::nullopt;
  const auto bits = static_cast<uint32_t>(*value);
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace trelvan
