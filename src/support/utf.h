#pragma once

#include <string>
#include <string_view>

namespace trelvan {

/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
/// UTF-8 to UTF-16; every invalid or truncated sequence becomes one U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace trelvan
