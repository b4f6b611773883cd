#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tables/table.h"

namespace trelvan {

/// Appends a new item with empty code and text to its chain and returns it; the caller fills
/// it and then calls UpdateTableStats.
TTableItem* AddCharItem(TTable& table);
TTableItem* AddBreakItem(TTable& table);
TTableItem* AddEndItem(TTable& table);

/// Frees every item of `chain` (one of the table's three) and resets its statistic; for the
/// characters also tbMaxTextLen. A chain of another table is left alone.
void ClearItemChain(TTable& table, TTableItems& chain);
/// Frees the items of all three chains.
void ClearTableItems(TTable& table);
/// Removes `item` from `chain` and frees it, then recomputes the statistics. A nil item or one
/// not in the chain changes nothing; a chain that is not one of the table's only recomputes.
void RemoveTableItem(TTable& table, TTableItems& chain, const TTableItem* item);
/// Recomputes the four maxima; call it after changing items directly.
void UpdateTableStats(TTable& table);

/// The item whose code is the longest prefix of `bytes`; at equal length a terminator beats a
/// line break and a line break a character, and the first item of a chain wins. Nil for none
/// or for no bytes.
TTableItem* FindCodeItem(const TTable& table, std::string_view bytes);
TTableItem* FindCodeItem(const TTable& table, const void* bytes, int32_t count);
/// The character item whose text is the longest prefix of `text`, code unit by code unit.
TTableItem* FindCharItem(const TTable& table, std::u16string_view text);
/// The first line-break item whose text is exactly `c`.
TTableItem* FindBreakByChar(const TTable& table, char16_t c);

/// Replaces the characters by the 224 one-byte codes 20..FF standing for U+0020..U+00FF.
void AnsiFill(TTable& table);

}  // namespace trelvan
