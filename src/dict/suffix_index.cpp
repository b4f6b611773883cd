#include "dict/suffix_index.h"

#include <divsufsort.h>

#include <algorithm>
#include <new>

namespace trelvan {

TSuffixIndex::TSuffixIndex(std::u16string_view text) {
  if (text.empty() || text.size() > kLongest) return;
  text_ = text;
  // The units by rank, which sort as the units do: one byte each when the text holds at most
  // 256 different ones (as most scripts do), else two big-endian bytes, whose suffixes at odd
  // bytes start inside a unit and are left out.
  std::vector<uint16_t> rank(0x10000, 0);
  for (const char16_t c : text) rank[c] = 1;
  uint32_t ranks = 0;
  for (uint16_t& r : rank) r = r ? static_cast<uint16_t>(ranks++) : 0;
  const size_t width = ranks <= 256 ? 1 : 2;
  std::vector<unsigned char> bytes(text.size() * width);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint16_t r = rank[text[i]];
    if (width == 2) bytes[2 * i] = static_cast<unsigned char>(r >> 8);
    bytes[width * i + width - 1] = static_cast<unsigned char>(r & 0xFF);
  }
  std::vector<int32_t> byteSuffixes(bytes.size());
  if (divsufsort(bytes.data(), byteSuffixes.data(), static_cast<int32_t>(bytes.size())) != 0)
    throw std::bad_alloc();
  if (width == 1) {
    suffixes_ = std::move(byteSuffixes);
    return;
  }
  suffixes_.reserve(text.size());
  for (const int32_t at : byteSuffixes)
    if (at % 2 == 0) suffixes_.push_back(at / 2);
}

std::vector<int32_t> TSuffixIndex::Places(std::u16string_view word) const {
  if (word.empty()) return {};
  const std::u16string_view text = text_;
  // The suffixes that start with the word lie together: first those whose start sorts below it.
  const auto head = [&](int32_t at) { return text.substr(static_cast<size_t>(at), word.size()); };
  const auto first = std::partition_point(suffixes_.begin(), suffixes_.end(),
                                          [&](int32_t at) { return head(at) < word; });
  const auto last =
      std::partition_point(first, suffixes_.end(), [&](int32_t at) { return head(at) == word; });
  std::vector<int32_t> places(first, last);
  std::sort(places.begin(), places.end());
  return places;
}

}  // namespace trelvan
