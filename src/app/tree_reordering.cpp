/*
 * Moves a tree node's record within its list. Both functions reach the list through VisitNodeList
 * and ask the same neighbour test, so a move succeeds exactly where the check allows it.
 */
#include "app/tree_reordering.h"

#include "app/node_list_visit.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

template <typename T>
bool HasNeighbour(const TRecordList<T>& list, const T* record, TMoveDirection direction) {
  const int32_t index = list.IndexOf(record);
  if (index < 0) return false;
  // With three records, index 2 cannot go down, because 2 + 1 is not below 3.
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
    // The test above guarantees that a next record exists when the direction is down.
    list.MoveUp(direction == TMoveDirection::Up ? record : list.Next(record));
    moved = true;
  });
  if (moved && node.kind == TNodeKind::TableEntry) {
    UpdateTableStats(*TableOfChain(project, static_cast<TTableItems*>(node.parentData)));
  }
  return moved;
}

}  // namespace trelvan
