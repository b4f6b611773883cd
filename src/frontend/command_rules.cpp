/*
 * Decides whether a command is enabled, using nothing but the command and a TCommandState
 * snapshot; no state is changed. IsCommandEnabled is the entry point: it settles some commands
 * itself and hands the rest to the file, edit or project helper, and the project helper passes
 * pointer list and tree item commands further on. Several rules reuse another command's rule by
 * calling IsCommandEnabled again: Paste asks Load, and Load asks MenuProjectItemsAddFromFile. Such
 * references must never form a loop, or the recursion would not end.
 */
#include "frontend/command_rules.h"

#include <initializer_list>

namespace trelvan {
namespace {

// The node kind counts only while the tree has the focus. The snapshot can carry a selected node
// while the user works in another control, and its commands must not apply there.
bool TreeNodeIs(const TCommandState& state, std::initializer_list<TNodeKind> kinds) {
  if (state.focus != TFocus::Tree) return false;
  for (const TNodeKind kind : kinds)
    if (state.treeNodeKind == kind) return true;
  return false;
}

bool EditableText(const TCommandState& state) {
  return state.text.exists && !state.text.readOnly;
}

bool EditableTranslation(const TCommandState& state) {
  return state.focus == TFocus::TranslateMemo && state.translateMemoEditable;
}

bool StringListHasSelection(const TCommandState& state) {
  return state.focus == TFocus::StringList && state.stringListSelectedCount > 0;
}

// Each tab strip is judged by its own tabs: with the focus on the list tabs and listTabCount 0,
// the result is false even if groupTabCount is 3.
bool TabsHoldTab(const TCommandState& state) {
  return (state.focus == TFocus::GroupTabs && state.groupTabCount > 0) ||
         (state.focus == TFocus::ListTabs && state.listTabCount > 0);
}

// Load takes whatever MenuProjectItemsAddFromFile accepts, plus an editable translation, selected
// strings and tabs. In the tree two kinds differ from that command: the tables folder is taken out
// and a single table is added.
bool RuleLoad(const TCommandState& state) {
  const bool start = IsCommandEnabled(TCommand::MenuProjectItemsAddFromFile, state) ||
                     EditableTranslation(state) || StringListHasSelection(state) ||
                     TabsHoldTab(state);
  if (state.focus != TFocus::Tree) return start;
  // Tables are loaded one by one, never into the folder as a whole.
  if (state.treeNodeKind == TNodeKind::TablesFolder) return false;
  return start || state.treeNodeKind == TNodeKind::Table;
}

// A focused memo decides by its own line count alone. Elsewhere selected strings or existing tabs
// are enough, while a tree node must be of a listed kind and have children, so a pointer list with
// 0 children gives false. Cut, Copy and Clear build on this answer, so a kind added here reaches
// them as well.
bool RuleSave(const TCommandState& state) {
  if (state.focus == TFocus::OriginalMemo) return state.originalMemoLineCount > 0;
  if (state.focus == TFocus::TranslateMemo) return state.translateMemoLineCount > 0;
  if (StringListHasSelection(state) || TabsHoldTab(state)) return true;
  return TreeNodeIs(state, {TNodeKind::Table, TNodeKind::PointerList, TNodeKind::InsertRangesFolder,
                            TNodeKind::TerminatorsFolder, TNodeKind::LineBreaksFolder,
                            TNodeKind::CharactersFolder}) &&
         state.treeNodeChildCount > 0;
}

// Clear starts from what Save accepts and adds tree nodes that Save leaves out, then editable
// text. The test for the original memo must come first, because Save is enabled there as soon as
// the memo has lines.
bool RuleClear(const TCommandState& state) {
  // The original text is never edited, whatever else Clear could do.
  if (state.focus == TFocus::OriginalMemo) return false;
  if (IsCommandEnabled(TCommand::MenuEditSave, state)) return true;
  // A groups folder with 2 children can be cleared although Save refuses it. With 0 children this
  // test fails, and only an editable text control, such as the tree's caption editor, can still
  // enable Clear.
  if (TreeNodeIs(state, {TNodeKind::Group, TNodeKind::TablesFolder, TNodeKind::GroupsFolder,
                         TNodeKind::PointerListsFolder}) &&
      state.treeNodeChildCount > 0)
    return true;
  return EditableText(state);
}

// The focus picks what is counted: rows in the string list, pointers of the selected list or group
// in the tree, pointers of the current group on the group tabs, and those of its active list on
// the list tabs. The memos and other controls give false.
bool RuleReload(const TCommandState& state) {
  switch (state.focus) {
    case TFocus::StringList:
      return state.stringListCount > 0;
    case TFocus::Tree:
      return state.selectedPtrTablePointerCount > 0 || state.selectedGroupHasPointers;
    case TFocus::GroupTabs:
      return state.currentGroupHasPointers;
    case TFocus::ListTabs:
      return state.activePtrTablePointerCount > 0;
    default:
      return false;
  }
}

bool FileCommand(TCommand command, const TCommandState& state) {
  switch (command) {
    case TCommand::MenuFileSave:
    case TCommand::MenuFileSaveAs:
    case TCommand::MenuFileClose:
      return state.projectShown;
    case TCommand::MenuFileSaveAll:
      // With 2 projects open and allSaved true, Save All is off while Close All stays on.
      return state.openProjectCount > 0 && !state.allSaved;
    case TCommand::MenuFileCloseAll:
      return state.openProjectCount > 0;
    default:
      return true;
  }
}

bool EditCommand(TCommand command, const TCommandState& state) {
  const TTextControlState& text = state.text;
  switch (command) {
    case TCommand::MenuEditLoad:
      return RuleLoad(state);
    case TCommand::MenuEditSave:
      return RuleSave(state);
    // A field with its own typing history undoes that first; the project's history otherwise.
    case TCommand::MenuEditUndo:
      // The typing history of a read-only control is ignored, but the project's history can still
      // enable the command.
      return (EditableText(state) && text.canUndo) || state.projectCanUndo;
    case TCommand::MenuEditRedo:
      return (EditableText(state) && text.canRedo) || state.projectCanRedo;
    case TCommand::MenuEditCut:
      // An existing text control decides alone, and the Save rule is not tried after it. With a
      // selection in a read-only control Cut is off and Copy is on; without a text control, 3
      // selected rows in the focused string list enable both.
      if (text.exists) return !text.readOnly && text.hasSelection;
      return IsCommandEnabled(TCommand::MenuEditSave, state);
    case TCommand::MenuEditCopy:
      if (text.exists) return text.hasSelection;
      return IsCommandEnabled(TCommand::MenuEditSave, state);
    case TCommand::MenuEditPaste:
      return state.clipboardHasText &&
             (IsCommandEnabled(TCommand::MenuEditLoad, state) || EditableText(state));
    case TCommand::MenuEditSelectAll:
      return (text.exists && text.hasText) ||
             (state.focus == TFocus::StringList && state.stringListCount > 0);
    case TCommand::MenuEditClear:
      return RuleClear(state);
    default:
      return true;
  }
}

// The caller passes the neighbour flag for its direction, so a first node cannot go up and a last
// one cannot go down. Folder kinds are not listed and therefore keep their place.
bool MoveItemCommand(const TCommandState& state, bool hasNeighbour) {
  return hasNeighbour && TreeNodeIs(state, {TNodeKind::Project, TNodeKind::Group, TNodeKind::Table,
                                            TNodeKind::InsertRange, TNodeKind::PointerList,
                                            TNodeKind::Pointer, TNodeKind::TableEntry});
}

bool TreeItemCommand(TCommand command, const TCommandState& state) {
  switch (command) {
    case TCommand::MenuProjectTableAnsiFill:
      return TreeNodeIs(state, {TNodeKind::CharactersFolder, TNodeKind::TableEntry});
    case TCommand::MenuProjectItemAdd:
      return TreeNodeIs(
          state, {TNodeKind::InsertRange, TNodeKind::PointerList, TNodeKind::InsertRangesFolder,
                  TNodeKind::PointerListsFolder, TNodeKind::TerminatorsFolder,
                  TNodeKind::LineBreaksFolder, TNodeKind::CharactersFolder, TNodeKind::TableEntry});
    case TCommand::MenuProjectItemsAddFromFile:
      // The insert ranges too: what Save To File writes of them must come back in.
      return TreeNodeIs(state, {TNodeKind::PointerList, TNodeKind::TablesFolder,
                                TNodeKind::GroupsFolder, TNodeKind::PointerListsFolder,
                                TNodeKind::InsertRangesFolder, TNodeKind::TerminatorsFolder,
                                TNodeKind::LineBreaksFolder, TNodeKind::CharactersFolder});
    case TCommand::MenuProjectItemUp:
      return MoveItemCommand(state, state.treeNodeHasPrevious);
    case TCommand::MenuProjectItemDown:
      return MoveItemCommand(state, state.treeNodeHasNext);
    case TCommand::MenuProjectItemRemove:
      // A project node can be moved but not removed: its kind is in the list of MoveItemCommand
      // and not in this one.
      return TreeNodeIs(state, {TNodeKind::Group, TNodeKind::Table, TNodeKind::InsertRange,
                                TNodeKind::PointerList, TNodeKind::Pointer, TNodeKind::TableEntry});
    default:
      return true;
  }
}

// The pointer count is that of the selected list, not of the current group's active list, and the
// focus plays no part.
bool PointerListCommand(TCommand command, const TCommandState& state) {
  const int32_t pointers = state.selectedPtrTablePointerCount;
  switch (command) {
    case TCommand::MenuProjectPointersAdd:
    case TCommand::MenuProjectPointersToggleInsertFields:
    case TCommand::MenuProjectPointersVarOptions:
      return state.selectedPtrTableSet;
    case TCommand::MenuProjectPointerFixPointersPositions:
      // Both conditions must hold: 5 pointers in a list that does not write back give false, and
      // so does a single pointer in one that does.
      return pointers > 1 && state.selectedPtrTableWritesBack;
    case TCommand::MenuProjectPointersTableLinksReset:
      return state.projectShown && state.projectTableCount > 0 && pointers > 0;
    case TCommand::PointersSortAsc:
    case TCommand::PointersSortDesc:
      return pointers > 1;
    default:
      return true;
  }
}

bool ProjectCommand(TCommand command, const TCommandState& state) {
  switch (command) {
    case TCommand::MenuProjectTableAdd:
    case TCommand::MenuProjectGroupAdd:
    case TCommand::MenuProjectEmulatorSelect:
      return state.projectShown;
    case TCommand::MenuProjectGroupTextReload:
      return RuleReload(state);
    case TCommand::MenuProjectGroupTextReset:
      // Reset is on wherever Reload is, and also in an editable translation or on selected
      // strings.
      return EditableTranslation(state) || StringListHasSelection(state) ||
             IsCommandEnabled(TCommand::MenuProjectGroupTextReload, state);
    case TCommand::MenuProjectGroupDictOptions:
    case TCommand::MenuProjectGroupDictGenerate:
      return state.selectedGroupSet && state.selectedGroupIsDictionary;
    case TCommand::MenuProjectGroupDictToTable:
      return state.selectedGroupSet && state.selectedGroupIsDictionary &&
             state.selectedGroupHasDictTable;
    case TCommand::MenuProjectGroupTextInsert:
      // Inserting one group needs a current group; the insert for the project below needs only a
      // group count above 0.
      return state.projectShown && state.currentGroupSet && state.projectHasDestinationRom;
    case TCommand::MenuProjectTextInsert:
      return state.projectShown && state.projectGroupCount > 0 && state.projectHasDestinationRom;
    case TCommand::MenuProjectRunRom1:
      return state.projectShown && state.projectHasSourceRom;
    case TCommand::MenuProjectRunRom2:
      return state.projectShown && state.projectHasDestinationRom;
    case TCommand::MenuProjectPointersAdd:
    case TCommand::MenuProjectPointersToggleInsertFields:
    case TCommand::MenuProjectPointerFixPointersPositions:
    case TCommand::MenuProjectPointersTableLinksReset:
    case TCommand::MenuProjectPointersVarOptions:
    case TCommand::PointersSortAsc:
    case TCommand::PointersSortDesc:
      return PointerListCommand(command, state);
    default:
      // Commands not matched above go to the tree item rules, which answer true for a command they
      // do not know. A project command routed here without a case of its own would therefore be
      // enabled in every state.
      return TreeItemCommand(command, state);
  }
}

}  // namespace

bool IsCommandEnabled(TCommand command, const TCommandState& state) {
  // There is no default label, so a compiler that checks enum switches can report a command left
  // out. Such a command would drop to the false at the end and stay disabled.
  switch (command) {
    case TCommand::MenuFileCreatePatch:
      return state.projectShown && state.projectHasSourceRom && state.projectHasDestinationRom;
    case TCommand::MenuOptionsFewestBytes:
      return true;
    case TCommand::MenuProjectGroupDictOptimise:
      return IsCommandEnabled(TCommand::MenuProjectGroupDictGenerate, state);
    case TCommand::MenuEditKeepAsIs:
      // The focus is not asked here, unlike in StringListHasSelection, so the command stays on
      // when the user moves from the selected rows to a memo.
      return state.projectShown && state.stringListSelectedCount > 0;
    case TCommand::MenuSearchNextUntranslated:
    case TCommand::MenuSearchPreviousUntranslated:
      return state.projectShown && state.stringListCount > 0;
    case TCommand::MenuFileNew:
    case TCommand::MenuFileOpen:
    case TCommand::MenuFileSave:
    case TCommand::MenuFileSaveAs:
    case TCommand::MenuFileSaveAll:
    case TCommand::MenuFileClose:
    case TCommand::MenuFileCloseAll:
    case TCommand::MenuFileExit:
      return FileCommand(command, state);
    // The bilingual CSV goes with the list the string list shows.
    case TCommand::Export:
    case TCommand::ImportCsv:
      return state.projectShown && state.currentGroupSet;
    case TCommand::MenuEditLoad:
    case TCommand::MenuEditSave:
    case TCommand::MenuEditUndo:
    case TCommand::MenuEditRedo:
    case TCommand::MenuEditCut:
    case TCommand::MenuEditCopy:
    case TCommand::MenuEditPaste:
    case TCommand::MenuEditSelectAll:
    case TCommand::MenuEditClear:
      return EditCommand(command, state);
    case TCommand::MenuSearchFind:
    case TCommand::MenuSearchFindReplace:
    case TCommand::MenuSearchFindNext:
      return state.currentGroupSet && state.projectShown;
    case TCommand::MenuProjectTableAdd:
    case TCommand::MenuProjectTableAnsiFill:
    case TCommand::MenuProjectGroupAdd:
    case TCommand::MenuProjectGroupTextReload:
    case TCommand::MenuProjectGroupTextReset:
    case TCommand::MenuProjectGroupDictOptions:
    case TCommand::MenuProjectGroupDictGenerate:
    case TCommand::MenuProjectGroupDictToTable:
    case TCommand::MenuProjectGroupTextInsert:
    case TCommand::MenuProjectTextInsert:
    case TCommand::MenuProjectPointersAdd:
    case TCommand::MenuProjectPointersToggleInsertFields:
    case TCommand::MenuProjectPointerFixPointersPositions:
    case TCommand::MenuProjectPointersTableLinksReset:
    case TCommand::MenuProjectPointersVarOptions:
    case TCommand::PointersSortAsc:
    case TCommand::PointersSortDesc:
    case TCommand::MenuProjectItemAdd:
    case TCommand::MenuProjectItemsAddFromFile:
    case TCommand::MenuProjectItemUp:
    case TCommand::MenuProjectItemDown:
    case TCommand::MenuProjectItemRemove:
    case TCommand::MenuProjectEmulatorSelect:
    case TCommand::MenuProjectRunRom1:
    case TCommand::MenuProjectRunRom2:
      return ProjectCommand(command, state);
    case TCommand::MenuOtherClearMessageList:
      return state.messageAreaVisible;
    case TCommand::MenuOptionsFont:
    case TCommand::MenuHelpPlugins:
    case TCommand::MenuHelpAbout:
    case TCommand::TabsSourceSaveToFile:
    case TCommand::TabsCopySourceText:
      return true;
    case TCommand::Count:
      break;
  }
  return false;
}

}  // namespace trelvan
