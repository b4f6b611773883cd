#pragma once

#include <cstring>
#include <string_view>

namespace trelvan {

/// The first place of `word` in `text` at or after `from`, or npos: std::u16string_view::find,
/// but through the C library's byte search, which is many times faster over long texts.
inline size_t FindUnits(std::u16string_view text, std::u16string_view word, size_t from) {
  if (word.empty() || from > text.size() || text.size() - from < word.size())
    return std::u16string_view::npos;
  const auto* base = reinterpret_cast<const char*>(text.data());
  const size_t end = text.size() * 2;
  size_t at = from * 2;
  while (at < end) {
    const void* hit = memmem(base + at, end - at, word.data(), word.size() * 2);
    if (!hit) break;
    const auto offset = static_cast<size_t>(static_cast<const char*>(hit) - base);
    // A hit across two code units is no hit.
    if (offset % 2 == 0) return offset / 2;
    at = offset + 1;
  }
  return std::u16string_view::npos;
}

}  // namespace trelvan
