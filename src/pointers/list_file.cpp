/*
 * Loads list files as lines and cuts a line into its two number texts. Blank lines have to be
 * skipped first, then a line goes through one of the two splitters and each part through
 * ParseListHex. The splitters check no digits, so a bad number shows only in that last step.
 */
#include "pointers/list_file.h"

#include <filesystem>

#include "loc/message_table.h"
#include "support/code_paged_string_list.h"
#include "support/format.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan {
namespace {

bool IsBlank(char16_t c) {
  return c <= u' ';
}

TListLine SplitAtDash(std::u16string_view line, bool wholeLineIsStart) {
  // Only the first dash divides: "10-20-30" gives "10" and "20-30", which ParseListHex then
  // refuses.
  const size_t dash = line.find(u'-');
  if (dash == std::u16string_view::npos) {
    const std::u16string whole(TrimListText(line));
    return wholeLineIsStart ? TListLine{whole, whole} : TListLine{u"", whole};
  }
  return {std::u16string(TrimListText(line.substr(0, dash))),
          std::u16string(TrimListText(line.substr(dash + 1)))};
}

}  // namespace

std::optional<int32_t> ParseListHex(std::u16string_view text) {
  // Eight digits fill the 32 bits exactly, so the shift below loses none: "1F" becomes 1 and then
  // 1 * 16 + 15 = 31.
  if (text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char16_t c : text) {
    uint32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else
      return std::nullopt;
    value = (value << 4) | digit;
  }
  return static_cast<int32_t>(value);
}

std::u16string_view TrimListText(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

TListLine SplitPointerListLine(std::u16string_view line) {
  return SplitAtDash(line, true);
}

TListLine SplitRangeListLine(std::u16string_view line) {
  return SplitAtDash(TrimListText(line), false);
}

bool IsBlankListLine(std::u16string_view line) {
  return TrimListText(line).empty();
}

std::optional<std::vector<std::u16string>> ReadListFile(const std::u16string& fileName,
                                                        uint32_t codePage) {
  TCodePagedStringList lines(codePage);
  const std::filesystem::path path(ToUtf8(fileName));
  std::error_code error;
  // With the error argument a failed file query gives false instead of throwing, and a directory
  // is refused before loading.
  if (!std::filesystem::is_regular_file(path, error) || !lines.LoadFromFile(path)) {
    ReportMessage(mkError, u"", 0, false, FormatMessageText(msg::LoadFileError, {fileName}));
    return std::nullopt;
  }
  return lines.Lines();
}

}  // namespace trelvan
