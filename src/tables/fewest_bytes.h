#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"

namespace trelvan {

/// Appends to `out` the encoding of `text` with the fewest bytes: EncodeTextTo's rules for code
/// escapes, line ends, padding and units the table cannot express, but the text is split into
/// table entries along a shortest path over its positions, each entry matching there an edge.
/// Every item of a text counts, not only the first one the longest-match encoder takes.
/// Where several splits give as few bytes, the longest entry is taken at each position, and
/// of items with one text the first, so a text the longest-match encoder already encodes in
/// the fewest bytes comes out identical.
/// A unit no entry can cover is dropped, as by the longest-match encoder; a split that drops
/// fewer units wins over any byte count. `dropped`, when given, gets the positions of the
/// dropped units appended.
void EncodeFewestBytesTo(std::string& out, const TTable& table, std::u16string_view text,
                         int32_t charSize, bool lineBreakFlag,
                         std::vector<size_t>* dropped = nullptr);

}  // namespace trelvan
