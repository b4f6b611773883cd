#pragma once

#include "frontend/node_kind.h"

namespace trelvan {

/// A node of the project tree as the editing commands see it. `data` is the record shown (for
/// a folder: the list it stands for); `parentData` is the data of the parent node, which the
/// commands need for the records that only their holder knows: a range (TBlocks), a pointer
/// (TPointerTable) and a table entry (its chain, TTableItems).
struct TNodeRef {
  TNodeKind kind = TNodeKind::None;
  void* data = nullptr;
  void* parentData = nullptr;
};

}  // namespace trelvan
