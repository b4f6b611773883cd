#pragma once

#include <string>
#include <vector>

#include "frontend/tree_node_ref.h"
#include "model/group.h"
#include "model/project.h"

namespace trelvan {

/// A table that Clear on the Tables folder kept because it is in use; the window adds it to
/// the message area as a kind-3 line with the table's name as source and no line index.
struct TKeptTable {
  std::u16string source;
  std::u16string text;  ///< the TableRemoveUnable text
};

/// Whether Clear empties something for a node of this kind: group, table, pointer list and the
/// folders. The window asks ClearConfirm before ClearNode.
bool CanClearNode(TNodeKind kind);

/// Empties what the node stands for: a group's lists and ranges (and its grActivePtrTable), a
/// table's entries, a list's pointers, a folder's list (the Tables folder keeps tables in use
/// and reports them). Answers the kept tables.
std::vector<TKeptTable> ClearNode(TProject& project, const TNodeRef& node);

/// Clear on the group tabs: every string of every list of the group gets the cleared
/// translation of its pointer's pnTable2 (its first terminator as code escapes, or nothing).
void ClearGroupTranslations(TGroup& group);
/// Clear on the list tabs: the same for one list.
void ClearListTranslations(TPointerTable& list);

}  // namespace trelvan
