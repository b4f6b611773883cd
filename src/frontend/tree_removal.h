#pragma once

#include <cstdint>
#include <string>

#include "frontend/tree_node_ref.h"
#include "model/project.h"
#include "workspace/workspace.h"

namespace trelvan {

/// What Remove Item does before anything is removed.
struct TRemovePlan {
  bool removable = false;  ///< false: the command does nothing
  /// Non-empty: show it in an information box and remove nothing (a table still in use).
  std::u16string refusal;
  int32_t question = -1;  ///< message index of the Yes/No question; -1: ask none
  /// The record whose node is selected before the removal: the next sibling, the previous one
  /// for the last of its list, or the parent's data (`selectParent`) for the only one.
  void* selectAfter = nullptr;
  bool selectParent = false;
};

/// The "%s" of TableRemoveUnable for the first pointer list (ptSrcTable, ptDestTable) or
/// pointer (pnTable1, pnTable2) that uses `table`, in group order; empty when nothing does.
std::u16string TableUse(const TProject& project, const TTable* table);
/// The text of TableRemoveUnable for that use.
std::u16string TableRemoveUnableText(const std::u16string& use);

/// Decides how Remove Item goes for `node` (group, table, range, pointer list, pointer, table
/// entry).
TRemovePlan PlanRemoval(TProject& project, const TNodeRef& node);

/// Removes and frees the record of `node`, clearing every reference to it; a table entry's
/// table gets its statistics recomputed. For a pointer list, the group's grActivePtrTable
/// becomes the list selected after it, or nil when the folder is selected. Does nothing for a
/// table that is in use. Answers whether it removed anything.
bool RemoveItem(TProject& project, const TNodeRef& node);

/// Whether the record of `node` is of a kind an undo step can hold when it is removed; such a
/// removal needs no question.
bool CanRemoveAsStep(const TNodeRef& node);

/// RemoveItem as an undo step of `workspace` named `caption`, for the records a step can hold
/// (groups, tables, ranges, pointer lists, pointers, table entries). False, with nothing
/// removed, for whatever RemoveItem would not remove.
bool RemoveItemAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& node,
                      std::u16string caption);

}  // namespace trelvan
