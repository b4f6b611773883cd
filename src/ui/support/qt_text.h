#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace trelvan::ui {

/// The core holds UTF-16 text; QString is UTF-16 too, so these are plain copies.
inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

}  // namespace trelvan::ui
