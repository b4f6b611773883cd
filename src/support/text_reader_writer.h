#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace trelvan {

/// Text flags of the code-paged reader and writer: a code page in the low 16 bits and two
/// switches above it.
inline constexpr uint32_t kTextCodePageMask = 0xFFFF;
/// Reading looks for, and writing may put, a byte-order mark or a "cp" header line.
inline constexpr uint32_t kTextSignatureBit = 1u << 16;
/// Reading: only a signature picks UTF-16/UTF-8, the code page alone does not. Writing: a
/// non-Unicode code page always gets its "cp" header line.
inline constexpr uint32_t kTextExplicitBit = 1u << 17;

inline constexpr uint32_t kCodePageUtf16LE = 1200;
inline constexpr uint32_t kCodePageUtf16BE = 1201;
inline constexpr uint32_t kCodePageUtf7 = 65000;
inline constexpr uint32_t kCodePageUtf8 = 65001;

constexpr uint32_t TextFlags(uint32_t codePage, bool signature, bool explicitSignature) {
  return (codePage & kTextCodePageMask) | (signature ? kTextSignatureBit : 0u) |
         (explicitSignature ? kTextExplicitBit : 0u);
}

/// What a byte-order mark says; the numbers are those the files and callers know.
enum class TSignatureKind : int { None = 0, Utf16LE = 1, Utf16BE = 2, Utf8 = 3 };

/// The code page that conversions really use for `codePage`: itself when it is UTF-7, UTF-8 or
/// known to the converters, else the system ANSI code page.
uint32_t ConversionCodePage(uint32_t codePage);

/// Looks for a byte-order mark at `position`. A mark found is stepped over; otherwise
/// `position` is unchanged.
TSignatureKind DetectSignature(std::string_view bytes, size_t& position);
/// The same at the stream's position. Throws std::ios_base::failure when the stream fails.
TSignatureKind DetectSignature(std::istream& stream);

/// Decodes `bytes` under `flags`; `lastCodePage` (when given) receives the code page actually
/// used. Never reads outside `bytes`; undecodable bytes become U+FFFD.
std::u16string ReadCodePagedText(std::string_view bytes, uint32_t flags,
                                 uint32_t* lastCodePage = nullptr);
/// The same for the rest of a stream, from its position to its end. Throws
/// std::ios_base::failure when the stream fails.
std::u16string ReadCodePagedText(std::istream& stream, uint32_t flags,
                                 uint32_t* lastCodePage = nullptr);

/// Encodes `text` under `flags`, signature or header line first where the flags call for one.
/// Characters the code page lacks become its substitution character.
std::string WriteCodePagedText(std::u16string_view text, uint32_t flags);
/// The same, written at the stream's position. Throws std::ios_base::failure when the stream
/// fails.
void WriteCodePagedText(std::u16string_view text, std::ostream& stream, uint32_t flags);

/// True when a reader would take the start of `text` for a "cp" header line.
bool LooksLikeCodePageHeader(std::u16string_view text);

/// Reads the remaining bytes of a stream. Throws std::ios_base::failure when the stream fails.
std::string ReadRestOfStream(std::istream& stream);
/// Writes bytes to a stream. Throws std::ios_base::failure when the stream fails.
void WriteToStream(std::ostream& stream, std::string_view bytes);

}  // namespace trelvan
