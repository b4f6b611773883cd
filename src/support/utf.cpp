/*
 * Converts text between UTF-16 and UTF-8 one code point at a time without failing: input that
 * encodes no character becomes U+FFFD. ToUtf8 joins surrogate pairs and FromUtf8 checks each byte
 * sequence before the append helpers spell the code point in the other form. No state is kept
 * between calls.
 */
#include "support/utf.h"

#include <algorithm>
#include <cstdint>

namespace trelvan {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// `c` must not be a surrogate: it would be encoded as three bytes, so ToUtf8 replaces lone ones
// first.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
    return;
  }
  // Removing 0x10000 leaves 20 bits, ten for each half: U+1F600 leaves 0xF600 and gives D83D DE00.
  c -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (c >> 10));
  out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, CodePointOfPair(u, text[i + 1]));
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this length; C0 80 yields 0, below 0x80, and is rejected
    // as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
      out += static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    for (; j < bytes.size() && j <= i + extra; ++j) {
      const auto b = static_cast<uint8_t>(bytes[j]);
      if ((b & 0xC0) != 0x80) break;
      c = (c << 6) | (b & 0x3F);
    }
    const bool complete = j == i + 1 + extra;
    const bool valid = complete && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    AppendUtf16(out, valid ? c : kReplacement);
    // After a cut-off sequence, decoding resumes at the byte that broke it, so E2 82 41 gives
    // U+FFFD and then "A"; a complete but invalid sequence is skipped whole.
    i = complete ? j : std::max(j, i + 1);
  }
  return out;
}

}  // namespace trelvan
