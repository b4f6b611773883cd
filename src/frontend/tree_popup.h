#pragma once

#include <optional>
#include <vector>

#include "frontend/command_rules.h"
#include "frontend/node_kind.h"

namespace trelvan {

/// One line of the tree's popup menu: a command, or a separator when empty.
using TPopupEntry = std::optional<TCommand>;

/// The popup menu of a tree node of the given kind, top to bottom; empty for no kind.
std::vector<TPopupEntry> TreePopupEntries(TNodeKind kind);

}  // namespace trelvan
