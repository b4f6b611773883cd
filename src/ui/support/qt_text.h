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

// The core keeps CR LF line ends; the text panes use bare line feeds.
inline QString PaneText(std::u16string_view text) {
  QString pane = ToQString(text);
  pane.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return pane;
}

inline std::u16string CoreText(const QString& pane) {
  QString text = pane;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQString(text);
}

}  // namespace trelvan::ui
