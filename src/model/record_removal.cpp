/*
 * Removes records from a project without leaving pointers to them behind. The single removals
 * share one order: check that the list holds the record, clear the references to it, then remove
 * it. The clearing has to come first, while the record still exists. Tables are referenced from
 * groups, pointer tables and pointers alike, so both table functions share one walk and differ
 * only in the test they pass to it.
 */
#include "model/record_removal.h"

namespace trelvan {
namespace {

/// Sets every table reference of the project for which `gone` answers true to nil.
template <typename Gone>
void DropTableReferences(TProject& project, Gone gone) {
  for (TGroup& group : project.tpGroups) {
    // These fields may be nil, so the test must accept nil as an argument.
    if (gone(group.grDictTable)) group.grDictTable = nullptr;
    for (TPointerTable& ptrTable : group.grPtrTables) {
      if (gone(ptrTable.ptSrcTable)) ptrTable.ptSrcTable = nullptr;
      if (gone(ptrTable.ptDestTable)) ptrTable.ptDestTable = nullptr;
      for (TPointer& pointer : ptrTable.ptPointers) {
        if (gone(pointer.pnTable1)) pointer.pnTable1 = nullptr;
        if (gone(pointer.pnTable2)) pointer.pnTable2 = nullptr;
      }
    }
  }
}

}  // namespace

void RemoveTable(TProject& project, TTable* table) {
  // Without this check, a table belonging to another list would lose its references here and yet
  // not be removed.
  if (project.tpTables.IndexOf(table) < 0) return;
  DropTableReferences(project, [table](const TTable* t) { return t == table; });
  project.tpTables.Remove(table);
}

void RemoveGroup(TProject& project, TGroup* group) {
  if (project.tpGroups.IndexOf(group) < 0) return;
  // The walk also covers the group being removed, which is harmless as its own pointer tables go
  // with it.
  for (TGroup& other : project.tpGroups) {
    for (TPointerTable& ptrTable : other.grPtrTables) {
      if (ptrTable.ptDictionary == group) ptrTable.ptDictionary = nullptr;
    }
  }
  project.tpGroups.Remove(group);
}

void RemovePtrTable(TGroup& group, TPointerTable* ptrTable) {
  if (group.grPtrTables.IndexOf(ptrTable) < 0) return;
  if (group.grActivePtrTable == ptrTable) group.grActivePtrTable = nullptr;
  group.grPtrTables.Remove(ptrTable);
}

void RemovePointer(TPointerTable& ptrTable, TPointer* pointer) {
  if (ptrTable.ptPointers.IndexOf(pointer) < 0) return;
  if (ptrTable.ptCursor == pointer) ptrTable.ptCursor = nullptr;
  ptrTable.ptPointers.Remove(pointer);
}

void ClearTables(TProject& project) {
  // The whole list goes, so every non-nil reference is dropped without comparing it to the list.
  DropTableReferences(project, [](const TTable* t) { return t != nullptr; });
  project.tpTables.Clear();
}

void ClearGroups(TProject& project) {
  // Only groups refer to groups, so nothing outside the list is left to clear.
  project.tpGroups.Clear();
}

void ClearPtrTables(TGroup& group) {
  group.grActivePtrTable = nullptr;
  group.grPtrTables.Clear();
}

void ClearPointers(TPointerTable& ptrTable) {
  ptrTable.ptCursor = nullptr;
  ptrTable.ptPointers.Clear();
}

}  // namespace trelvan
