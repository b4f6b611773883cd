/*
 * Appends new projects, tables, groups, ranges, pointer lists and table entries, choosing free
 * names where a record has one, and finds the table an ANSI fill works on. AddItemToFolder uses
 * the folder's kind to decide what the untyped parentData points to and which function appends the
 * record. AddItemAsStep wraps that call: it notes the count of the target list first, lets the
 * item be appended, then records the addition in the workspace as an undo step. The kind and
 * parentData of a node must therefore match, since the casts are unchecked.
 */
#include "frontend/tree_additions.h"

#include <string_view>

#include "frontend/table_lookup.h"
#include "model/project_lifecycle.h"
#include "support/paths.h"
#include "tables/table_items.h"
#include "workspace/record_steps.h"

namespace trelvan {
namespace {

// std::to_string yields plain ASCII digits, so widening them one by one to UTF-16 loses nothing:
// prefix "Table" and 12 give "Table12".
std::u16string Numbered(std::u16string_view prefix, int32_t n) {
  std::u16string name(prefix);
  for (char ch : std::to_string(n)) name += static_cast<char16_t>(ch);
  return name;
}

// Smallest N >= 1 whose name `taken` does not claim; names compare exactly.
template <typename Taken>
std::u16string FirstFreeName(std::u16string_view prefix, Taken taken) {
  // Gaps are filled first: with Table1 and Table3 present, n = 1 is rejected and n = 2 is
  // returned. The loop ends because a finite list can block only finitely many numbers.
  for (int32_t n = 1;; ++n) {
    std::u16string name = Numbered(prefix, n);
    if (!taken(name)) return name;
  }
}

// Supplies the `taken` test for lists whose records carry a name; nameOf reads that name. The list
// is scanned again for each candidate number, so no sorting is needed.
template <typename T, typename Name>
std::u16string FirstFreeNameIn(const TRecordList<T>& list, std::u16string_view prefix,
                               Name nameOf) {
  return FirstFreeName(prefix, [&](const std::u16string& name) {
    for (const T& record : list) {
      if (nameOf(record) == name) return true;
    }
    return false;
  });
}

std::u16string_view WithoutExtension(std::u16string_view fileName) {
  const size_t dot = fileName.find_last_of(u'.');
  if (dot == std::u16string_view::npos) return fileName;
  // A separator after the last dot means that the dot belongs to a folder: "a.b/file" comes back
  // whole. A folder in front is kept, so "dir/Project1.x" gives "dir/Project1", which does not
  // equal "Project1".
  if (fileName.find_first_of(u"/\\", dot) != std::u16string_view::npos) return fileName;
  return fileName.substr(0, dot);
}

// Copies chosen fields instead of the whole record, so the name, pointers and variables of `to`
// are left alone. A parameter added to TPointerTable later is inherited by new lists only if it is
// also copied here.
void CopyParameters(const TPointerTable& from, TPointerTable& to) {
  to.ptSrcTable = from.ptSrcTable;
  to.ptDestTable = from.ptDestTable;
  to.ptStringLength = from.ptStringLength;
  to.ptReference = from.ptReference;
  to.ptPointerSize = from.ptPointerSize;
  to.ptDictionary = from.ptDictionary;
  to.ptAlignment = from.ptAlignment;
  to.ptCharSize = from.ptCharSize;
  to.ptInterval = from.ptInterval;
  to.ptShiftLeft = from.ptShiftLeft;
  to.ptBIG_ENDIAN = from.ptBIG_ENDIAN;
  to.ptAutoPtrStart = from.ptAutoPtrStart;
  to.ptSplittedPtrs = from.ptSplittedPtrs;
  to.ptAutoReference = from.ptAutoReference;
  to.ptSeekSame = from.ptSeekSame;
  to.ptPtrToPtr = from.ptPtrToPtr;
  to.ptNotInSource = from.ptNotInSource;
  to.ptSNESlorom = from.ptSNESlorom;
  // ptDest is an owned object, so it is cloned: changing the destination parameters of one list
  // must not change the other's. When `from` has none, `to` keeps what it had.
  if (from.ptDest) to.ptDest = std::make_unique<TDestParams>(*from.ptDest);
}

}  // namespace

std::u16string NewProjectName(const TProjects& projects) {
  return FirstFreeName(u"Project", [&](const std::u16string& name) {
    for (const TProject& project : projects) {
      if (!project.tpHasFile && WithoutExtension(project.tpFileName) == name) return true;
    }
    return false;
  });
}

std::u16string NewTableName(const TTables& tables) {
  return FirstFreeNameIn(tables, u"Table", [](const TTable& t) { return t.tbName; });
}

std::u16string NewGroupName(const TGroups& groups) {
  return FirstFreeNameIn(groups, u"Group", [](const TGroup& g) { return g.grName; });
}

std::u16string NewPointerListName(const TPointerTables& lists) {
  return FirstFreeNameIn(lists, u"List", [](const TPointerTable& l) { return l.ptName; });
}

std::u16string TableNameForFile(const TTables& tables, std::u16string_view fileName) {
  const std::u16string base = ChangeFileExt(ExtractFileName(fileName), u"");
  const auto taken = [&tables](const std::u16string& name) {
    for (const TTable& table : tables) {
      if (table.tbName == name) return true;
    }
    return false;
  };
  // The number goes straight onto the file's base name, starting at 1: for "main.tbl" the result
  // is "main" if free, "main1" if not, and "main2" if that is taken as well.
  return taken(base) ? FirstFreeName(base, taken) : base;
}

TProject* AddNewProject(TProjects& projects) {
  // The name is settled before the record joins the list, so the search compares with the earlier
  // projects only. The functions for tables, groups and pointer lists keep the same order.
  std::u16string name = NewProjectName(projects);
  TProject* project = projects.Add();
  InitNewProject(*project, name);
  return project;
}

TTable* AddNewTable(TProject& project) {
  std::u16string name = NewTableName(project.tpTables);
  TTable* table = project.tpTables.Add();
  table->tbName = std::move(name);
  return table;
}

TGroup* AddNewGroup(TProject& project, std::u16string plugin) {
  std::u16string name = NewGroupName(project.tpGroups);
  TGroup* group = project.tpGroups.Add();
  group->grName = std::move(name);
  group->grPlugin = std::move(plugin);
  return group;
}

TBlock* AddNewInsertRange(TGroup& group) {
  TBlock* block = group.grBlocks.Add();
  block->blStart = 0;
  block->blCount = 1;
  return block;
}

TPointerTable* AddNewPointerList(TGroup& group) {
  std::u16string name = NewPointerListName(group.grPtrTables);
  // Must be read before AddPtrTable, because afterwards Last() would be the new list itself. It is
  // null for a group without lists, and the new list then keeps its default parameters. The
  // pointer is used after the append, which relies on records keeping their address when the list
  // grows.
  const TPointerTable* previous = group.grPtrTables.Last();
  TPointerTable* list = group.AddPtrTable();
  if (previous) CopyParameters(*previous, *list);
  list->ptName = std::move(name);
  return list;
}

namespace {

// The chain a folder of a table's node stands for.
TTableItems* ChainOfFolder(TTable& table, TNodeKind kind) {
  // These pairs must agree with the chains AddNewTableEntry appends to: AddItemAsStep counts the
  // chain found here, while the entry is added there.
  switch (kind) {
    case TNodeKind::TerminatorsFolder:
      return &table.tbEnds;
    case TNodeKind::LineBreaksFolder:
      return &table.tbBreaks;
    case TNodeKind::CharactersFolder:
      return &table.tbChars;
    default:
      return nullptr;
  }
}

}  // namespace

TTableItem* AddNewTableEntry(TTable& table, TNodeKind folderKind) {
  TTableItem* item = nullptr;
  int32_t countBefore = 0;
  switch (folderKind) {
    case TNodeKind::TerminatorsFolder:
      countBefore = table.tbEndCount();
      item = AddEndItem(table);
      break;
    case TNodeKind::LineBreaksFolder:
      countBefore = table.tbBreakCount();
      item = AddBreakItem(table);
      break;
    case TNodeKind::CharactersFolder:
      countBefore = table.tbCharCount();
      item = AddCharItem(table);
      break;
    default:
      return nullptr;
  }
  // The count was taken before the append, so an empty chain gives code 00, ten entries give 0A,
  // and 256 entries give 00 again. The code is thus only a starting value and may repeat one
  // already in the table.
  item->tiCodes.assign(1, static_cast<char>(countBefore & 0xFF));
  // Comes after the code is assigned, so the table's statistics are worked out from the finished
  // entry.
  UpdateTableStats(table);
  return item;
}

bool AddItemUsesParentFolder(TNodeKind kind) {
  return kind == TNodeKind::InsertRange || kind == TNodeKind::PointerList ||
         kind == TNodeKind::TableEntry;
}

TAddedItem AddItemToFolder(const TNodeRef& folder) {
  // The cases below dereference parentData, so a folder without an owner has to leave here.
  if (!folder.parentData) return {};
  switch (folder.kind) {
    case TNodeKind::InsertRangesFolder:
      return {TNodeKind::InsertRange, AddNewInsertRange(*static_cast<TGroup*>(folder.parentData))};
    case TNodeKind::PointerListsFolder:
      return {TNodeKind::PointerList, AddNewPointerList(*static_cast<TGroup*>(folder.parentData))};
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
    case TNodeKind::CharactersFolder:
      return {TNodeKind::TableEntry,
              AddNewTableEntry(*static_cast<TTable*>(folder.parentData), folder.kind)};
    default:
      return {};
  }
}

TAddedItem AddItemAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& folder,
                         std::u16string caption) {
  const bool ranges = folder.kind == TNodeKind::InsertRangesFolder;
  const bool lists = folder.kind == TNodeKind::PointerListsFolder;
  // Casting a null parentData gives a null group, which the count below treats as 0.
  auto* group = ranges || lists ? static_cast<TGroup*>(folder.parentData) : nullptr;
  // The count before the append is also the index the new record gets: with three ranges present,
  // kept is 3. Taken after AddItemToFolder it would already include the new record.
  const int32_t kept = !group ? 0 : ranges ? group->grBlocks.Count() : group->grPtrTables.Count();
  // Otherwise a table's chain: its entries before the one added.
  auto* table = ranges || lists ? nullptr : static_cast<TTable*>(folder.parentData);
  TTableItems* chain = table ? ChainOfFolder(*table, folder.kind) : nullptr;
  const int32_t entries = chain ? chain->Count() : 0;
  const TAddedItem added = AddItemToFolder(folder);
  // Nothing was added, so nothing may be recorded. This return also keeps a null group from being
  // dereferenced below.
  if (!added.record) return added;
  if (ranges)
    workspace.Record(project, AppendedRanges(std::move(caption), *group, kept));
  else if (lists)
    workspace.Record(project, AppendedPtrTables(std::move(caption), *group, kept));
  else if (chain)
    workspace.Record(project, AppendedTableEntries(std::move(caption), *table, *chain, entries));
  // By now the step has been recorded for an item that already exists, which is why Record is used
  // above and not Perform, as ClearNodeAsStep does for removals still to be made.
  return added;
}

TTable* AnsiFillTarget(const TProject& project, const TNodeRef& node) {
  if (node.kind == TNodeKind::CharactersFolder) return static_cast<TTable*>(node.parentData);
  if (node.kind != TNodeKind::TableEntry) return nullptr;
  // For a table entry the parent data is the chain and not the table, so the owner has to be
  // looked up through the project.
  const auto* chain = static_cast<const TTableItems*>(node.parentData);
  TTable* table = TableOfChain(project, chain);
  // Compares addresses: an entry of the terminators or line breaks chain also has an owning table,
  // but its chain is not tbChars, so it gives null.
  return table && chain == &table->tbChars ? table : nullptr;
}

TTableItem* AnsiFillTable(TTable& table) {
  AnsiFill(table);
  return table.tbChars.Last();
}

}  // namespace trelvan
