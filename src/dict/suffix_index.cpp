#include "dict/suffix_index.h"

#include <divsufsort.h>

#include <algorithm>
#include <new>

namespace trelvan {

TSuffixIndex::TSuffixIndex(std::u16string_view text) {
  if (text.empty() || text.size() > kLongest) return;
  text_ = text;
  // Big-endian bytes sort as the code units do; the suffixes at odd bytes start inside a unit.
  std::vector<unsigned char> bytes(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<unsigned char>(text[i] >> 8);
    bytes[2 * i + 1] = static_cast<unsigned char>(text[i] & 0xFF);
  }
  std::vector<int32_t> byteSuffixes(bytes.size());
  if (divsufsort(bytes.data(), byteSuffixes.data(), static_cast<int32_t>(bytes.size())) != 0)
    throw std::bad_alloc();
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
