#pragma once

#include <QString>
#include <string_view>

namespace trelvan::ui {

/// The text of a language key in the current language, or the English text given.
QString LocalizedText(std::u16string_view key, std::u16string_view english);

}  // namespace trelvan::ui
