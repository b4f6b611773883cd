#pragma once

#include "model/project.h"
#include "tables/table.h"

namespace trelvan {

/// The table of the project that owns `chain` (one of its three entry chains); nil for none.
TTable* TableOfChain(const TProject& project, const TTableItems* chain);

}  // namespace trelvan
