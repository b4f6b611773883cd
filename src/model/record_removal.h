#pragma once

#include "model/group.h"
#include "model/pointer_table.h"
#include "model/project.h"
#include "tables/table.h"

namespace trelvan {

// Removing a record through these functions frees it and first sets to nil every reference the
// rest of the project holds to it, so no reference is left dangling. Each does nothing for nil or
// for a record its list does not hold.

/// Clears ptSrcTable, ptDestTable, pnTable1, pnTable2 and grDictTable that name the table.
void RemoveTable(TProject& project, TTable* table);
/// Clears ptDictionary of the pointer tables (of other groups) that name the group.
void RemoveGroup(TProject& project, TGroup* group);
/// Clears the group's grActivePtrTable when it is this table.
void RemovePtrTable(TGroup& group, TPointerTable* ptrTable);
/// Clears the table's ptCursor when it is this pointer.
void RemovePointer(TPointerTable& ptrTable, TPointer* pointer);

// The same for whole lists.
void ClearTables(TProject& project);
void ClearGroups(TProject& project);
void ClearPtrTables(TGroup& group);
void ClearPointers(TPointerTable& ptrTable);

}  // namespace trelvan
