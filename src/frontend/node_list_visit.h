#pragma once

#include "frontend/table_lookup.h"
#include "frontend/tree_node_ref.h"
#include "model/project.h"

namespace trelvan {

/// Calls `visit(list, record)` with the list that holds the record of `node` and answers true;
/// false (without calling) for kinds that sit in no list of the project, such as folders and
/// the project itself, or when the holder cannot be found.
template <typename Visit>
bool VisitNodeList(TProject& project, const TNodeRef& node, Visit&& visit) {
  if (!node.data) return false;
  switch (node.kind) {
    case TNodeKind::Group:
      visit(project.tpGroups, static_cast<TGroup*>(node.data));
      return true;
    case TNodeKind::Table:
      visit(project.tpTables, static_cast<TTable*>(node.data));
      return true;
    case TNodeKind::InsertRange:
      if (!node.parentData) return false;
      visit(*static_cast<TBlocks*>(node.parentData), static_cast<TBlock*>(node.data));
      return true;
    case TNodeKind::PointerList: {
      auto* list = static_cast<TPointerTable*>(node.data);
      if (!list->ptGroup) return false;
      visit(list->ptGroup->grPtrTables, list);
      return true;
    }
    case TNodeKind::Pointer:
      if (!node.parentData) return false;
      visit(static_cast<TPointerTable*>(node.parentData)->ptPointers,
            static_cast<TPointer*>(node.data));
      return true;
    case TNodeKind::TableEntry:
      if (!TableOfChain(project, static_cast<TTableItems*>(node.parentData))) return false;
      visit(*static_cast<TTableItems*>(node.parentData), static_cast<TTableItem*>(node.data));
      return true;
    default:
      return false;
  }
}

}  // namespace trelvan
