#pragma once

#include "app/tree_node_ref.h"
#include "model/project.h"

namespace trelvan {

enum class TMoveDirection { Up, Down };

/// Whether the record of `node` has a neighbour in that direction within its list. A project
/// node never moves: it is the only top-level node of its tree.
bool CanMoveItem(TProject& project, const TNodeRef& node, TMoveDirection direction);

/// Swaps the record with its neighbour (down: the next record moves up); answers false and
/// changes nothing when it cannot. A moved table entry drops its table's lookup index, as the
/// first of equal codes wins.
bool MoveItem(TProject& project, const TNodeRef& node, TMoveDirection direction);

}  // namespace trelvan
