/*
 * Works out what removing a tree node would do and carries the removal out, either directly or as
 * an undo step. PlanRemoval is the shared first stage: it finds the record in its list, picks the
 * node to select afterwards, and either refuses a table still in use or names the question to ask.
 * RemoveItem and RemoveItemAsStep both make that plan themselves and stop on a refusal, so a
 * caller cannot bypass the check for used tables. Neither of them asks the question; that is left
 * to the caller. The plan has to be made while the record is still in its list, because the
 * neighbours are found by index.
 */
#include "frontend/tree_removal.h"

#include "frontend/node_list_visit.h"
#include "loc/message_table.h"
#include "model/record_removal.h"
#include "support/format.h"
#include "tables/table_items.h"
#include "workspace/record_steps.h"

namespace trelvan {
namespace {

// Leaves the plan untouched when the record is not in the list, so `removable` stays false. With
// records A, B, C, removing A selects B, removing C (index 2, the last) selects B at index 1, and
// removing the only record of a list selects the parent.
template <typename T>
void PlanSelection(const TRecordList<T>& list, const T* record, void* parentData,
                   TRemovePlan& plan) {
  const int32_t index = list.IndexOf(record);
  if (index < 0) return;
  plan.removable = true;
  if (list.Count() == 1) {
    plan.selectAfter = parentData;
    plan.selectParent = true;
  } else if (index + 1 == list.Count()) {
    plan.selectAfter = list.ItemAt(index - 1);
  } else {
    plan.selectAfter = list.ItemAt(index + 1);
  }
}

// Kinds without a question give -1, the same value TRemovePlan starts with, so ranges, pointers
// and table entries are removed unasked.
int32_t QuestionOf(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::Group:
      return msg::GroupRemoveConfirm;
    case TNodeKind::Table:
      return msg::TableRemoveConfirm;
    case TNodeKind::PointerList:
      return msg::ListRemoveConfirm;
    default:
      return -1;
  }
}

// Eight digits with leading zeros, so 0x1F000 reads "0001F000".
std::u16string Hex8(int32_t value) {
  return FormatW(u"%.8X", {value});
}

}  // namespace

// Stops at the first use found. A list's own two links are tested before its pointers, so a list
// that uses the table itself is named as "Group->List", and only otherwise is a pointer named, as
// "Group->List->0001F000".
std::u16string TableUse(const TProject& project, const TTable* table) {
  if (!table) return {};
  for (const TGroup& group : project.tpGroups) {
    for (const TPointerTable& list : group.grPtrTables) {
      if (list.ptSrcTable == table || list.ptDestTable == table) {
        return group.grName + u"->" + list.ptName;
      }
      for (const TPointer& pointer : list.ptPointers) {
        if (pointer.pnTable1 == table || pointer.pnTable2 == table) {
          return group.grName + u"->" + list.ptName + u"->" + Hex8(pointer.pnPtr);
        }
      }
    }
  }
  return {};
}

std::u16string TableRemoveUnableText(const std::u16string& use) {
  return FormatMessageText(msg::TableRemoveUnable, {use});
}

TRemovePlan PlanRemoval(TProject& project, const TNodeRef& node) {
  TRemovePlan plan;
  VisitNodeList(project, node, [&](const auto& list, const auto* record) {
    PlanSelection(list, record, node.parentData, plan);
  });
  // The table check below casts `node.data`, so it runs only for a record that was found in its
  // list.
  if (!plan.removable) return plan;
  if (node.kind == TNodeKind::Table) {
    const std::u16string use = TableUse(project, static_cast<const TTable*>(node.data));
    if (!use.empty()) {
      plan.refusal = TableRemoveUnableText(use);
      // PlanSelection has already chosen a neighbour; a refusal removes nothing, so that choice is
      // withdrawn and the selection has no reason to move.
      plan.selectAfter = nullptr;
      plan.selectParent = false;
      return plan;
    }
  }
  plan.question = QuestionOf(node.kind);
  return plan;
}

