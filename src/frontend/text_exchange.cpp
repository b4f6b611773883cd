/*
 * Turns the selected part of a project into text, and text back into records. A target says which
 * element is active, and that picks one of two sides: strings travel as {END} blocks, tree nodes
 * as lines whose form depends on the node kind. Copying builds its text before a cut empties
 * anything. Loading a file only reads and decodes it, then joins the same paste path as pasted
 * text. Each result tells the caller whether translations or the tree structure changed and which
 * record to select.
 */
#include "frontend/text_exchange.h"

#include <algorithm>

#include "exchange/pointer_positions.h"
#include "exchange/text_file.h"
#include "frontend/string_blocks.h"
#include "frontend/tree_additions.h"
#include "frontend/tree_clearing.h"
#include "model/record_removal.h"
#include "model/string_codec.h"
#include "pointers/blocks_list_add.h"
#include "pointers/pointer_list_add.h"
#include "support/format.h"
#include "support/text_reader_writer.h"
#include "support/wide_string_list.h"
#include "tables/external_table_file.h"
#include "tables/table_items.h"
#include "tables/tbl_file.h"
#include "workspace/translation_edit.h"

namespace trelvan {
namespace {

using E = TExchangeElement;
using K = TNodeKind;

bool IsChainFolder(TNodeKind kind) {
  return kind == K::TerminatorsFolder || kind == K::LineBreaksFolder || kind == K::CharactersFolder;
}

TableLoadMode ChainMode(TNodeKind kind) {
  switch (kind) {
    case K::TerminatorsFolder:
      return tlEnds;
    case K::LineBreaksFolder:
      return tlBreaks;
    case K::CharactersFolder:
      return tlChars;
    default:
      return tlAll;
  }
}

std::u16string LinesText(const TWideStringList& lines) {
  return lines.Text();
}

std::u16string TableText(const TTable& table) {
  TWideStringList lines;
  WriteTableLines(table, lines);
  return LinesText(lines);
}

std::u16string ChainText(const TTable& table, const TTableItems& chain) {
  TWideStringList lines;
  WriteTableChain(table, lines, chain);
  return LinesText(lines);
}

std::u16string RangesText(const TBlocks& blocks) {
  std::u16string text;
  for (const TBlock& block : blocks) {
    // The range is written with its last position, not one past it: start 0x100 and count 10 end
    // at 0x109.
    const int64_t last = static_cast<int64_t>(block.blStart) + block.blCount - 1;
    text += FormatW(u"%7.7x-%7.7x\r\n", {block.blStart, last});
  }
  return text;
}

// The strings an element of the string side covers, in order.
std::vector<TListString> CoveredStrings(const TExchangeTarget& target) {
  std::vector<TListString> covered;
  switch (target.element) {
    case E::StringList: {
      if (!target.list) break;
      const std::vector<TListString> all = ListStrings(*target.list);
      // Rows number the strings across all pointers of the list; a row outside the list is
      // skipped.
      for (const int32_t row : target.rows)
        if (row >= 0 && static_cast<size_t>(row) < all.size()) covered.push_back(all[row]);
      break;
    }
    case E::GroupTabs:
      if (!target.group) break;
      for (TPointerTable& list : target.group->grPtrTables) {
        const std::vector<TListString> strings = ListStrings(list);
        covered.insert(covered.end(), strings.begin(), strings.end());
      }
      break;
    case E::ListTabs:
      if (target.list) covered = ListStrings(*target.list);
      break;
    default:
      break;
  }
  return covered;
}

bool IsStringSide(TExchangeElement element) {
  return element == E::StringList || element == E::GroupTabs || element == E::ListTabs;
}

TExchangeResult CopyStrings(const TExchangeTarget& target, bool cut) {
  const std::vector<TListString> covered = CoveredStrings(target);
  std::vector<std::u16string> translations;
  translations.reserve(covered.size());
  for (const TListString& item : covered) translations.push_back(item.string->stNew);
  // The text must be joined before the cut, which overwrites the very strings it is made from.
  TExchangeResult result{JoinStringBlocks(translations)};
  if (!cut || covered.empty()) return result;
  // A cut string keeps its terminator, so it still ends in the game.
  for (const TListString& item : covered)
    item.string->stNew = ClearedTranslation(item.pointer->pnTable2);
  result.change = TExchangeChange::Translations;
  return result;
}

// The kind decides what the untyped pointers are: for a chain folder data is the chain and
// parentData its table, for the insert ranges data is the block collection itself. A wrong pairing
// would not be caught by the casts. Kinds without a text form give an empty string.
std::u16string TreeNodeText(const TNodeRef& node) {
  switch (node.kind) {
    case K::Table:
      return TableText(*static_cast<const TTable*>(node.data));
    case K::InsertRangesFolder:
      return RangesText(*static_cast<const TBlocks*>(node.data));
    case K::PointerList:
      return PointerPositionsText(*static_cast<const TPointerTable*>(node.data));
    case K::TerminatorsFolder:
    case K::LineBreaksFolder:
    case K::CharactersFolder:
      if (!node.parentData) return {};
      return ChainText(*static_cast<const TTable*>(node.parentData),
                       *static_cast<const TTableItems*>(node.data));
    default:
      return {};
  }
}

TExchangeResult CopyTreeNode(const TExchangeTarget& target, bool cut) {
  TExchangeResult result{TreeNodeText(target.node)};
  // The test that asks for confirmation also decides which nodes a cut may empty, so a kind that
  // becomes cuttable needs an entry there. A group, for example, has neither a text nor a cut.
  if (!cut || !CutAsksConfirmation(target) || !target.project) return result;
  ClearNode(*target.project, target.node);
  result.change = TExchangeChange::Structure;
  result.select = target.node.data;
  return result;
}

TExchangeResult PasteIntoStrings(const TExchangeTarget& target, std::u16string_view text) {
  TExchangeResult result;
  const std::vector<std::u16string> blocks = SplitStringBlocks(text);
  if (target.element == E::StringList) {
    // Empty text has no blocks and leaves the selected rows alone; on the tabs it empties every
    // string.
    if (!target.list || target.rows.empty() || blocks.empty()) return result;
    // From the first selected string on, each following string takes the next block.
    const std::vector<TListString> all = ListStrings(*target.list);
    // Rows are ascending, so the front one is the topmost; the other selected rows play no part.
    // With row 5 first and three blocks, rows 5, 6 and 7 are written, and blocks past the end of
    // the list are dropped.
    const size_t first = static_cast<size_t>(std::max(target.rows.front(), 0));
    for (size_t i = 0; i < blocks.size() && first + i < all.size(); ++i)
      all[first + i].string->stNew = blocks[i];
  } else {
    const std::vector<TListString> covered = CoveredStrings(target);
    if ((target.element == E::GroupTabs && !target.group) ||
        (target.element == E::ListTabs && !target.list))
      return result;
    // Every string takes its block; those beyond the text are emptied.
    for (size_t i = 0; i < covered.size(); ++i)
      covered[i].string->stNew = i < blocks.size() ? blocks[i] : std::u16string();
  }
  result.change = TExchangeChange::Translations;
  return result;
}

TExchangeResult Structure(const void* select) {
  TExchangeResult result;
  result.change = TExchangeChange::Structure;
  result.select = select;
  return result;
}

TExchangeResult PasteIntoTable(TTable& table, const std::vector<std::u16string>& lines,
                               const std::u16string& fileName, bool replace) {
  table.tbFileName = fileName;
  if (replace)
    LoadTableLines(table, lines);
  else
    ReadTableLines(table, lines, tlAll);
  return Structure(&table);
}

TExchangeResult PasteIntoPointerList(TProject& project, TPointerTable& list,
                                     const std::vector<std::u16string>& lines,
                                     const std::u16string& fileName, bool replace,
                                     const TDLLs& plugins) {
  // The checks come before the old pointers go, so a list that cannot take new ones keeps them.
  if (replace) {
    if (!CheckBeforeAddingPointers(project, list, plugins)) return {};
    ClearPointers(list);
  }
  const TAddPointersResult added = PointersListAdd(project, list, plugins, lines, fileName);
  // With replace the old pointers are already gone, so the tree has to be rebuilt even when no new
  // one came in; then the list itself is selected instead of the first new pointer.
  if (!replace && added.added == 0) return {};
  return Structure(added.first ? static_cast<const void*>(added.first) : &list);
}

TExchangeResult PasteIntoTree(const TExchangeTarget& target,
                              const std::vector<std::u16string>& lines,
                              const std::u16string& fileName, bool replace, const TDLLs& plugins) {
  TProject& project = *target.project;
  const TNodeRef& node = target.node;
  if (!node.data) return {};
  switch (node.kind) {
    case K::TablesFolder: {
      // The new table is named after the file, so without a file name there is nothing to call it.
      // The check stands before Add, or an unnamed table would stay behind.
      if (fileName.empty()) return {};
      TTable* table = project.tpTables.Add();
      table->tbName = TableNameForFile(project.tpTables, fileName);
      return PasteIntoTable(*table, lines, fileName, replace);
    }
    case K::Table:
      return PasteIntoTable(*static_cast<TTable*>(node.data), lines, fileName, replace);
    case K::TerminatorsFolder:
    case K::LineBreaksFolder:
    case K::CharactersFolder: {
      if (!node.parentData) return {};
      auto& table = *static_cast<TTable*>(node.parentData);
      table.tbFileName = fileName;
      // Only this folder's chain is passed for clearing, and the mode below asks the reader for
      // the same kind of entry, where a whole table is read with tlAll.
      if (replace) ClearItemChain(table, *static_cast<TTableItems*>(node.data));
      ReadTableLines(table, lines, ChainMode(node.kind));
      return Structure(&table);
    }
    case K::PointerList:
      return PasteIntoPointerList(project, *static_cast<TPointerTable*>(node.data), lines, fileName,
                                  replace, plugins);
    // A selected pointer stands for the list that holds it, so with replace all pointers of that
    // list go, not just the selected one.
    case K::Pointer:
      if (!node.parentData) return {};
      return PasteIntoPointerList(project, *static_cast<TPointerTable*>(node.parentData), lines,
                                  fileName, replace, plugins);
    case K::InsertRangesFolder: {
      if (!node.parentData) return {};
      auto& group = *static_cast<TGroup*>(node.parentData);
      if (replace) group.grBlocks.Clear();
      const std::vector<TBlock*> added = BlocksListAdd(group, lines, fileName);
      // After a replace the old ranges are gone, so a rebuild is due even without new ones. Here
      // the last added range is selected, and the folder if there is none.
      if (!replace && added.empty()) return {};
      return Structure(added.empty() ? node.data : added.back());
    }
    default:
      return {};
  }
}

// Strings take the raw text and tree nodes the split lines, so callers may leave the form that is
// not used empty. Panes and the None element change nothing.
TExchangeResult Paste(const TExchangeTarget& target, std::u16string_view text,
                      const std::vector<std::u16string>& lines, const std::u16string& fileName,
                      bool replace, const TDLLs& plugins) {
  if (!target.project) return {};
  if (IsStringSide(target.element)) return PasteIntoStrings(target, text);
  if (target.element != E::Tree) return {};
  return PasteIntoTree(target, lines, fileName, replace, plugins);
}

}  // namespace

// Flattens pointers and their strings into rows: a pointer with two strings followed by one with a
// single string gives rows 0, 1 and 2. The entries hold addresses inside the list, so they must
// not be kept once pointers or strings are added or removed.
std::vector<TListString> ListStrings(TPointerTable& list) {
  std::vector<TListString> strings;
  for (TPointer& pointer : list.ptPointers)
    for (TString& string : pointer.pnStrings) strings.push_back({&pointer, &string});
  return strings;
}

bool CutAsksConfirmation(const TExchangeTarget& target) {
  if (target.element != E::Tree || !target.node.data) return false;
  const TNodeKind kind = target.node.kind;
  if (IsChainFolder(kind)) return target.node.parentData != nullptr;
  return kind == K::Table || kind == K::InsertRangesFolder || kind == K::PointerList;
}

TExchangeResult CopyStringData(const TExchangeTarget& target, bool cut) {
  switch (target.element) {
    case E::TranslatePane:
    case E::SourcePane:
      return {target.paneText};
    case E::StringList:
    case E::GroupTabs:
    case E::ListTabs:
      return CopyStrings(target, cut);
    case E::Tree:
      return CopyTreeNode(target, cut);
    case E::None:
      break;
  }
  return {};
}

TExchangeResult PasteStringData(const TExchangeTarget& target, std::u16string_view text,
                                const std::u16string& fileName, bool replace,
                                const TDLLs& plugins) {
  const std::vector<std::u16string> lines =
      target.element == E::Tree ? SplitLines(text) : std::vector<std::u16string>();
  return Paste(target, text, lines, fileName, replace, plugins);
}

bool TakesTableFile(const TExchangeTarget& target) {
  if (target.element != E::Tree) return false;
  const TNodeKind kind = target.node.kind;
  return kind == K::Table || kind == K::TablesFolder || IsChainFolder(kind);
}

bool LoadStringData(const TExchangeTarget& target, const std::u16string& fileName, bool replace,
                    const TDLLs& plugins, TExchangeResult& result) {
  const uint32_t codePage = target.project ? target.project->GetCodePage() : kCodePageUtf8;
  if (TakesTableFile(target)) {
    const std::optional<std::string> bytes = ReadTableFileBytes(fileName);
    if (!bytes) return false;
    // The raw text can stay empty, as a table target is on the tree side and reads only the lines.
    // On a failed read result is not touched.
    result = Paste(target, {}, ReadExternalTableLines(*bytes, codePage, fileName), fileName,
                   replace, plugins);
    return true;
  }
  const std::optional<std::u16string> text = ReadTextFile(fileName, codePage);
  if (!text) return false;
  result = PasteStringData(target, *text, fileName, replace, plugins);
  return true;
}

std::u16string SourceStringData(const TExchangeTarget& target) {
  if (!target.project) return {};
  // On the group tabs the shown list is ignored, even if there is one, because the whole group is
  // meant.
  TPointerTable* only = target.element == E::GroupTabs ? nullptr : target.list;
  if (!only && (target.element != E::GroupTabs || !target.group)) return {};
  const bool lineBreaks = LineBreakDisplayFlag(target.project->tpFlags);
  std::vector<std::u16string> originals;
  // Originals are decoded with pnTable1 of their own pointer, since the table is held per pointer;
  // a cut takes its terminator from pnTable2.
  const auto addList = [&](const TPointerTable& list) {
    for (const TPointer& pointer : list.ptPointers)
      for (const TString& string : pointer.pnStrings)
        originals.push_back(DecodeString(list, pointer.pnTable1, string.stOriginal, lineBreaks));
  };
  if (only) {
    addList(*only);
  } else {
    for (const TPointerTable& list : target.group->grPtrTables) addList(list);
  }
  return JoinStringBlocks(originals);
}

}  // namespace trelvan
