#include "frontend/message_line.h"

#include "loc/message_table.h"
#include "support/format.h"

namespace trelvan {

std::u16string MessageKindName(int32_t kind) {
  switch (kind) {
    case 1:
      return GetMessageText(msg::MsgDlgInformation);
    case 2:
      return GetMessageText(msg::MsgDlgWarning);
    case 3:
      return GetMessageText(msg::MsgDlgError);
    case 4:
      return GetMessageText(msg::FatalError);
    default:
      return {};
  }
}

std::u16string FormatMessageLine(int32_t kind, const std::u16string& source, int32_t line,
                                 const std::u16string& text) {
  std::u16string result;
  if (line < 0) {
    result = source.empty() ? text : FormatW(u"%s: %s", {source, text});
  } else {
    // 64 bits, so the last line index still counts up to its number.
    const int64_t number = int64_t{line} + 1;
    std::u16string prefix = GetMessageText(msg::LineIndex);
    // Language files lose the blank that ends this text, as INI values are trimmed.
    if (!prefix.empty() && prefix.back() != u' ') prefix += u' ';
    result = source.empty() ? FormatW(u"(%s%d): %s", {prefix, number, text})
                            : FormatW(u"%s (%s%d): %s", {source, prefix, number, text});
  }
  if (kind == 0) return result;
  return FormatW(u"[%s] %s", {MessageKindName(kind), result});
}

}  // namespace trelvan
