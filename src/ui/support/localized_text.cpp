/*
 * Fetches a language text through LanguageText and converts it to a QString for display.
 */
#include "ui/support/localized_text.h"

#include "loc/message_table.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

QString LocalizedText(std::u16string_view key, std::u16string_view english) {
  return ToQString(LanguageText(key, english));
}

}  // namespace trelvan::ui
