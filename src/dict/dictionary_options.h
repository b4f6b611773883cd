#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelvan {

/// The entry of the code-size box: 0 for size 1 (and any size but 2-4), then 2, 2 big-endian,
/// 3, 3 big-endian, 4, 4 big-endian.
int32_t CodeSizeEntry(uint8_t codeSize, bool bigEndian);
/// The size and byte order an entry of the code-size box stands for; entry 0 for any other.
struct TCodeSizeChoice {
  uint8_t codeSize = 1;
  bool bigEndian = false;
};
TCodeSizeChoice CodeSizeOfEntry(int32_t entry);

/// First bytes as the edit shows them: two upper-case hexadecimal digits per byte.
std::u16string FirstBytesText(std::string_view bytes);
/// The edit's text with a-f raised to A-F and anything else that is no hexadecimal digit
/// replaced by "0".
std::u16string CleanFirstBytesText(std::u16string_view text);
/// The bytes of hexadecimal digit pairs; a single digit left over at the end is ignored.
std::string FirstBytesOfText(std::u16string_view text);

/// The count origin as the edit shows it: "h" and at least two upper-case hexadecimal digits.
std::u16string CountOriginText(int32_t origin);
/// A decimal number of 1 to 10 digits that fits a signed 32-bit value, or "h"/"H" and 1 to 8
/// hexadecimal digits; nothing for any other text.
std::optional<int32_t> ReadCountOrigin(std::u16string_view text);

/// The word length a typed text gives the spin edit, kept within 2 to 64: a hexadecimal text
/// gives its value, a decimal one its value, an invalid one 0 (so 2).
int32_t MaxWordLenOfText(std::u16string_view text);

}  // namespace trelvan
