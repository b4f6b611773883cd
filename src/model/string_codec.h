#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pointer_table.h"
#include "tables/table.h"
#include "tables/text_codec.h"

namespace trelvan {

/// DecodeBytes with the pointer table's ptCharSize, or HexDumpBytes when there is no table.
std::u16string DecodeString(const TPointerTable& ptrTable, const TTable* table,
                            std::string_view bytes, bool lineBreakFlag);

/// The bytes to insert for the strings of one pointer, in order: EncodeText of each stNew (in
/// `mode`), or a copy of stOriginal when there is no table. Nothing for nil strings. The plug-in
/// layer turns the result into its exchange list. `unwritable`, when given, gets one entry per
/// string: the characters the table had no code for (UnwritableCharacters), empty for none.
std::optional<std::vector<std::string>> EncodeStrings(
    const TTable* table, const TKStrings* strings, int32_t charSize, bool lineBreakFlag,
    TEncodeMode mode = emLongestMatch, std::vector<std::u32string>* unwritable = nullptr);

}  // namespace trelvan
