#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pointer_table.h"
#include "tables/text_codec.h"

namespace trelvan {

/// What a translation comes to when it is written: its encoded size and the characters its
/// table has no code for, which the insertion leaves out.
struct TTranslationCheck {
  std::optional<int32_t> size;    ///< none when the pointer has no table to encode with
  std::vector<size_t> uncodable;  ///< code-unit positions of those characters, ascending
  std::u32string characters;      ///< each of them once, in text order
};

/// Encodes `text` as the translation of `pointer` in `list` would be encoded. Line ends that
/// only lay out the text (without the line-break flag) never count as characters without a code.
TTranslationCheck CheckTranslation(const TPointerTable& list, const TPointer& pointer,
                                   std::u16string_view text, bool lineBreakFlag, TEncodeMode mode);

}  // namespace trelvan
