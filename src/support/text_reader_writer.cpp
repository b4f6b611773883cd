/*
 * Converts between bytes and UTF-16 text, choosing the encoding from flags, a byte-order mark or a
 * leading "cp" line with a code page number. Reading settles the code page first, steps over the
 * mark or line, and then decodes the rest. Writing mirrors this and adds a header line where the
 * text itself could be mistaken for one. UTF-16 is handled here unit by unit, while other
 * encodings go through the code page converters. The stream overloads wrap the same logic, and the
 * two raw stream helpers turn stream failures into exceptions.
 */
#include "support/text_reader_writer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "support/code_pages.h"

namespace trelvan {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
// The reader looks for the end of a header line within this many bytes.
constexpr size_t kHeaderWindow = 8;

// A header's number: plain decimal digits naming a code page the converters know.
template <typename Char>
std::optional<uint32_t> HeaderCodePage(std::basic_string_view<Char> digits) {
  // Five digits are the most that fit the header window beside "cp" and a line break, and they
  // also keep `value` far from overflowing.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  uint32_t value = 0;
  for (Char c : digits) {
    if (c < Char('0') || c > Char('9')) return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - Char('0'));
  }
  if (!IsValidCodePage(value)) return std::nullopt;
  return value;
}

// Steps over a "cp" header line at `position` and returns its code page; leaves `position`
// alone when there is none.
std::optional<uint32_t> ReadHeaderLine(std::string_view bytes, size_t& position) {
  const std::string_view window = bytes.substr(position, kHeaderWindow);
  const size_t k = window.find_first_of("\r\n");
  // A line break at index 4 to 7 means two to five digits after "cp". For "cp1252\r\n" k is 6 and
  // the digits are "1252"; "cp1\n" has k 3 and stays ordinary text.
  if (k == std::string_view::npos || k < 4) return std::nullopt;
  if ((window[0] != 'c' && window[0] != 'C') || (window[1] != 'p' && window[1] != 'P'))
    return std::nullopt;
  const std::optional<uint32_t> codePage = HeaderCodePage(window.substr(2, k - 2));
  if (!codePage) return std::nullopt;
  size_t next = position + k + 1;
  // Any run of CRs with one LF after it counts as a single line end, so "\r\r\n" leaves nothing
  // behind; a break that starts with LF is just that one byte.
  if (window[k] == kCR) {
    while (next < bytes.size() && bytes[next] == kCR) ++next;
    if (next < bytes.size() && bytes[next] == kLF) ++next;
  }
  position = next;
  return codePage;
}

// An odd last byte is dropped: 5 bytes give 2 units. Surrogates are copied without checking that
// they pair up.
std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<uint8_t>(bytes[2 * i]);
    const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
    text[i] = bigEndian ? static_cast<char16_t>(first << 8 | second)
                        : static_cast<char16_t>(second << 8 | first);
  }
  return text;
}

void AppendUtf16Units(std::string& out, std::u16string_view text, bool bigEndian) {
  out.reserve(out.size() + text.size() * 2);
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
}

}  // namespace

uint32_t ConversionCodePage(uint32_t codePage) {
  if (codePage == kCodePageUtf7 || codePage == kCodePageUtf8 || IsValidCodePage(codePage))
    return codePage;
  return SystemAnsiCodePage();
}

TSignatureKind DetectSignature(std::string_view bytes, size_t& position) {
  // substr throws when the position lies past the end, so that case is answered first; a position
  // exactly at the end just gives an empty rest.
  if (position > bytes.size()) return TSignatureKind::None;
  const std::string_view rest = bytes.substr(position);
  if (rest.starts_with("\xFF\xFE")) {
    position += 2;
    return TSignatureKind::Utf16LE;
  }
  if (rest.starts_with("\xFE\xFF")) {
    position += 2;
    return TSignatureKind::Utf16BE;
  }
  if (rest.starts_with("\xEF\xBB\xBF")) {
    position += 3;
    return TSignatureKind::Utf8;
  }
  return TSignatureKind::None;
}

TSignatureKind DetectSignature(std::istream& stream) {
  if (!stream) throw std::ios_base::failure("Stream read error");
  const std::istream::pos_type start = stream.tellg();
  if (start == std::istream::pos_type(-1)) throw std::ios_base::failure("Stream cannot seek");
  std::array<char, 3> buffer{};
  stream.read(buffer.data(), buffer.size());
  // Fewer than three bytes set the fail and eof bits, which is normal for a short stream; only the
  // bad bit is an error. It has to be tested before clear() wipes it.
  if (stream.bad()) throw std::ios_base::failure("Stream read error");
  const auto got = static_cast<size_t>(stream.gcount());
  // seekg does nothing on a failed stream, so the state left by a short read must go first.
  stream.clear();
  size_t position = 0;
  const TSignatureKind kind = DetectSignature(std::string_view(buffer.data(), got), position);
  // Goes back to just behind the mark, or to the start without one: after FF FE, three bytes were
  // read but the stream ends up at start + 2.
  stream.seekg(start + static_cast<std::streamoff>(position));
  if (!stream) throw std::ios_base::failure("Stream cannot seek");
  return kind;
}

