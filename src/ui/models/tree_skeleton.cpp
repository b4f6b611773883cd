/*
 * Builds the nodes behind the project tree and finds them again by record address. Build() walks
 * tables and groups and calls AddNode() for each node, which links it under its parent, enters it
 * in byData_ and, if it holds record rows, in holders_. The tree owns the nodes through root_ and
 * the child lists; the map and the holder list merely point into it. Row counts are taken at build
 * time while RecordAt() reads the live lists, so they agree until the records change.
 */
#include "ui/models/tree_skeleton.h"

#include "model/project.h"

namespace trelvan::ui {
namespace {

// Each cast depends on the data pointer that Build() stored for that kind; the cases must match
// those of RecordRowKind() and RecordAt().
int32_t CurrentRecordCount(const TTreeNode& holder) {
  switch (holder.kind) {
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      return static_cast<const TTableItems*>(holder.data)->Count();
    case TNodeKind::InsertRangesFolder:
      return static_cast<const TBlocks*>(holder.data)->Count();
    case TNodeKind::PointerList:
      return static_cast<const TPointerTable*>(holder.data)->ptPointers.Count();
    default:
      return 0;
  }
}

}  // namespace

TNodeKind RecordRowKind(TNodeKind holder) {
  switch (holder) {
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      return TNodeKind::TableEntry;
    case TNodeKind::InsertRangesFolder:
      return TNodeKind::InsertRange;
    case TNodeKind::PointerList:
      return TNodeKind::Pointer;
    default:
      return TNodeKind::None;
  }
}

void* RecordAt(const TTreeNode& holder, int32_t row) {
  switch (holder.kind) {
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      return static_cast<const TTableItems*>(holder.data)->ItemAt(row);
    case TNodeKind::InsertRangesFolder:
      return static_cast<const TBlocks*>(holder.data)->ItemAt(row);
    case TNodeKind::PointerList:
      return static_cast<const TPointerTable*>(holder.data)->ptPointers.ItemAt(row);
    default:
      return nullptr;
  }
}

TTreeNode* TTreeSkeleton::AddNode(TTreeNode& parent, TNodeKind kind, void* data) {
  auto node = std::make_unique<TTreeNode>();
  node->kind = kind;
  node->data = data;
  node->parent = &parent;
  // Taken before the node is appended, so the number of children so far is its own position.
  node->row = static_cast<int32_t>(parent.children.size());
  if (RecordRowKind(kind) != TNodeKind::None) {
    // Reads kind and data from the node, so both have to be set before this.
    node->recordRows = CurrentRecordCount(*node);
    holders_.push_back(node.get());
  }
  byData_[data] = node.get();
  parent.children.push_back(std::move(node));
  // The node lives on the heap behind a unique_ptr, so its address stays the same when the child
  // list grows; byData_, holders_ and parent pointers rely on that.
  return parent.children.back().get();
}

void TTreeSkeleton::Build(TProject* project) {
  // The map and the holder list point into the tree, so all three are emptied together, even when
  // no project follows.
  root_.reset();
  byData_.clear();
  holders_.clear();
  if (!project) return;

  root_ = std::make_unique<TTreeNode>();
  root_->kind = TNodeKind::Project;
  root_->data = project;
  byData_[project] = root_.get();

  TTreeNode* tables = AddNode(*root_, TNodeKind::TablesFolder, &project->tpTables);
  for (TTable& table : project->tpTables) {
    TTreeNode* node = AddNode(*tables, TNodeKind::Table, &table);
    AddNode(*node, TNodeKind::TerminatorsFolder, &table.tbEnds);
    AddNode(*node, TNodeKind::LineBreaksFolder, &table.tbBreaks);
    AddNode(*node, TNodeKind::CharactersFolder, &table.tbChars);
  }
  TTreeNode* groups = AddNode(*root_, TNodeKind::GroupsFolder, &project->tpGroups);
  for (TGroup& group : project->tpGroups) {
    TTreeNode* node = AddNode(*groups, TNodeKind::Group, &group);
    AddNode(*node, TNodeKind::InsertRangesFolder, &group.grBlocks);
    TTreeNode* lists = AddNode(*node, TNodeKind::PointerListsFolder, &group.grPtrTables);
    // A pointer list is both a child node here and the holder of its pointers, which get no nodes.
    for (TPointerTable& list : group.grPtrTables) AddNode(*lists, TNodeKind::PointerList, &list);
  }
}

const TTreeNode* TTreeSkeleton::NodeOf(const void* data) const {
  const auto it = byData_.find(data);
  return it == byData_.end() ? nullptr : it->second;
}

std::pair<const TTreeNode*, int32_t> TTreeSkeleton::RecordRowOf(const void* data) const {
  if (!data) return {nullptr, -1};
  for (const TTreeNode* holder : holders_) {
    // Bounded by the count from the last build, so a row found here is one that the model also
    // reports to its views.
    for (int32_t row = 0; row < holder->recordRows; ++row)
      if (RecordAt(*holder, row) == data) return {holder, row};
  }
  return {nullptr, -1};
}

}  // namespace trelvan::ui
