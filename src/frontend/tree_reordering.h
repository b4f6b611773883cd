#pragma once

#include <string>

#include "frontend/tree_node_ref.h"
#include "model/project.h"
#include "workspace/workspace.h"

namespace trelvan {

enum class TMoveDirection { Up, Down };

/// Whether the record of `node` has a neighbour in that direction within its list. A project
/// node never moves: it is the only top-level node of its tree.
bool CanMoveItem(TProject& project, const TNodeRef& node, TMoveDirection direction);

/// Swaps the record with its neighbour (down: the next record moves up); answers false and
/// changes nothing when it cannot. A moved table entry drops its table's lookup index, as the
/// first of equal codes wins.
bool MoveItem(TProject& project, const TNodeRef& node, TMoveDirection direction);

/// MoveItem as an undo step of `workspace` named `caption`. False, with nothing moved, for a
/// move MoveItem would refuse.
bool MoveItemAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& node,
                    TMoveDirection direction, std::u16string caption);

}  // namespace trelvan
