/*
 * Clears a tree node so that the whole change can be undone as one step, in one of two ways. For
 * lists of records it first builds the removal steps, which change nothing yet, then wraps them in
 * a TStepGroup that Perform carries out. For table entries it makes the change at once between the
 * start and the finish of a TTableContentEdit and hands the result to Record. Both ways rely on
 * the node's kind matching its untyped pointers.
 */
#include "frontend/tree_clearing_step.h"

#include <memory>
#include <utility>

#include "frontend/tree_removal.h"
#include "tables/table_items.h"
#include "workspace/basic_steps.h"
#include "workspace/record_steps.h"
#include "workspace/table_content_edit.h"

namespace trelvan {
namespace {

using TSteps = std::vector<std::unique_ptr<TEditCommand>>;

// Removals are made before anything is removed and run last record first, so that Undo, which
// runs them backwards, puts every record back at the index it had.
template <typename T, typename MakeStep>
void AddRemovals(TSteps& steps, const TRecordList<T>& list, MakeStep makeStep) {
  // Takes a separate vector of record pointers and walks it from the end. Records A, B, C give the
  // steps C, B, A; Undo runs A, B, C, so A returns to index 0, B to 1 and C to 2.
  const std::vector<T*> records = list.Records();
  for (auto record = records.rbegin(); record != records.rend(); ++record)
    steps.push_back(makeStep(**record));
}

// The single removals get an empty caption here and in the other helpers, since the caller's
// caption goes to the TStepGroup around them.
void AddListRemovals(TSteps& steps, TGroup& group) {
  AddRemovals(steps, group.grPtrTables,
              [&group](TPointerTable& list) { return PtrTableRemoval(u"", group, list); });
}

void AddRangeRemovals(TSteps& steps, TBlocks& blocks) {
  AddRemovals(steps, blocks, [&blocks](TBlock& block) { return BlockRemoval(u"", blocks, block); });
}

std::vector<TKeptTable> AddUnusedTableRemovals(TSteps& steps, TProject& project) {
  std::vector<TKeptTable> kept;
  AddRemovals(steps, project.tpTables, [&](TTable& table) -> std::unique_ptr<TEditCommand> {
    const std::u16string use = TableUse(project, &table);
    if (use.empty()) return TableRemoval(u"", project, table);
    // The tables are visited last to first, so inserting at the front puts the reported ones back
    // into project order, as ClearUnusedTables reports them.
    kept.insert(kept.begin(), {table.tbName, TableRemoveUnableText(use)});
    return nullptr;
  });
  // A table in use leaves a null step behind; these must go before the list becomes a TStepGroup.
  // If every table is in use the list ends up empty and nothing is performed.
  std::erase(steps, nullptr);
  return kept;
}

void RecordTableEdit(TWorkspace& workspace, TProject& project, TTable& table, TTableItems* chain,
                     std::u16string caption) {
  // Has to be constructed before the entries are cleared, as it captures the content that Undo
  // brings back.
  TTableContentEdit edit(table);
  // A null chain stands for the whole table, as the Table case passes it; otherwise just the one
  // chain is emptied.
  if (chain)
    ClearItemChain(table, *chain);  // the chain object stays; it holds the copies now
  else
    ClearTableItems(table);
  UpdateTableStats(table);
  // Finish may answer null, and then no step is recorded.
  if (auto step = edit.Finish(std::move(caption))) workspace.Record(project, std::move(step));
}

}  // namespace

std::vector<TKeptTable> ClearNodeAsStep(TWorkspace& workspace, TProject& project,
                                        const TNodeRef& node, std::u16string caption) {
  if (!node.data) return {};
  TSteps steps;
  std::vector<TKeptTable> kept;
  switch (node.kind) {
    case TNodeKind::Group: {
      auto* group = static_cast<TGroup*>(node.data);
      // All steps for lists and ranges go into the same group, so a single Undo restores both.
      AddListRemovals(steps, *group);
      AddRangeRemovals(steps, group->grBlocks);
      break;
    }
    case TNodeKind::Table:
      RecordTableEdit(workspace, project, *static_cast<TTable*>(node.data), nullptr,
                      std::move(caption));
      // RecordTableEdit has already made and recorded the change, so the shared Perform at the end
      // is bypassed.
      return {};
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      if (node.parentData)
        RecordTableEdit(workspace, project, *static_cast<TTable*>(node.parentData),
                        static_cast<TTableItems*>(node.data), std::move(caption));
      return {};
    case TNodeKind::PointerList: {
      auto* list = static_cast<TPointerTable*>(node.data);
      AddRemovals(steps, list->ptPointers,
                  [list](TPointer& pointer) { return PointerRemoval(u"", *list, pointer); });
      break;
    }
    case TNodeKind::TablesFolder:
      kept = AddUnusedTableRemovals(steps, project);
      break;
    case TNodeKind::GroupsFolder:
      AddRemovals(steps, project.tpGroups,
                  [&project](TGroup& group) { return GroupRemoval(u"", project, group); });
      break;
    case TNodeKind::InsertRangesFolder:
      AddRangeRemovals(steps, *static_cast<TBlocks*>(node.data));
      break;
    case TNodeKind::PointerListsFolder:
      if (node.parentData) AddListRemovals(steps, *static_cast<TGroup*>(node.parentData));
      break;
    default:
      return {};
  }
  // An empty list of steps would leave an undo step that does nothing. The kept tables are still
  // reported in that case.
  if (!steps.empty())
    workspace.Perform(project, std::make_unique<TStepGroup>(std::move(caption), std::move(steps)));
  return kept;
}

}  // namespace trelvan
