#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace trelvan {

/// One reading that the charset detector offers for some bytes.
struct TCharsetGuess {
  uint32_t codePage = 0;
  /// The detector's confidence, 0 to 100.
  int32_t confidence = 0;
};

/// The detector's readings of `bytes` that name an encoding with a code page the conversions
/// know, most confident first; UTF-16 and UTF-32 are left out, since they are only ever taken
/// from a byte-order mark. The detector looks at the first 8 KB or so only.
std::vector<TCharsetGuess> GuessCharsets(std::string_view bytes);

}  // namespace trelvan
