/*
 * Turns text into a one-line escaped form and back, in one pass over UTF-16 code units each way.
 * UnescapeText reads what EscapeText writes, but the round trip normalizes line breaks: a lone CR
 * or LF comes back as CR LF. Malformed escapes raise no error; they are resolved by fixed rules
 * while reading.
 */
#include "support/escape_text.h"

#include <cstdint>

namespace trelvan {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

std::u16string EscapeText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'\t':
        out += u"\\t";
        break;
      case u'\r':
      case u'\n':
        out += u"\\n";
        // CR LF and LF CR are one line break.
        if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') &&
            text[i + 1] != c) {
          // Skipping the partner keeps a mixed pair as one break, while two equal units stay two:
          // CR LF CR LF gives \n\n, and so does LF LF.
          ++i;
        }
        break;
      case u'"':
        out += u"\\\"";
        break;
      case u'\\':
        out += u"\\\\";
        break;
      default:
        if (c < 32) {
          out += u"\\[00";
          // Values here are below 32, so the two leading digits are fixed and two nibbles suffice:
          // 27 becomes \[001B].
          out += kHexDigits[c >> 4];
          out += kHexDigits[c & 15];
          out += u']';
        } else {
          out += c;
        }
        break;
    }
  }
  return out;
}

std::u16string UnescapeText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i++];
    if (c != u'\\') {
      out += c;
      continue;
    }
    if (i == text.size()) {
      out += c;  // a lone backslash at the end stays
      break;
    }
    const char16_t next = text[i++];
    switch (next) {
      case u'n':
        out += u"\r\n";
        break;
      case u'r':
        break;
      case u't':
        out += u'\t';
        break;
      case u'[': {
        // j scans ahead while i stays behind the bracket, so an unclosed \[ can be undone: \[41]
        // gives "A", but \[41x gives "[41x".
        size_t j = i;
        uint32_t value = 0;
        while (j < text.size() && j - i < 4 && HexDigitValue(text[j]) >= 0) {
          value = value * 16 + static_cast<uint32_t>(HexDigitValue(text[j]));
          ++j;
        }
        if (j < text.size() && text[j] == u']') {
          out += static_cast<char16_t>(value);
          i = j + 1;
        } else if (j == text.size() && j > i) {
          return out;  // digits that run into the end: nothing more to read
        } else {
          out += u'[';  // go on with the character behind the bracket
        }
        break;
      }
      default:
        out += next;
        break;
    }
  }
  return out;
}

}  // namespace trelvan
