/*
 * Moves a tree node's record one place up or down within its own list, directly or as an undo
 * step. HasNeighbour decides for both the query and the move, so CanMoveItem and MoveItem agree.
 * MoveItemAsStep copies the order first, lets MoveItem do the work, and records a step only if
 * something moved.
 */
#include "frontend/tree_reordering.h"

#include "frontend/node_list_visit.h"
#include "tables/table_items.h"
#include "workspace/record_steps.h"

namespace trelvan {
namespace {

template <typename T>
bool HasNeighbour(const TRecordList<T>& list, const T* record, TMoveDirection direction) {
  // A record missing from the list has no neighbour in either direction.
  const int32_t index = list.IndexOf(record);
  if (index < 0) return false;
  return direction == TMoveDirection::Up ? index > 0 : index + 1 < list.Count();
}

}  // namespace

bool CanMoveItem(TProject& project, const TNodeRef& node, TMoveDirection direction) {
  bool can = false;
  VisitNodeList(project, node, [&](const auto& list, const auto* record) {
    can = HasNeighbour(list, record, direction);
  });
  return can;
}

bool MoveItem(TProject& project, const TNodeRef& node, TMoveDirection direction) {
  bool moved = false;
  VisitNodeList(project, node, [&](auto& list, const auto* record) {
    if (!HasNeighbour(list, record, direction)) return;
    // Down is expressed as the next record moving up: in A, B, C, moving A down calls MoveUp on B
    // and gives B, A, C.
    list.MoveUp(direction == TMoveDirection::Up ? record : list.Next(record));
    moved = true;
  });
  if (moved && node.kind == TNodeKind::TableEntry) {
    UpdateTableStats(*TableOfChain(project, static_cast<TTableItems*>(node.parentData)));
  }
  return moved;
}

bool MoveItemAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& node,
                    TMoveDirection direction, std::u16string caption) {
  if (node.kind == TNodeKind::TableEntry) {
    auto* chain = static_cast<TTableItems*>(node.parentData);
    TTable* table = TableOfChain(project, chain);
    if (!table) return false;
    // Must be taken before the move, as the step is recorded afterwards and needs the earlier
    // order to restore.
    std::vector<TTableItem*> before = chain->Records();
    if (!MoveItem(project, node, direction)) return false;
    workspace.Record(project,
                     TableEntriesReorder(std::move(caption), *table, *chain, std::move(before)));
    return true;
  }
  bool moved = false;
  VisitNodeList(project, node, [&](auto& list, auto* record) {
    using TRecord = std::remove_pointer_t<decltype(record)>;
    auto before = list.Records();
    if (!MoveItem(project, node, direction)) return;
    workspace.Record(project, std::make_unique<TReorderStep<TRecord>>(std::move(caption), list,
                                                                      std::move(before)));
    moved = true;
  });
  return moved;
}

}  // namespace trelvan
