#pragma once

#include "model/pointer_table.h"

namespace trelvan {

// Commands that rework the pointers of one pointer table. They change only the records; the
// window rebuilds the tree, the property rows and the string list and marks the project
// modified as each command requires.

/// Lays out the insertion positions: the first pointer keeps pnInsertPos, each further one gets
/// the previous position plus the insertion step (effective fields), and every pnInsertRef
/// becomes the effective reference. Nothing (false) when both the effective pointer size and
/// the effective string length are 0 or less.
bool FixPointersPositions(TPointerTable& table);

/// Every pointer gets pnTable1 = ptSrcTable and pnTable2 = ptDestTable.
void ResetTableLinks(TPointerTable& table);

/// Frees the destination parameters, or makes them as a copy of the source fields.
void ToggleInsertionFields(TPointerTable& table);

/// Sorts the pointers by pnPos (the descending order with `descending`). The selected string
/// (ptItemIndex, counted over the strings of all pointers) follows its pointer; an index that
/// selects no string becomes -1.
void SortPointers(TPointerTable& table, bool descending);

}  // namespace trelvan
