#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/node_kind.h"

namespace trelvan {
struct TProject;
}

namespace trelvan::ui {

/// A node of the project tree that is worth an object: the project, the folders, the tables,
/// the groups and the pointer lists. Table entries, ranges and pointers can be counted by the
/// hundred thousand; they get no node and are addressed as a row of their holder node.
struct TTreeNode final {
  TNodeKind kind = TNodeKind::None;
  void* data = nullptr;  ///< the record shown, or the list a folder stands for
  TTreeNode* parent = nullptr;
  int32_t row = 0;         ///< position among the parent's children
  int32_t recordRows = 0;  ///< holders of record rows: their count at the last build
  std::vector<std::unique_ptr<TTreeNode>> children;

  int32_t RowCount() const {
    return children.empty() ? recordRows : static_cast<int32_t>(children.size());
  }
};

/// The kind of the record rows under a node of kind `holder`; None when it holds none.
TNodeKind RecordRowKind(TNodeKind holder);

/// The record shown at `row` under a holder node, as the list is now; nil when out of range.
void* RecordAt(const TTreeNode& holder, int32_t row);

/// The nodes of one project, rebuilt as a whole from its records.
class TTreeSkeleton final {
 public:
  /// Drops the old nodes and builds them from `project`; nil leaves the skeleton empty.
  void Build(TProject* project);

  const TTreeNode* Root() const { return root_.get(); }

  /// The node that shows `data`; nil when no node does (records in rows have none).
  const TTreeNode* NodeOf(const void* data) const;

  /// The holder and row of the record row that shows `data`; {nil, -1} when none does.
  std::pair<const TTreeNode*, int32_t> RecordRowOf(const void* data) const;

 private:
  TTreeNode* AddNode(TTreeNode& parent, TNodeKind kind, void* data);

  std::unique_ptr<TTreeNode> root_;
  std::unordered_map<const void*, TTreeNode*> byData_;
  std::vector<TTreeNode*> holders_;
};

}  // namespace trelvan::ui
