#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "insert/insert_report.h"
#include "support/sinks.h"

namespace trelvan {

/// The insertion hooks of the console run: the group and pointer-table starts and every
/// shortfall become lines through ConsoleWriteLn; progress steps print nothing.
TInsertionHooks ConsoleInsertionHooks();

/// The console line for a group whose text lacks `missingBytes` bytes of room, with the
/// count in decimal and hexadecimal and the unit word in its plural form.
std::u16string NotEnoughSpaceLine(const std::u16string& groupName, int32_t missingBytes);

/// The console lines of what became of a group's text, printed after its engine run: each
/// string without room, each string with characters the table has no code for, then the use of
/// every insert range.
std::vector<std::u16string> GroupReportLines(const TGroupInsertReport& report);
/// The lines of GroupReportLines for one string.
std::u16string NoRoomLine(const TStringWithoutRoom& failed);
std::u16string NoCodeLine(const TUnwritableString& string);
std::u16string RangeUseLine(const std::u16string& groupName, const TRangeUse& range);

}  // namespace trelvan
