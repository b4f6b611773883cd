#pragma once

#include <cstdint>
#include <string>

#include "support/sinks.h"

namespace trelvan {

/// The insertion hooks of the console run: the group and pointer-table starts and every
/// shortfall become lines through ConsoleWriteLn; progress steps print nothing.
TInsertionHooks ConsoleInsertionHooks();

/// The console line for a group whose text lacks `missingBytes` bytes of room, with the
/// count in decimal and hexadecimal and the unit word in its plural form.
std::u16string NotEnoughSpaceLine(const std::u16string& groupName, int32_t missingBytes);

}  // namespace trelvan
