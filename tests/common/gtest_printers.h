#pragma once

#include <ostream>
#include <string>

#include "support/utf.h"

// Lets GoogleTest print UTF-16 strings readably in failure messages.
namespace std {
inline void PrintTo(const u16string& text, ostream* os) { *os << '"' << trelvan::ToUtf8(text) << '"'; }
}  // namespace std
