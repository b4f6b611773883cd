/*
 * Gives the popup menu of a tree node as an ordered list of commands, chosen by the node's kind
 * alone. TreePopupEntries is the entry point; the longer menus come from helper functions and the
 * short ones are written in place. Whether a command can be used at the moment plays no part here.
 */
#include "frontend/tree_popup.h"

namespace trelvan {
namespace {

using C = TCommand;
// An entry without a command stands for a separator between groups of commands.
constexpr TPopupEntry kSeparator = std::nullopt;

// A project leaves the tree through MenuFileClose, so the Remove command of the other records is
// absent. There is no Clear either, in line with CanClearNode, which refuses projects.
std::vector<TPopupEntry> ProjectEntries() {
  return {C::MenuFileSave,      C::MenuFileSaveAs,      kSeparator,
          C::MenuProjectItemUp, C::MenuProjectItemDown, C::MenuFileClose};
}

// Unlike tables and pointer lists, a group has no load, save or clipboard commands here.
std::vector<TPopupEntry> GroupEntries() {
  return {C::MenuProjectItemUp,
          C::MenuProjectItemDown,
          C::MenuProjectItemRemove,
          kSeparator,
          C::MenuEditClear,
          kSeparator,
          C::MenuProjectGroupTextReload,
          C::MenuProjectGroupTextReset,
          kSeparator,
          C::MenuProjectGroupDictOptions,
          C::MenuProjectGroupDictGenerate,
          C::MenuProjectGroupDictToTable,
          kSeparator,
          C::MenuProjectGroupTextInsert};
}

std::vector<TPopupEntry> TableEntries() {
  return {C::MenuEditLoad,        C::MenuEditSave,          kSeparator, C::MenuProjectItemUp,
          C::MenuProjectItemDown, C::MenuProjectItemRemove, kSeparator, C::MenuEditCut,
          C::MenuEditCopy,        C::MenuEditPaste,         kSeparator, C::MenuEditClear};
}

// The Reload and Reset text commands are the same values the group menu uses, so the command alone
// does not tell whether a group or a single list is meant.
std::vector<TPopupEntry> PointerListEntries() {
  return {C::MenuProjectPointersAdd,
          C::MenuProjectItemsAddFromFile,
          kSeparator,
          C::MenuEditLoad,
          C::MenuEditSave,
          kSeparator,
          C::MenuProjectItemUp,
          C::MenuProjectItemDown,
          C::MenuProjectItemRemove,
          kSeparator,
          C::MenuEditCut,
          C::MenuEditCopy,
          C::MenuEditPaste,
          kSeparator,
          C::MenuEditClear,
          kSeparator,
          C::PointersSortAsc,
          C::PointersSortDesc,
          kSeparator,
          C::MenuProjectGroupTextReload,
          C::MenuProjectGroupTextReset,
          kSeparator,
          C::MenuProjectPointersToggleInsertFields,
          C::MenuProjectPointerFixPointersPositions,
          C::MenuProjectPointersTableLinksReset,
          kSeparator,
          C::MenuProjectPointersVarOptions};
}

// The folders whose items are edited as a whole (ranges and the three table chains).
std::vector<TPopupEntry> ItemFolderEntries(bool ansiFill) {
  // Built in three parts so that ANSI Fill, when wanted, lands in the first block, right after the
  // two Add commands and before the first separator. The result has 11 entries without it and 12
  // with it.
  std::vector<TPopupEntry> entries = {C::MenuProjectItemAdd, C::MenuProjectItemsAddFromFile};
  if (ansiFill) entries.push_back(C::MenuProjectTableAnsiFill);
  entries.insert(entries.end(),
                 {kSeparator, C::MenuEditLoad, C::MenuEditSave, kSeparator, C::MenuEditCut,
                  C::MenuEditCopy, C::MenuEditPaste, kSeparator, C::MenuEditClear});
  return entries;
}

}  // namespace

std::vector<TPopupEntry> TreePopupEntries(TNodeKind kind) {
  switch (kind) {
    case TNodeKind::Project:
      return ProjectEntries();
    case TNodeKind::Group:
      return GroupEntries();
    case TNodeKind::Table:
      return TableEntries();
    case TNodeKind::InsertRange:
    case TNodeKind::Pointer:
    case TNodeKind::TableEntry:
      // Single items can be moved and removed, but they have no Clear, matching the kinds
      // CanClearNode refuses.
      return {C::MenuProjectItemUp, C::MenuProjectItemDown, C::MenuProjectItemRemove};
    case TNodeKind::PointerList:
      return PointerListEntries();
    case TNodeKind::TablesFolder:
      // Tables and groups have Add commands of their own, because AddItemToFolder answers an empty
      // result for their folders.
      return {C::MenuProjectTableAdd, C::MenuProjectItemsAddFromFile, kSeparator, C::MenuEditClear};
    case TNodeKind::GroupsFolder:
      return {C::MenuProjectGroupAdd, kSeparator, C::MenuEditClear};
    case TNodeKind::InsertRangesFolder:
    case TNodeKind::TerminatorsFolder:
    case TNodeKind::LineBreaksFolder:
      return ItemFolderEntries(false);
    case TNodeKind::CharactersFolder:
      return ItemFolderEntries(true);
    case TNodeKind::PointerListsFolder:
      // The general Add Item command fits here, as AddItemToFolder handles this folder.
      return {C::MenuProjectItemAdd, kSeparator, C::MenuEditClear};
    // Listed explicitly with no default case, so a compiler that checks enum switches can point
    // out a kind added later without a menu. Both end in the empty list below.
    case TNodeKind::None:
      break;
  }
  return {};
}

}  // namespace trelvan
