#pragma once

#include <string>
#include <vector>

#include "insert/insert_report.h"

namespace trelvan {

/// The lines of what became of a group's text after its engine run, for the console and the
/// result dialog alike: each string without room, each string with characters the table has no
/// code for, then the use of every insert range.
std::vector<std::u16string> GroupReportLines(const TGroupInsertReport& report);
/// The lines of GroupReportLines for one string.
std::u16string NoRoomLine(const TStringWithoutRoom& failed);
std::u16string NoCodeLine(const TUnwritableString& string);
std::u16string RangeUseLine(const std::u16string& groupName, const TRangeUse& range);

}  // namespace trelvan
