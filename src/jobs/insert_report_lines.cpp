/*
 * Turns the report of one group into lines of text. GroupReportLines calls one builder for each
 * kind of entry, and the builders share the plural form of the byte unit and the listing of
 * characters.
 */
#include "jobs/insert_report_lines.h"

#include <algorithm>

#include "loc/message_table.h"
#include "loc/number_text.h"
#include "support/format.h"
#include "support/utf.h"

namespace trelvan {
namespace {

std::u16string ByteUnit(int32_t count) {
  // BytesCount2 is the form for 2-4, BytesCount3 the one for 5 and up.
  return PluralForm(count, GetMessageText(msg::BytesCount1), GetMessageText(msg::BytesCount3),
                    GetMessageText(msg::BytesCount2));
}

// Covers the control characters below the space, 0x7F to 0x9F, and the surrogates, which are no
// characters by themselves and have no valid UTF-16 form alone.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF);
}

/// "é (U+00E9), ~ (U+007E)"; a character that cannot be shown is given by its code point only.
std::u16string CharacterList(const std::u32string& characters) {
  std::u16string list;
  for (const char32_t c : characters) {
    if (!list.empty()) list += u", ";
    const auto code = static_cast<int64_t>(c);
    // A tab followed by "A" gives "U+0009, A (U+0041)".
    if (IsControl(c)) {
      list += FormatW(u"U+%.4x", {code});
      continue;
    }
    std::u16string shown;
    AppendUtf16(shown, c);
    list += FormatW(u"%s (U+%.4x)", {shown, code});
  }
  return list;
}

}  // namespace

std::u16string NoRoomLine(const TStringWithoutRoom& failed) {
  const TReportedString& at = failed.string;
  return FormatLanguageText(u"InsertStringNoRoom", u"\"%s\" string %d found no room (%d %s).",
                            {at.listName, at.number, failed.bytes, ByteUnit(failed.bytes)});
}

std::u16string NoCodeLine(const TUnwritableString& string) {
  const TReportedString& at = string.string;
  return FormatLanguageText(u"InsertNoCodeForCharacters",
                            u"\"%s\" string %d: no code in the table for %s.",
                            {at.listName, at.number, CharacterList(string.characters)});
}

std::u16string RangeUseLine(const std::u16string& groupName, const TRangeUse& range) {
  // The end is inclusive; an empty range ends where it starts.
  const int32_t last = range.start + std::max(range.count, 1) - 1;
  // The unit word follows the size of the range, not the bytes used, since it stands after the
  // total.
  return FormatLanguageText(
      u"InsertRangeUse", u"\"%s\" $%.4x-$%.4x: %d of %d %s used, %d free.",
      {groupName, range.start, last, range.used, range.count, ByteUnit(range.count), range.Free()});
}

// Losses come before the range use; within each kind the order of the report is kept.
std::vector<std::u16string> GroupReportLines(const TGroupInsertReport& report) {
  std::vector<std::u16string> lines;
  for (const TStringWithoutRoom& failed : report.withoutRoom) lines.push_back(NoRoomLine(failed));
  for (const TUnwritableString& string : report.unwritable) lines.push_back(NoCodeLine(string));
  for (const TRangeUse& range : report.ranges)
    lines.push_back(RangeUseLine(report.groupName, range));
  return lines;
}

}  // namespace trelvan
