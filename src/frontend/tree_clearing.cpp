/*
 * Empties the data behind a tree node in place, without recording an undo step. ClearNode uses the
 * node's kind to decide what its untyped data and parentData point to, so these must match the
 * kind. Table contents are followed by a refresh of the table's statistics, and the Tables folder
 * drops only tables that nothing uses. The two translation functions keep all records and
 * overwrite just the translated text.
 */
#include "frontend/tree_clearing.h"

#include "frontend/tree_removal.h"
#include "model/record_removal.h"
#include "tables/table_items.h"
#include "workspace/translation_edit.h"

namespace trelvan {
namespace {

std::vector<TKeptTable> ClearUnusedTables(TProject& project) {
  std::vector<TKeptTable> kept;
  // Unused tables are gathered first and removed after the loop, because removing one here would
  // change the list being iterated.
  std::vector<TTable*> unused;
  for (TTable& table : project.tpTables) {
    std::u16string use = TableUse(project, &table);
    // An empty answer from TableUse means the table is not in use; otherwise its text goes into
    // the message that explains why the table stays.
    if (use.empty()) {
      unused.push_back(&table);
    } else {
      kept.push_back({table.tbName, TableRemoveUnableText(use)});
    }
  }
  for (TTable* table : unused) RemoveTable(project, table);
  return kept;
}

}  // namespace

bool CanClearNode(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::Group:
    case TNodeKind::Table:
    case TNodeKind::PointerList:
    case TNodeKind::TablesFolder:
    case TNodeKind::GroupsFolder:
    case TNodeKind::InsertRangesFolder:
    case TNodeKind::PointerListsFolder:
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      return true;
    default:
      return false;
  }
}

std::vector<TKeptTable> ClearNode(TProject& project, const TNodeRef& node) {
  if (!node.data) return {};
  switch (node.kind) {
    case TNodeKind::Group: {
      auto* group = static_cast<TGroup*>(node.data);
      ClearPtrTables(*group);
      group->grBlocks.Clear();
      break;
    }
    case TNodeKind::Table:
      ClearTableItems(*static_cast<TTable*>(node.data));
      UpdateTableStats(*static_cast<TTable*>(node.data));
      break;
    case TNodeKind::PointerList:
      ClearPointers(*static_cast<TPointerTable*>(node.data));
      break;
    case TNodeKind::TablesFolder:
      return ClearUnusedTables(project);
    case TNodeKind::GroupsFolder:
      ClearGroups(project);
      break;
    case TNodeKind::InsertRangesFolder:
      static_cast<TBlocks*>(node.data)->Clear();
      break;
    case TNodeKind::PointerListsFolder:
      // Goes through the owning group and not the list in data, because ClearPtrTables also resets
      // the group's grActivePtrTable.
      if (node.parentData) ClearPtrTables(*static_cast<TGroup*>(node.parentData));
      break;
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      if (node.parentData) {
        auto& table = *static_cast<TTable*>(node.parentData);
        // data is the chain and parentData the table that owns it; the chain must belong to this
        // table, whose statistics are refreshed next.
        ClearItemChain(table, *static_cast<TTableItems*>(node.data));
        UpdateTableStats(table);
      }
      break;
    default:
      break;
  }
  return {};
}

void ClearGroupTranslations(TGroup& group) {
  for (TPointerTable& list : group.grPtrTables) ClearListTranslations(list);
}

void ClearListTranslations(TPointerTable& list) {
  for (TPointer& pointer : list.ptPointers) {
    // Worked out once per pointer, as it depends only on pnTable2, which all strings of the
    // pointer share.
    const std::u16string cleared = ClearedTranslation(pointer.pnTable2);
    for (TString& string : pointer.pnStrings) string.stNew = cleared;
  }
}

}  // namespace trelvan
