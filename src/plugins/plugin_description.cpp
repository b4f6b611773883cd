/*
 * Chooses a plug-in's display text from three sources in turn. An empty text counts as absent, so
 * the plug-in's own code runs only when the language has no text for it.
 */
#include "plugins/plugin_description.h"

#include <optional>

#include "loc/message_table.h"
#include "plugins/plugin_calls.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan {

std::u16string DecodePluginDescription(std::string_view bytes) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  // The mark is cut before decoding, so bytes holding nothing else give an empty text.
  if (bytes.starts_with(kUtf8Mark)) return FromUtf8(bytes.substr(kUtf8Mark.size()));
  return CodePageToWide(SystemAnsiCodePage(), bytes);
}

std::u16string PluginDescription(const TDLL& dll) {
  if (std::optional<std::u16string> text = LookupLanguageText(dll.Name); text && !text->empty())
    return std::move(*text);
  if (const std::optional<std::string> bytes = CallDescription(dll)) {
    std::u16string text = DecodePluginDescription(*bytes);
    if (!text.empty()) return text;
  }
  return GetMessageText(msg::PluginNoDescription);
}

}  // namespace trelvan
