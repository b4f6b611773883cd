#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// The sorted suffixes of a text, to find every place of a word without scanning the text.
class TSuffixIndex final {
 public:
  /// Texts longer than this many code units are not indexed.
  static constexpr size_t kLongest = (size_t{1} << 30) - 1;

  /// Indexes a copy of `text`; a text longer than kLongest gets an empty index.
  explicit TSuffixIndex(std::u16string_view text);

  /// Every place where `word` starts, overlapping ones included, in text order.
  std::vector<int32_t> Places(std::u16string_view word) const;

  /// The indexed text and the starts of its suffixes in sorted order.
  std::u16string_view Text() const { return text_; }
  const std::vector<int32_t>& Suffixes() const { return suffixes_; }

 private:
  std::u16string text_;
  std::vector<int32_t> suffixes_;
};

}  // namespace trelvan
