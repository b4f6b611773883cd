#pragma once

#include <string>
#include <vector>

#include "frontend/tree_clearing.h"
#include "workspace/workspace.h"

namespace trelvan {

/// Clear as one undo step, for every node CanClearNode takes, with the effect of ClearNode:
/// each record goes into a removal step (and comes back at its place with everything that named
/// it), a table's entries into a table content step. Nothing is recorded when nothing was there
/// to clear. Answers the tables kept because they are in use.
std::vector<TKeptTable> ClearNodeAsStep(TWorkspace& workspace, TProject& project,
                                        const TNodeRef& node, std::u16string caption);

}  // namespace trelvan
