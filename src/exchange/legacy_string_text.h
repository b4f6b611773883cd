#pragma once

#include <cstdint>
#include <string_view>

#include "model/pointer_table.h"
#include "tables/table.h"

namespace trelvan {

/// The string of a pointer that imported text goes to: an index into its pnStrings, or
/// kNoImportCursor once the text has run past the last string.
inline constexpr int32_t kNoImportCursor = -1;

/// Distributes the text of one "[STRINGSTART]" block over the pointer's strings, appending to
/// the stNew of the string at `cursor` and moving the cursor on:
///  - "[#XY]" (two hexadecimal digits) becomes the code escape "/XY";
///  - with `hatSplits` (method 3), "^" moves to the next string;
///  - otherwise a character that marks a terminator of `table` becomes the terminator's code
///    escapes and moves to the next string, and one that marks a line break becomes a line end
///    (behind the break's code escapes unless it is the default break).
/// Text left once the cursor has passed the last string is dropped.
void AppendImportedText(TKStrings& strings, int32_t& cursor, std::u16string_view text,
                        bool hatSplits, const TTable* table);

}  // namespace trelvan