std::u16string ReadCodePagedText(std::string_view bytes, uint32_t flags, uint32_t* lastCodePage) {
  const uint32_t codePage = flags & kTextCodePageMask;
  const bool signature = (flags & kTextSignatureBit) != 0;
  size_t position = 0;

  TSignatureKind kind = signature ? DetectSignature(bytes, position) : TSignatureKind::None;
  // Without a mark, the requested code page itself may select a Unicode form, unless the explicit
  // bit forbids it.
  if ((flags & kTextExplicitBit) == 0 && kind == TSignatureKind::None) {
    if (codePage == kCodePageUtf16LE) kind = TSignatureKind::Utf16LE;
    if (codePage == kCodePageUtf16BE) kind = TSignatureKind::Utf16BE;
    if (codePage == kCodePageUtf8) kind = TSignatureKind::Utf8;
  }

  uint32_t used = ConversionCodePage(codePage);
  if (signature) {
    switch (kind) {
      case TSignatureKind::Utf16LE:
        used = kCodePageUtf16LE;
        break;
      case TSignatureKind::Utf16BE:
        used = kCodePageUtf16BE;
        break;
      case TSignatureKind::Utf8:
        used = kCodePageUtf8;
        break;
      case TSignatureKind::None:
        // A header line is looked for only when neither a mark nor the code page chose a Unicode
        // form. "cp1251\r\nabc" asked for as 1252 is then read as 1251, if the converters know it,
        // and decoding starts at "abc".
        used = ReadHeaderLine(bytes, position).value_or(used);
        break;
    }
  }
  if (lastCodePage != nullptr) *lastCodePage = used;

  const std::string_view rest = bytes.substr(std::min(position, bytes.size()));
  if (kind == TSignatureKind::Utf16LE || kind == TSignatureKind::Utf16BE)
    return Utf16Units(rest, kind == TSignatureKind::Utf16BE);
  return CodePageToWide(used, rest);
}

std::u16string ReadCodePagedText(std::istream& stream, uint32_t flags, uint32_t* lastCodePage) {
  return ReadCodePagedText(ReadRestOfStream(stream), flags, lastCodePage);
}

// Applies the length and digit limits of ReadHeaderLine to text not yet encoded. Text that ends
// right after the digits counts too, although the reader wants a line break.
bool LooksLikeCodePageHeader(std::u16string_view text) {
  std::u16string_view piece = text.substr(0, kHeaderWindow);
  piece = piece.substr(0, piece.find(u'\n'));
  piece = piece.substr(0, piece.find(u'\r'));
  if (piece.size() < 4 || piece.size() > 7) return false;
  // Only the low byte is compared, so U+0163 passes for "c" as well; such a match merely leads to
  // a header line being written.
  const char16_t c = piece[0] & 0xFF;
  const char16_t p = piece[1] & 0xFF;
  if ((c != u'c' && c != u'C') || (p != u'p' && p != u'P')) return false;
  return HeaderCodePage(piece.substr(2)).has_value();
}

std::string WriteCodePagedText(std::u16string_view text, uint32_t flags) {
  const uint32_t codePage = flags & kTextCodePageMask;
  std::string out;
  if (codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE) {
    const bool bigEndian = codePage == kCodePageUtf16BE;
    if ((flags & kTextSignatureBit) != 0) out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    AppendUtf16Units(out, text, bigEndian);
    return out;
  }
  // An unknown code page is written in the one the reader falls back to, so nothing is lost.
  const uint32_t used = ConversionCodePage(codePage);
  // The explicit bit has an effect only inside this branch; without the signature bit neither a
  // mark nor a header line is written.
  if ((flags & kTextSignatureBit) != 0) {
    if (used == kCodePageUtf8) {
      out = "\xEF\xBB\xBF";
    } else if ((flags & kTextExplicitBit) != 0 || LooksLikeCodePageHeader(text)) {
      // Text that begins like "cp1252" would lose its first line on reading. With a real header in
      // front, the reader removes that one line and keeps the text's own.
      out = "cp" + std::to_string(used) + "\r\n";
    }
  }
  out += WideToCodePage(used, text);
  return out;
}

void WriteCodePagedText(std::u16string_view text, std::ostream& stream, uint32_t flags) {
  WriteToStream(stream, WriteCodePagedText(text, flags));
}

std::string ReadRestOfStream(std::istream& stream) {
  if (!stream) throw std::ios_base::failure("Stream read error");
  std::string bytes;
  std::array<char, 65536> buffer;
  // The last, short read fails but still delivers bytes, so gcount keeps the loop going. For 65537
  // bytes the reads give 65536, 1 and 0.
  while (stream.read(buffer.data(), buffer.size()) || stream.gcount() > 0)
    bytes.append(buffer.data(), static_cast<size_t>(stream.gcount()));
  if (stream.bad()) throw std::ios_base::failure("Stream read error");
  // Reaching the end leaves eof and fail set; clearing them lets the caller go on using the
  // stream.
  stream.clear();
  return bytes;
}

// Does not flush, so an error in bytes still buffered can surface later, outside this call.
void WriteToStream(std::ostream& stream, std::string_view bytes) {
  if (!stream) throw std::ios_base::failure("Stream write error");
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) throw std::ios_base::failure("Stream write error");
}

}  // namespace trelvan
