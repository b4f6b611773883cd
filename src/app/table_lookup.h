#pragma once

#include "app/node_kind.h"
#include "model/project.h"
#include "tables/table.h"

namespace trelvan {

/// The table of the project that owns `chain` (one of its three entry chains); nil for none.
TTable* TableOfChain(const TProject& project, const TTableItems* chain);

/// The node kind of the folder that shows the chain of an entry in this state.
TNodeKind FolderKindOfState(TItemState state);

}  // namespace trelvan