bool CanRemoveAsStep(const TNodeRef& node) {
  switch (node.kind) {
    case TNodeKind::Group:
    case TNodeKind::Table:
    case TNodeKind::InsertRange:
    case TNodeKind::PointerList:
    case TNodeKind::Pointer:
    case TNodeKind::TableEntry:
      return true;
    default:
      return false;
  }
}

bool RemoveItemAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& node,
                      std::u16string caption) {
  // Planned before anything is performed: `selectAfter` depends on the record's position, which is
  // gone once the step has run.
  const TRemovePlan plan = PlanRemoval(project, node);
  if (!CanRemoveAsStep(node) || !plan.removable || !plan.refusal.empty()) return false;
  switch (node.kind) {
    case TNodeKind::Group:
      workspace.Perform(
          project, GroupRemoval(std::move(caption), project, *static_cast<TGroup*>(node.data)));
      return true;
    case TNodeKind::Table:
      workspace.Perform(
          project, TableRemoval(std::move(caption), project, *static_cast<TTable*>(node.data)));
      return true;
    case TNodeKind::InsertRange:
      workspace.Perform(project,
                        BlockRemoval(std::move(caption), *static_cast<TBlocks*>(node.parentData),
                                     *static_cast<TBlock*>(node.data)));
      return true;
    case TNodeKind::PointerList: {
      auto* list = static_cast<TPointerTable*>(node.data);
      TGroup& group = *list->ptGroup;
      workspace.Perform(project, PtrTableRemoval(std::move(caption), group, *list));
      // With `selectParent` set, `selectAfter` holds the parent's data and not a pointer list, so
      // the cast is made only in the other case.
      group.grActivePtrTable =
          plan.selectParent ? nullptr : static_cast<TPointerTable*>(plan.selectAfter);
      return true;
    }
    case TNodeKind::Pointer:
      workspace.Perform(
          project, PointerRemoval(std::move(caption), *static_cast<TPointerTable*>(node.parentData),
                                  *static_cast<TPointer*>(node.data)));
      return true;
    case TNodeKind::TableEntry: {
      auto* chain = static_cast<TTableItems*>(node.parentData);
      // The step needs the table that owns the chain; without one, nothing has been performed yet
      // and false is still a true answer.
      TTable* table = TableOfChain(project, chain);
      if (!table) return false;
      workspace.Perform(project, TableEntryRemoval(std::move(caption), *table, *chain,
                                                   *static_cast<TTableItem*>(node.data)));
      return true;
    }
    default:
      return false;
  }
}

bool RemoveItem(TProject& project, const TNodeRef& node) {
  const TRemovePlan plan = PlanRemoval(project, node);
  if (!plan.removable || !plan.refusal.empty()) return false;
  switch (node.kind) {
    case TNodeKind::Group:
      RemoveGroup(project, static_cast<TGroup*>(node.data));
      return true;
    case TNodeKind::Table:
      RemoveTable(project, static_cast<TTable*>(node.data));
      return true;
    case TNodeKind::InsertRange:
      static_cast<TBlocks*>(node.parentData)->Remove(static_cast<TBlock*>(node.data));
      return true;
    case TNodeKind::PointerList: {
      auto* list = static_cast<TPointerTable*>(node.data);
      // The group is fetched through the list before the removal, since the list is freed by it
      // and `ptGroup` could not be read afterwards.
      TGroup& group = *list->ptGroup;
      RemovePtrTable(group, list);
      group.grActivePtrTable =
          plan.selectParent ? nullptr : static_cast<TPointerTable*>(plan.selectAfter);
      return true;
    }
    case TNodeKind::Pointer:
      RemovePointer(*static_cast<TPointerTable*>(node.parentData),
                    static_cast<TPointer*>(node.data));
      return true;
    case TNodeKind::TableEntry: {
      auto* chain = static_cast<TTableItems*>(node.parentData);
      RemoveTableItem(*TableOfChain(project, chain), *chain, static_cast<TTableItem*>(node.data));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace trelvan
