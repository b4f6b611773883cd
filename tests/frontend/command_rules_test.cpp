/*
 * Checks which menu commands are available in which situation. A TCase pairs one command and one
 * TCommandState with the answer IsCommandEnabled must give; the state is a plain value, so no
 * window is needed. Four functions build the rows, for the tree, the text panes, the string list
 * with the tabs, and the project, and ExpectCases runs them. The last two tests use an empty state
 * to find commands that are available without any condition.
 */
#include "frontend/command_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trelvan {
namespace {

using C = TCommand;
using F = TFocus;
using K = TNodeKind;

// One row of the tables below. `name` says what the row shows and appears in the trace when it
// fails, so it should tell rows apart.
struct TCase {
  std::string name;
  TCommand command;
  TCommandState state;
  bool expected;
};

// The states below name `.text` although it stays empty: designated initializers that skip a
// member without a default initializer draw a warning.
TCommandState TreeOn(TNodeKind kind, int32_t children = 0) {
  // Without a child count the node is empty, which matters for Save, Cut, Copy and Clear. The
  // clipboard, the neighbours and the pointer fields stay at their defaults, and rows that need
  // them set them afterwards.
  return {.focus = F::Tree, .text = {}, .treeNodeKind = kind, .treeNodeChildCount = children};
}

// Has text but no selection and nothing to undo, so Select All is possible while Cut and Undo are
// not. Variants below switch on one flag at a time.
const TTextControlState kEditableMemo{.exists = true, .hasText = true};
// Has a selection, so that Copy is possible and a refused Cut can only come from the control being
// read-only.
const TTextControlState kReadOnlyMemo{
    .exists = true, .readOnly = true, .hasSelection = true, .hasText = true};

// Rows with the focus on the tree. Here the node's kind and its child count decide most answers,
// except while a caption is being edited: then the text control inside the tree takes over the
// edit commands.
std::vector<TCase> TreeCases() {
  // A table with children, which would allow Cut and Copy, whose caption is being edited without a
  // selection. Both have to be off, because they now concern the caption's text and not the table.
  TCommandState captionEditor = TreeOn(K::Table, 3);
  captionEditor.text = {.exists = true, .hasText = true};
  // The opposite case: a pointer node can neither be cleared nor pasted into, but the editor open
  // on it can.
  TCommandState pointerCaptionEditor = TreeOn(K::Pointer);
  pointerCaptionEditor.text = {.exists = true, .hasText = true};
  pointerCaptionEditor.clipboardHasText = true;
  // The clipboard is filled here so that the refusal of Paste must come from the kind of node. The
  // table below has the same clipboard and accepts it.
  TCommandState tablesWithClipboard = TreeOn(K::TablesFolder, 2);
  tablesWithClipboard.clipboardHasText = true;
  TCommandState tableWithClipboard = TreeOn(K::Table);
  tableWithClipboard.clipboardHasText = true;
  // Moving needs a neighbour on the side the item moves to. The first project has only a next one
  // and the second only a previous one, so each can go one way.
  TCommandState firstProject = TreeOn(K::Project);
  firstProject.treeNodeHasNext = true;
  TCommandState secondProject = TreeOn(K::Project);
  secondProject.treeNodeHasPrevious = true;
  // A neighbour alone is not enough: a folder has a fixed place and stays there even with one
  // before it.
  TCommandState foldersNeighbour = TreeOn(K::TablesFolder);
  foldersNeighbour.treeNodeHasPrevious = true;
  TCommandState lastPointer = TreeOn(K::Pointer);
  lastPointer.treeNodeHasPrevious = true;
  // Reload in the tree looks at the selected node, for a group at selectedGroupHasPointers and for
  // a pointer list at selectedPtrTablePointerCount.
  TCommandState groupWithPointers = TreeOn(K::Group, 2);
  groupWithPointers.selectedGroupHasPointers = true;
  TCommandState listWithPointers = TreeOn(K::PointerList, 4);
  listWithPointers.selectedPtrTablePointerCount = 4;
  // Fills the fields that the tabs and the string list go by and leaves those of the selected node
  // alone. With the focus on the tree, Reload and Restore must stay off; a rule that reads the
  // wrong pane's field fails here.
  TCommandState pointersOfOtherTabs = TreeOn(K::Group, 2);
  pointersOfOtherTabs.currentGroupHasPointers = true;
  pointersOfOtherTabs.activePtrTablePointerCount = 5;
  pointersOfOtherTabs.stringListCount = 5;

  // The rules build on one another. Load follows Add From File for most nodes, but the tables
  // folder offers that command and still refuses Load, while a table loads without offering it.
  // Save needs a node that has a file form and at least one child. Cut and Copy go with Save, so a
  // table with 3 children allows all three and an empty one none. Clear is on wherever Save is,
  // and also for a groups folder, a lists folder or a group that has children.
  return {
      // Rule L
      {"tables folder offers Add From File", C::MenuProjectItemsAddFromFile,
       TreeOn(K::TablesFolder, 2), true},
      {"tables folder refuses Load anyway", C::MenuEditLoad, TreeOn(K::TablesFolder, 2), false},
      {"a table loads without Add From File", C::MenuEditLoad, TreeOn(K::Table), true},
      {"pointer list loads through Add From File", C::MenuEditLoad, TreeOn(K::PointerList), true},
      {"characters folder loads", C::MenuEditLoad, TreeOn(K::CharactersFolder), true},
      {"a group does not load", C::MenuEditLoad, TreeOn(K::Group, 2), false},
      {"a pointer does not load", C::MenuEditLoad, TreeOn(K::Pointer), false},
      // Rule S
      {"empty table saves nothing", C::MenuEditSave, TreeOn(K::Table), false},
      {"table with folders saves", C::MenuEditSave, TreeOn(K::Table, 3), true},
      {"insert range folder saves", C::MenuEditSave, TreeOn(K::InsertRangesFolder, 1), true},
      {"terminators folder saves", C::MenuEditSave, TreeOn(K::TerminatorsFolder, 1), true},
      {"line breaks folder saves", C::MenuEditSave, TreeOn(K::LineBreaksFolder, 1), true},
      {"pointer list saves", C::MenuEditSave, TreeOn(K::PointerList, 1), true},
      {"groups folder does not save", C::MenuEditSave, TreeOn(K::GroupsFolder, 2), false},
      {"tables folder does not save", C::MenuEditSave, TreeOn(K::TablesFolder, 2), false},
      // Rule C
      {"groups folder with groups clears", C::MenuEditClear, TreeOn(K::GroupsFolder, 2), true},
      {"empty groups folder does not clear", C::MenuEditClear, TreeOn(K::GroupsFolder), false},
      {"lists folder with lists clears", C::MenuEditClear, TreeOn(K::PointerListsFolder, 1), true},
      {"group with folders clears", C::MenuEditClear, TreeOn(K::Group, 2), true},
      {"table clears through Save", C::MenuEditClear, TreeOn(K::Table, 3), true},
      {"empty insert range folder does not clear", C::MenuEditClear, TreeOn(K::InsertRangesFolder),
       false},
      {"a pointer does not clear", C::MenuEditClear, TreeOn(K::Pointer), false},
      {"caption editor clears as an editable text", C::MenuEditClear, pointerCaptionEditor, true},
      // Edit commands without a text control
      {"cut of a table", C::MenuEditCut, TreeOn(K::Table, 3), true},
      {"copy of a table", C::MenuEditCopy, TreeOn(K::Table, 3), true},
      {"no cut of an empty table", C::MenuEditCut, TreeOn(K::Table), false},
      {"caption editor without selection refuses Cut", C::MenuEditCut, captionEditor, false},
      {"caption editor without selection refuses Copy", C::MenuEditCopy, captionEditor, false},
      {"paste into a table", C::MenuEditPaste, tableWithClipboard, true},
      {"paste into a caption editor", C::MenuEditPaste, pointerCaptionEditor, true},
      {"no paste without clipboard text", C::MenuEditPaste, TreeOn(K::Table), false},
      {"no paste into the tables folder", C::MenuEditPaste, tablesWithClipboard, false},
      {"no select all in the tree", C::MenuEditSelectAll, TreeOn(K::Table, 3), false},
      // Tree items
      {"ANSI fill on characters", C::MenuProjectTableAnsiFill, TreeOn(K::CharactersFolder), true},
      {"ANSI fill on an entry", C::MenuProjectTableAnsiFill, TreeOn(K::TableEntry), true},
      {"no ANSI fill on terminators", C::MenuProjectTableAnsiFill, TreeOn(K::TerminatorsFolder),
       false},
      {"add item to lists folder", C::MenuProjectItemAdd, TreeOn(K::PointerListsFolder), true},
      {"add item to an insert range", C::MenuProjectItemAdd, TreeOn(K::InsertRange), true},
      {"no add item to groups folder", C::MenuProjectItemAdd, TreeOn(K::GroupsFolder), false},
      {"no add item to a table", C::MenuProjectItemAdd, TreeOn(K::Table), false},
      {"add from file to a groups folder", C::MenuProjectItemsAddFromFile, TreeOn(K::GroupsFolder),
       true},
      {"no add from file to a group", C::MenuProjectItemsAddFromFile, TreeOn(K::Group), false},
      {"add from file to insert ranges", C::MenuProjectItemsAddFromFile,
       TreeOn(K::InsertRangesFolder), true},
      {"insert ranges load and paste", C::MenuEditLoad, TreeOn(K::InsertRangesFolder), true},
      {"first project moves down", C::MenuProjectItemDown, firstProject, true},
      {"first project does not move up", C::MenuProjectItemUp, firstProject, false},
      {"second project moves up", C::MenuProjectItemUp, secondProject, true},
      {"a folder never moves", C::MenuProjectItemUp, foldersNeighbour, false},
      {"last pointer moves up", C::MenuProjectItemUp, lastPointer, true},
      {"last pointer does not move down", C::MenuProjectItemDown, lastPointer, false},
      {"a project is not removed", C::MenuProjectItemRemove, TreeOn(K::Project), false},
      {"a folder is not removed", C::MenuProjectItemRemove, TreeOn(K::CharactersFolder), false},
      {"an entry is removed", C::MenuProjectItemRemove, TreeOn(K::TableEntry), true},
      {"a group is removed", C::MenuProjectItemRemove, TreeOn(K::Group), true},
      // Rule R
      {"group with pointers reloads", C::MenuProjectGroupTextReload, groupWithPointers, true},
      {"list with pointers reloads", C::MenuProjectGroupTextReload, listWithPointers, true},
      {"list with pointers restores", C::MenuProjectGroupTextReset, listWithPointers, true},
      {"tree ignores the tabs' pointers", C::MenuProjectGroupTextReload, pointersOfOtherTabs,
       false},
      {"tree ignores the tabs' pointers for restore", C::MenuProjectGroupTextReset,
       pointersOfOtherTabs, false},
  };
}

// Rows with the focus on one of the two memos. The state of the text control decides the edit
// commands, while the line counts and translateMemoEditable decide Load, Save, Clear and Restore.
std::vector<TCase> TextPaneCases() {
  // The line count is left at 0 although the control has text. That keeps two conditions apart:
  // Save goes by the lines and is off, Select All goes by the text and is on.
  TCommandState editable{.focus = F::TranslateMemo,
                         .text = kEditableMemo,
                         .clipboardHasText = true,
                         .translateMemoEditable = true};
  // Differs from `editable` in one flag, as does the selection variant below, so each pair of rows
  // shows that this flag alone switches Undo or Cut on.
  TCommandState editableUndo = editable;
  editableUndo.text.canUndo = true;
  TCommandState editableSelection = editable;
  editableSelection.text.hasSelection = true;
  // translateMemoEditable stays off, and the control itself is read-only too. The clipboard has
  // text, so the refused Paste cannot be put down to an empty clipboard.
  TCommandState readOnly{.focus = F::TranslateMemo,
                         .text = kReadOnlyMemo,
                         .clipboardHasText = true,
                         .translateMemoLineCount = 0};
  // Set so that Undo is refused because the memo is read-only and not because there is nothing to
  // undo.
  readOnly.text.canUndo = true;
  // Lines make Save possible even in a read-only memo, and Clear comes along with it. With no
  // lines, the same memo refuses Clear.
  TCommandState readOnlyWithLines = readOnly;
  readOnlyWithLines.translateMemoLineCount = 2;
  // Has five lines and can be saved, but unlike the translation memo it does not gain Clear from
  // that: the original text must never be cleared.
  TCommandState original{.focus = F::OriginalMemo,
                         .text = kReadOnlyMemo,
                         .clipboardHasText = true,
                         .originalMemoLineCount = 5};
  // Save, Select All and Copy depend on three different things, the lines, the text and the
  // selection, so all three are taken away here.
  TCommandState emptyOriginal = original;
  emptyOriginal.originalMemoLineCount = 0;
  emptyOriginal.text = {.exists = true, .readOnly = true};

  // An editable memo can be cleared without any lines, whereas a read-only one needs them. Restore
  // belongs to the editable memo; Reload is off there, as it works on pointers and not on one
  // text.
  return {
      // Translation memo, editable
      {"editable memo loads", C::MenuEditLoad, editable, true},
      {"editable memo pastes", C::MenuEditPaste, editable, true},
      {"editable memo without lines saves nothing", C::MenuEditSave, editable, false},
      {"editable memo without lines clears", C::MenuEditClear, editable, true},
      {"editable memo restores", C::MenuProjectGroupTextReset, editable, true},
      {"editable memo does not reload", C::MenuProjectGroupTextReload, editable, false},
      {"undo needs something to undo", C::MenuEditUndo, editable, false},
      {"undo", C::MenuEditUndo, editableUndo, true},
      {"cut needs a selection", C::MenuEditCut, editable, false},
      {"cut", C::MenuEditCut, editableSelection, true},
      {"select all of text", C::MenuEditSelectAll, editable, true},
      // Translation memo, read-only
      {"read-only memo does not undo", C::MenuEditUndo, readOnly, false},
      {"read-only memo does not cut", C::MenuEditCut, readOnly, false},
      {"read-only memo copies", C::MenuEditCopy, readOnly, true},
      {"read-only memo does not paste", C::MenuEditPaste, readOnly, false},
      {"read-only memo does not load", C::MenuEditLoad, readOnly, false},
      {"read-only empty memo does not clear", C::MenuEditClear, readOnly, false},
      {"read-only memo with lines saves", C::MenuEditSave, readOnlyWithLines, true},
      {"read-only memo with lines clears through Save", C::MenuEditClear, readOnlyWithLines, true},
      {"read-only memo does not restore", C::MenuProjectGroupTextReset, readOnly, false},
      // Original memo
      {"original saves", C::MenuEditSave, original, true},
      {"original never clears", C::MenuEditClear, original, false},
      {"original copies", C::MenuEditCopy, original, true},
      {"original does not cut", C::MenuEditCut, original, false},
      {"original does not paste", C::MenuEditPaste, original, false},
      {"original selects all", C::MenuEditSelectAll, original, true},
      {"empty original saves nothing", C::MenuEditSave, emptyOriginal, false},
      {"empty original selects nothing", C::MenuEditSelectAll, emptyOriginal, false},
      {"empty original copies nothing", C::MenuEditCopy, emptyOriginal, false},
  };
}

// Rows for the string list and the two tab rows, and for the case that none of the panes has the
// focus. Several states fill in the fields of another pane on purpose, to prove that each pane
// reads its own.
std::vector<TCase> ListAndTabCases() {
  // Two of seven strings are selected, with text on the clipboard, so all that a selection allows
  // should be on.
  TCommandState selected{.focus = F::StringList,
                         .text = {},
                         .clipboardHasText = true,
                         .stringListCount = 7,
                         .stringListSelectedCount = 2};
  // Without a selection the commands that act on chosen strings go off, while Reload, Restore and
  // Select All cover the whole list and need only its seven strings.
  TCommandState unselected = selected;
  unselected.stringListSelectedCount = 0;
  // The list is empty, but the tree's and the group's pointer fields are set. Reload must stay
  // off, as the string list goes by its own count.
  TCommandState emptyList = unselected;
  emptyList.stringListCount = 0;
  emptyList.selectedPtrTablePointerCount = 3;
  emptyList.currentGroupHasPointers = true;

  // For group tabs the current group counts, the one whose tab is open, and not the group selected
  // in the tree.
  TCommandState groupTabs{
      .focus = F::GroupTabs, .text = {}, .currentGroupHasPointers = true, .groupTabCount = 2};
  // Has a selected group and an active list with pointers, but no pointers in the current group.
  // Reload has to be off; this row fails if the rule takes the tree's field or the list tab's.
  TCommandState groupTabsWrongField{.focus = F::GroupTabs,
                                    .text = {},
                                    .activePtrTablePointerCount = 3,
                                    .selectedGroupHasPointers = true,
                                    .groupTabCount = 2};
  // There are list tabs but no group tab. With the focus on the group tabs only their own count
  // may enable Save.
  TCommandState noGroupTabs{.focus = F::GroupTabs, .text = {}, .listTabCount = 2};
  // For list tabs the pointer count of the active list counts. The state after this one swaps it
  // for the current group and the tree's list, which must not enable Reload.
  TCommandState listTabs{
      .focus = F::ListTabs, .text = {}, .activePtrTablePointerCount = 3, .listTabCount = 1};
  TCommandState listTabsWrongField{.focus = F::ListTabs,
                                   .text = {},
                                   .currentGroupHasPointers = true,
                                   .selectedPtrTablePointerCount = 3,
                                   .listTabCount = 1};

  // Sets almost everything the panes could offer but leaves the focus at its default. All rows
  // that use it expect false: without a focus there is no pane whose counts could apply.
  TCommandState nothing{.text = {},
                        .clipboardHasText = true,
                        .currentGroupHasPointers = true,
                        .activePtrTablePointerCount = 3,
                        .selectedGroupHasPointers = true,
                        .selectedPtrTablePointerCount = 3,
                        .stringListCount = 4,
                        .stringListSelectedCount = 4,
                        .translateMemoEditable = true,
                        .originalMemoLineCount = 2,
                        .translateMemoLineCount = 2,
                        .groupTabCount = 1,
                        .listTabCount = 1};

  // With strings selected, Load, Save, Clear, Cut, Paste and Restore are on. With none selected,
  // Load, Save, Copy and Clear are off. An empty list loses Reload and Select All as well. The tab
  // rows then check the counts of tabs and of pointers separately.
  return {
      // String list
      {"selection loads", C::MenuEditLoad, selected, true},
      {"selection saves", C::MenuEditSave, selected, true},
      {"selection clears", C::MenuEditClear, selected, true},
      {"selection cuts", C::MenuEditCut, selected, true},
      {"selection pastes", C::MenuEditPaste, selected, true},
      {"selection restores", C::MenuProjectGroupTextReset, selected, true},
      {"no selection, no load", C::MenuEditLoad, unselected, false},
      {"no selection, no save", C::MenuEditSave, unselected, false},
      {"no selection, no copy", C::MenuEditCopy, unselected, false},
      {"no selection, no clear", C::MenuEditClear, unselected, false},
      {"strings reload without selection", C::MenuProjectGroupTextReload, unselected, true},
      {"strings restore without selection", C::MenuProjectGroupTextReset, unselected, true},
      {"strings select all", C::MenuEditSelectAll, unselected, true},
      {"empty list does not reload", C::MenuProjectGroupTextReload, emptyList, false},
      {"empty list selects nothing", C::MenuEditSelectAll, emptyList, false},
      // Group tabs
      {"group tab loads", C::MenuEditLoad, groupTabs, true},
      {"group tab saves", C::MenuEditSave, groupTabs, true},
      {"group tab clears", C::MenuEditClear, groupTabs, true},
      {"group tab reloads", C::MenuProjectGroupTextReload, groupTabs, true},
      {"group tabs read the current group", C::MenuProjectGroupTextReload, groupTabsWrongField,
       false},
      {"no group tab, no save", C::MenuEditSave, noGroupTabs, false},
      // List tabs
      {"list tab loads", C::MenuEditLoad, listTabs, true},
      {"list tab copies", C::MenuEditCopy, listTabs, true},
      {"list tab reloads", C::MenuProjectGroupTextReload, listTabs, true},
      {"list tabs read the active list", C::MenuProjectGroupTextReload, listTabsWrongField, false},
      // Nothing focused: the counts of the panes do not matter
      {"nothing loads", C::MenuEditLoad, nothing, false},
      {"nothing saves", C::MenuEditSave, nothing, false},
      {"nothing clears", C::MenuEditClear, nothing, false},
      {"nothing cuts", C::MenuEditCut, nothing, false},
      {"nothing pastes", C::MenuEditPaste, nothing, false},
      {"nothing selects all", C::MenuEditSelectAll, nothing, false},
      {"nothing reloads", C::MenuProjectGroupTextReload, nothing, false},
      {"nothing restores", C::MenuProjectGroupTextReset, nothing, false},
  };
}

// Rows for commands that go by the project, its groups and lists, or the message area. No state
// here sets a focus, so the answers cannot depend on one.
std::vector<TCase> ProjectCases() {
  TCommandState shown{.text = {}, .projectShown = true};
  // projectShown is left out: Save All and Close All go by the number of open projects, not by the
  // one on screen. Save All also needs something unsaved, so the state after this one, with the
  // same two projects, turns it off.
  TCommandState unsaved{.text = {}, .openProjectCount = 2, .allSaved = false};
  TCommandState saved{.text = {}, .openProjectCount = 2, .allSaved = true};
  // Half of what Find needs. `shown` has the other half, a project without a current group, and
  // only `groupShown` has both.
  TCommandState groupWithoutProject{.text = {}, .currentGroupSet = true};
  TCommandState groupShown{.text = {}, .projectShown = true, .currentGroupSet = true};
  // All that inserting text needs: a shown project with a group and a destination ROM. The source
  // ROM is left out, so that running it must be refused while running the destination works.
  TCommandState destination{.text = {},
                            .projectShown = true,
                            .projectGroupCount = 1,
                            .projectHasDestinationRom = true,
                            .currentGroupSet = true};
  // Both fields go together, as a project without groups has no current one. Inserting one group
  // and inserting all must both be refused.
  TCommandState destinationNoGroups = destination;
  destinationNoGroups.projectGroupCount = 0;
  destinationNoGroups.currentGroupSet = false;
  TCommandState sourceOnly{.text = {},
                           .projectShown = true,
                           .projectGroupCount = 1,
                           .projectHasSourceRom = true,
                           .currentGroupSet = true};
  // Complete except that the project is not shown, so each refusal in its rows comes from that
  // field alone.
  TCommandState hiddenRoms{.text = {},
                           .projectShown = false,
                           .projectGroupCount = 1,
                           .projectHasSourceRom = true,
                           .projectHasDestinationRom = true,
                           .currentGroupSet = true};
  // Dictionary commands go by the selected group. This one has no table yet, which is enough for
  // the options and for generating, but not for turning the dictionary into a table.
  TCommandState dictionary{.text = {}, .selectedGroupSet = true, .selectedGroupIsDictionary = true};
  TCommandState dictionaryWithTable = dictionary;
  dictionaryWithTable.selectedGroupHasDictTable = true;
  // The group has a table but is no dictionary, so the table alone must not open the dictionary
  // commands.
  TCommandState plainGroupWithTable{
      .text = {}, .selectedGroupSet = true, .selectedGroupHasDictTable = true};
  // Adding pointers, toggling the insert fields and the variables need just a selected list. It
  // may be empty, since an empty list is where adding begins.
  TCommandState emptyList{.text = {}, .selectedPtrTableSet = true};
  // One pointer is the boundary for sorting and for fixing positions, which need two. Resetting
  // table links already works with one, provided the project is shown and has a table.
  TCommandState onePointer{.text = {},
                           .projectShown = true,
                           .projectTableCount = 1,
                           .selectedPtrTableSet = true,
                           .selectedPtrTablePointerCount = 1,
                           .selectedPtrTableWritesBack = true};
  TCommandState twoPointers = onePointer;
  twoPointers.selectedPtrTablePointerCount = 2;
  // Fixing positions also needs a list that writes its pointers back; two pointers are not enough
  // without that.
  TCommandState twoPointersNoWriteBack = twoPointers;
  twoPointersNoWriteBack.selectedPtrTableWritesBack = false;
  TCommandState noTables = twoPointers;
  noTables.projectTableCount = 0;

  // Most commands have a row where they are on and one where a single condition is missing.
  // Insert, for example, is on for `destination` and off without groups, without a destination ROM
  // and without a shown project. A rule that gains a condition needs such a row too.
  return {
      {"save needs a shown project", C::MenuFileSave, TCommandState{}, false},
      {"save", C::MenuFileSave, shown, true},
      {"save as", C::MenuFileSaveAs, shown, true},
      {"close", C::MenuFileClose, shown, true},
      {"save all with changes", C::MenuFileSaveAll, unsaved, true},
      {"save all with everything saved", C::MenuFileSaveAll, saved, false},
      {"save all without projects", C::MenuFileSaveAll,
       TCommandState{.text = {}, .allSaved = false}, false},
      {"close all", C::MenuFileCloseAll, saved, true},
      {"close all without projects", C::MenuFileCloseAll, shown, false},
      {"find needs a shown project", C::MenuSearchFind, groupWithoutProject, false},
      {"find needs a group", C::MenuSearchFind, shown, false},
      {"find", C::MenuSearchFind, groupShown, true},
      {"find and replace", C::MenuSearchFindReplace, groupShown, true},
      {"find next", C::MenuSearchFindNext, groupShown, true},
      {"add table", C::MenuProjectTableAdd, shown, true},
      {"add group", C::MenuProjectGroupAdd, shown, true},
      {"no add table without project", C::MenuProjectTableAdd, TCommandState{}, false},
      {"select emulator", C::MenuProjectEmulatorSelect, shown, true},
      {"insert group", C::MenuProjectGroupTextInsert, destination, true},
      {"insert group needs a group", C::MenuProjectGroupTextInsert, destinationNoGroups, false},
      {"insert group needs a destination", C::MenuProjectGroupTextInsert, sourceOnly, false},
      {"insert group needs a shown project", C::MenuProjectGroupTextInsert, hiddenRoms, false},
      {"insert all", C::MenuProjectTextInsert, destination, true},
      {"insert all needs groups", C::MenuProjectTextInsert, destinationNoGroups, false},
      {"insert all needs a destination", C::MenuProjectTextInsert, sourceOnly, false},
      {"insert all needs a shown project", C::MenuProjectTextInsert, hiddenRoms, false},
      {"run source", C::MenuProjectRunRom1, sourceOnly, true},
      {"run source needs it", C::MenuProjectRunRom1, destination, false},
      {"run source needs a shown project", C::MenuProjectRunRom1, hiddenRoms, false},
      {"run destination", C::MenuProjectRunRom2, destination, true},
      {"run destination needs it", C::MenuProjectRunRom2, sourceOnly, false},
      {"dictionary options", C::MenuProjectGroupDictOptions, dictionary, true},
      {"generate dictionary", C::MenuProjectGroupDictGenerate, dictionary, true},
      {"optimised dictionary", C::MenuProjectGroupDictOptimise, dictionary, true},
      {"plain group has no optimised dictionary", C::MenuProjectGroupDictOptimise,
       plainGroupWithTable, false},
      {"dictionary to table needs the table", C::MenuProjectGroupDictToTable, dictionary, false},
      {"dictionary to table", C::MenuProjectGroupDictToTable, dictionaryWithTable, true},
      {"plain group has no dictionary", C::MenuProjectGroupDictGenerate, plainGroupWithTable,
       false},
      {"plain group has no dictionary table", C::MenuProjectGroupDictToTable, plainGroupWithTable,
       false},
      {"add pointers to an empty list", C::MenuProjectPointersAdd, emptyList, true},
      {"toggle fields of an empty list", C::MenuProjectPointersToggleInsertFields, emptyList, true},
      {"variables of an empty list", C::MenuProjectPointersVarOptions, emptyList, true},
      {"no add pointers without list", C::MenuProjectPointersAdd, shown, false},
      {"one pointer is not sorted", C::PointersSortAsc, onePointer, false},
      {"two pointers sort", C::PointersSortDesc, twoPointers, true},
      {"one pointer keeps its position", C::MenuProjectPointerFixPointersPositions, onePointer,
       false},
      {"two pointers fix positions", C::MenuProjectPointerFixPointersPositions, twoPointers, true},
      {"no positions without write back", C::MenuProjectPointerFixPointersPositions,
       twoPointersNoWriteBack, false},
      {"reset links", C::MenuProjectPointersTableLinksReset, onePointer, true},
      {"reset links needs a table", C::MenuProjectPointersTableLinksReset, noTables, false},
      {"reset links needs a pointer", C::MenuProjectPointersTableLinksReset,
       TCommandState{
           .text = {}, .projectShown = true, .projectTableCount = 1, .selectedPtrTableSet = true},
       false},
      {"clear messages when shown", C::MenuOtherClearMessageList,
       TCommandState{.text = {}, .messageAreaVisible = true}, true},
      {"clear messages when hidden", C::MenuOtherClearMessageList, shown, false},
  };
}

// Runs one table of rows. It uses EXPECT and not ASSERT, so a wrong row does not hide the ones
// after it.
void ExpectCases(const std::vector<TCase>& cases) {
  for (const TCase& item : cases) {
    // The comparison below shows only two bool values, so the row's name has to come from the
    // trace.
    SCOPED_TRACE(item.name);
    EXPECT_EQ(IsCommandEnabled(item.command, item.state), item.expected);
  }
}

TEST(CommandRules, TreeNodes) {
  ExpectCases(TreeCases());
}

TEST(CommandRules, TextPanes) {
  ExpectCases(TextPaneCases());
}

TEST(CommandRules, StringListAndTabs) {
  ExpectCases(ListAndTabCases());
}

TEST(CommandRules, ProjectState) {
  ExpectCases(ProjectCases());
}

TEST(CommandRules, CommandsWithoutRuleStayEnabledInAnEmptyState) {
  const TCommandState empty;
  // These have no condition and must work before any project is open. The next test compares the
  // complete set; this one names the command that went off.
  for (const TCommand command :
       {C::MenuFileNew, C::MenuFileOpen, C::MenuFileExit, C::MenuOptionsFont, C::MenuHelpPlugins,
        C::MenuHelpAbout, C::TabsSourceSaveToFile, C::TabsCopySourceText}) {
    SCOPED_TRACE(static_cast<int>(command));
    EXPECT_TRUE(IsCommandEnabled(command, empty));
  }
}

TEST(CommandRules, EveryRuledCommandIsOffInAnEmptyState) {
  // Guards against a rule that forgets its condition and falls through to "always".
  const TCommandState empty;
  std::vector<TCommand> enabled;
  // Goes through the whole enum, so a new command is covered as soon as it stands before Count.
  // This needs values that run from 0 without gaps.
  for (int32_t i = 0; i < static_cast<int32_t>(C::Count); ++i)
    if (IsCommandEnabled(static_cast<TCommand>(i), empty))
      enabled.push_back(static_cast<TCommand>(i));
  // Has to be in the order of the enum, because `enabled` is filled in that order and vectors
  // compare element by element. A new command that is available in an empty state must be added
  // here at its place; otherwise the test fails, which shows that its rule may have been left out.
  const std::vector<TCommand> always = {
      C::MenuFileNew,          C::MenuFileOpen,       C::MenuFileExit,
      C::MenuOptionsFont,      C::MenuHelpPlugins,    C::MenuHelpAbout,
      C::TabsSourceSaveToFile, C::TabsCopySourceText, C::MenuOptionsFewestBytes};
  EXPECT_EQ(enabled, always);
}

}  // namespace
}  // namespace trelvan
