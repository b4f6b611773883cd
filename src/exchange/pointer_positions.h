#pragma once

#include <string>

#include "model/pointer_table.h"

namespace trelvan {

/// The positions of the list's pointers as a list file: a line per run of positions that follow
/// each other at the list's step ("00000100-00000104"), a lone position on its own line
/// ("00000200"); eight upper-case hexadecimal digits, every line ending with CR LF. Runs use
/// the step the list-file reader adds pointers with, so the text adds back the same pointers.
std::u16string PointerPositionsText(const TPointerTable& list);

}  // namespace trelvan
