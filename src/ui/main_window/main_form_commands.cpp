// The commands of the window: their enabling state and what the shell's own commands do.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTabBar>
#include <QTextEdit>

#include "exchange/project_patch.h"
#include "frontend/message_line.h"
#include "frontend/tree_additions.h"
#include "loc/message_table.h"
#include "model/project_lifecycle.h"
#include "plugins/plugin_host.h"
#include "pointers/near_data_reread.h"
#include "support/format.h"
#include "support/paths.h"
#include "support/sinks.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/param_dialog.h"
#include "ui/dialogs/plugins_dialog.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/localized_text.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"
#include "workspace/step_captions.h"
#include "workspace/translation_edit.h"

namespace trelvan::ui {
namespace {

// The state of the focused text control, when the focus is in one.
TTextControlState TextControlState(QWidget* focus) {
  TTextControlState state;
  // qobject_cast gives null for a null pointer as well, so without a focused widget every branch
  // is skipped and the state is returned as constructed. The controls are asked one class at a
  // time because they share no common interface for selection and history.
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    state.exists = true;
    state.readOnly = line->isReadOnly();
    state.hasSelection = line->hasSelectedText();
    state.hasText = !line->text().isEmpty();
    state.canUndo = line->isUndoAvailable();
    state.canRedo = line->isRedoAvailable();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
    state.exists = true;
    state.readOnly = plain->isReadOnly();
    // textCursor() returns a copy of the cursor, which is enough for reading the selection. The
    // undo and redo availability belongs to the document here, whereas a line edit answers for
    // itself.
    state.hasSelection = plain->textCursor().hasSelection();
    state.hasText = !plain->document()->isEmpty();
    state.canUndo = plain->document()->isUndoAvailable();
    state.canRedo = plain->document()->isRedoAvailable();
  } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
    state.exists = true;
    state.readOnly = rich->isReadOnly();
    state.hasSelection = rich->textCursor().hasSelection();
    state.hasText = !rich->document()->isEmpty();
    state.canUndo = rich->document()->isUndoAvailable();
    state.canRedo = rich->document()->isRedoAvailable();
  }
  return state;
}

// The lists are searched only until one with a pointer turns up. A null group counts as having
// none, so a caller need not check first.
bool HasPointers(const TGroup* group) {
  if (!group) return false;
  for (const TPointerTable& list : group->grPtrTables)
    if (!list.ptPointers.Empty()) return true;
  return false;
}

// A text document keeps one block even when it is empty, so blockCount() alone would report 1 line
// for an empty memo. Two lines of text make two blocks and give 2.
int LineCount(const QPlainTextEdit* memo) {
  return memo->document()->isEmpty() ? 0 : memo->document()->blockCount();
}

}  // namespace

// Takes a snapshot of the focus, the selection, the open projects and the views, from which
// UpdateCommands has the enabling worked out. It changes nothing in the window. Where an object is
// missing, such as a selected project or group, its fields keep the values they were constructed
// with, so each new field needs a default that suits the missing case.
TCommandState TMainForm::CommandState() const {
  TCommandState state;
  QWidget* focus = QApplication::focusWidget();
  // The views are compared directly, but the property grid is recognised through its descendants,
  // because an editor inside the grid holds the focus while a value is being typed. A focused
  // widget that matches none of them leaves the field at its default.
  if (focus == tree_)
    state.focus = TFocus::Tree;
  else if (focus == stringList_)
    state.focus = TFocus::StringList;
  else if (focus == originalMemo_)
    state.focus = TFocus::OriginalMemo;
  else if (focus == translateMemo_)
    state.focus = TFocus::TranslateMemo;
  else if (focus == groupTabs_)
    state.focus = TFocus::GroupTabs;
  else if (focus == listTabs_)
    state.focus = TFocus::ListTabs;
  else if (focus && propertyGrid_->isAncestorOf(focus))
    state.focus = TFocus::PropertyGrid;
  // This is filled from the focus whatever view it was matched to above, so an editor within the
  // property grid is also described as a text control.
  state.text = TextControlState(focus);
  state.clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();

  const QModelIndex node = tree_->currentIndex();
  // With no current node the tree fields stay at their defaults. An invalid index must not go
  // further, since it also stands for the root and would have the top level nodes counted as its
  // children.
  if (node.isValid()) {
    state.treeNodeKind = TProjectTreeModel::KindOf(node);
    state.treeNodeChildCount = treeModel_->rowCount(node);
    state.treeNodeHasPrevious = node.row() > 0;
    // Rows count from 0: of three siblings the one in row 2 has no next, as 2 + 1 is not below 3,
    // while the one in row 1 has both neighbours.
    state.treeNodeHasNext = node.row() + 1 < treeModel_->rowCount(node.parent());
  }

  state.openProjectCount = workspace_.Projects().Count();
  state.allSaved = allSaved_;
  // The history is kept for each project, so undo and redo are asked for the selected root only
  // and not for the workspace as a whole.
  if (const TProject* project = selection_.SelectedRoot()) {
    state.projectShown = true;
    state.projectCanUndo = workspace_.CanUndo(*project);
    state.projectCanRedo = workspace_.CanRedo(*project);
    state.projectGroupCount = project->tpGroups.Count();
    state.projectTableCount = project->tpTables.Count();
    state.projectHasSourceRom = !project->tpSourceROM.empty();
    state.projectHasDestinationRom = !project->tpDestinationROM.empty();
  }
  // The current group and the selected group come from separate questions to the selection and
  // fill separate fields. A rule has to read the one its command will work on.
  if (const TGroup* group = selection_.CurrentGroup()) {
    state.currentGroupSet = true;
    state.currentGroupHasPointers = HasPointers(group);
    // A group may have no active list; the count then keeps its default instead of being read
    // through a null pointer.
    if (group->grActivePtrTable)
      state.activePtrTablePointerCount = group->grActivePtrTable->ptPointers.Count();
  }
  if (const TGroup* group = selection_.SelectedGroup()) {
    state.selectedGroupSet = true;
    state.selectedGroupIsDictionary = group->grIsDictionary;
    state.selectedGroupHasDictTable = group->grDictTable != nullptr;
    state.selectedGroupHasPointers = HasPointers(group);
  }
  if (const TPointerTable* list = selection_.SelectedPtrTable()) {
    state.selectedPtrTableSet = true;
    state.selectedPtrTablePointerCount = list->ptPointers.Count();
    // Either size is enough on its own: a list with an effective pointer size of 0 still counts
    // when its effective string length is above 0.
    state.selectedPtrTableWritesBack = list->EffectivePtrSize() > 0 || list->EffectiveStrLen() > 0;
  }
  state.stringListCount = stringModel_->rowCount();
  state.stringListSelectedCount =
      static_cast<int32_t>(stringList_->selectionModel()->selectedIndexes().size());
  state.translateMemoEditable = !translateMemo_->isReadOnly();
  state.originalMemoLineCount = LineCount(originalMemo_);
  state.translateMemoLineCount = LineCount(translateMemo_);
  state.groupTabCount = groupTabs_->count();
  state.listTabCount = listTabs_->count();
  state.messageAreaVisible = messageArea_->isVisible();
  return state;
}

// Brings the enabling and the undo and redo captions up to date together. During an insertion both
// stay as they were, so it has to be called again once the insertion is over.
void TMainForm::UpdateCommands() {
  if (insertionRunning_) return;
  actions_->UpdateEnabling(CommandState());
  ShowHistoryCaptions();
}

// Leads a command to its handler. Handlers shared by several commands get the command itself or a
// flag worked out from it.
void TMainForm::Execute(TCommand command) {
  using C = TCommand;
  // UpdateCommands leaves the enabling alone during an insertion, so an action may still look
  // enabled then. This check is what drops its command.
  if (insertionRunning_) return;
  // A command may call or reload the plug-ins a trial run is calling.
  const TFitMeter::THold fitMeterHold(*fitMeter_);
  // The hold is a local of the whole function, so it lasts through the handler and any modal
  // dialog the handler runs, not just through the start of the command.
  switch (command) {
    case C::MenuFileNew:
      return MenuFileNewActionExecute();
    case C::MenuFileOpen:
      return MenuFileOpenActionExecute();
    case C::MenuFileSave:
      SaveProject(ShownProject());
      return AllSavedCheck();
    case C::MenuFileSaveAs:
      return SaveProjectAs(ShownProject());
    case C::MenuFileSaveAll:
      return SaveAll();
    case C::MenuFileClose:
      return CloseProject();
    case C::MenuFileCloseAll:
      CloseAll();
      return;
    case C::MenuFileExit:
      // close() sends the window a close event, and the window stays open when that event is
      // ignored.
      close();
      return;
    case C::MenuOptionsFont:
      return MenuOptionsFontActionExecute();
    case C::MenuHelpAbout:
      return MenuHelpAboutActionExecute();
    case C::MenuHelpPlugins:
      return MenuHelpPluginsActionExecute();
    case C::MenuProjectEmulatorSelect:
      return MenuProjectEmulatorSelectActionExecute();
    case C::MenuProjectRunRom1:
      return RunRom(false);
    case C::MenuProjectRunRom2:
      return RunRom(true);
    case C::MenuOtherClearMessageList:
      return messageArea_->ClearAndHide();
    case C::MenuProjectPointersVarOptions:
      return MenuProjectPointersVarOptionsActionExecute();
    case C::MenuProjectPointerFixPointersPositions:
    case C::MenuProjectPointersTableLinksReset:
    case C::MenuProjectPointersToggleInsertFields:
    case C::PointersSortAsc:
    case C::PointersSortDesc:
      // The command is handed on because these five share one handler, which has to tell them
      // apart itself.
      return ReworkPointerList(command);
    case C::MenuProjectPointersAdd:
      return AddPointers();
    case C::MenuProjectGroupTextInsert:
    case C::MenuProjectTextInsert:
      // The flag is true for MenuProjectTextInsert and false for the command of the group.
      return InsertText(command == C::MenuProjectTextInsert);
    case C::MenuProjectGroupTextReload:
      return ReloadSourceText();
    case C::MenuProjectGroupTextReset:
      return RestoreSourceText();
    case C::MenuProjectTableAdd:
      return AddTable();
    case C::MenuProjectGroupAdd:
      return AddGroup();
    case C::MenuProjectItemAdd:
      return AddItem();
    case C::MenuProjectTableAnsiFill:
      return AnsiFill();
    case C::MenuProjectItemUp:
      return MoveItem(true);
    case C::MenuProjectItemDown:
      return MoveItem(false);
    case C::MenuProjectItemRemove:
      return RemoveItem();
    case C::MenuFileCreatePatch:
      return MenuFileCreatePatchActionExecute();
    case C::MenuProjectGroupDictOptions:
      return DictionaryOptions();
    case C::MenuProjectGroupDictGenerate:
    case C::MenuProjectGroupDictOptimise:
      return GenerateDictionary(command == C::MenuProjectGroupDictOptimise);
    case C::MenuProjectGroupDictToTable:
      return DictionaryToTable();
    case C::MenuOptionsFewestBytes:
      // A checkable action changes its state before it reports being triggered, so isChecked()
      // already gives the new choice. The setting must be stored before the current string is
      // shown again.
      settings_.fewestBytes = actions_->Action(C::MenuOptionsFewestBytes)->isChecked();
      return ShowCurrentString();
    case C::MenuEditLoad:
      return LoadFromFile(true);
    case C::MenuProjectItemsAddFromFile:
      return LoadFromFile(false);
    case C::MenuSearchFind:
      return MenuSearchFindActionExecute();
    case C::MenuSearchFindReplace:
      return MenuSearchFindReplaceActionExecute();
    case C::MenuSearchFindNext:
      return MenuSearchFindNextActionExecute();
    case C::MenuEditSave:
      return SaveToFile();
    case C::TabsSourceSaveToFile:
      return SaveSourceText();
    case C::TabsCopySourceText:
      return CopySourceText();
    case C::Export:
      return ExportBilingualCsv();
    case C::ImportCsv:
      return ImportBilingualCsv();
    case C::MenuEditKeepAsIs:
      return ToggleKeepAsIs();
    case C::MenuSearchNextUntranslated:
    case C::MenuSearchPreviousUntranslated:
      return JumpToUntranslated(command == C::MenuSearchNextUntranslated);
    case C::MenuEditUndo:
    case C::MenuEditRedo:
    case C::MenuEditCut:
    case C::MenuEditCopy:
    case C::MenuEditPaste:
    case C::MenuEditSelectAll:
    case C::MenuEditClear:
      // What these commands act on depends on the focus, so EditCommand finds the target instead
      // of this switch.
      return EditCommand(command);
    default:
      // The remaining commands belong to the editing, structure, dictionary, search and
      // exchange parts of the window; they are enabled by their rules already.
      return;
  }
}

// Gives the focused widget only if it is one of the text controls TextControlState knows,
// otherwise null. With checkReadOnly a read-only control counts as none: UndoOrRedo asks that way,
// while EditCommand passes false so that text can still be copied from a read-only memo.
QWidget* TMainForm::GetEditHandle(bool checkReadOnly) const {
  QWidget* focus = QApplication::focusWidget();
  const TTextControlState state = TextControlState(focus);
  if (!state.exists || (checkReadOnly && state.readOnly)) return nullptr;
  return focus;
}

void TMainForm::ReportMessage(int kind, const QString& source, int line, bool toList,
                              const QString& text) {
  // The box shows the text alone: source and line are used only for a message that goes to the
  // list. Callers in this class without a place to name pass an empty source and -1.
  if (!toList) {
    LocMessageDlg(text, BoxKindForReport(kind), kButtonsOK);
    return;
  }
  messageArea_->AppendLine(
      ToQString(FormatMessageLine(kind, FromQString(source), line, FromQString(text))));
}

void TMainForm::MenuFileNewActionExecute() {
  messageArea_->ClearAndHide();
  TProject* project = AddNewProject(workspace_.Projects());
  // The project is announced to the workspace before it is selected and before the tabs are
  // refreshed, so that the views meet a project the workspace already knows.
  workspace_.Loaded(*project);
  selection_.SetSelectedData(project);
  // The new project is taken to be the last in the list: with three projects open after the
  // addition, index 2 is passed.
  RefreshProjectTabs(workspace_.Projects().Count() - 1);
}

void TMainForm::MenuFileOpenActionExecute() {
  // The filter text is made of pairs of a caption and its patterns, separated by bars. A
  // translation has to keep that structure and the patterns, and may change only the captions.
  const QStringList files = fileDialogs_->OpenFileNames(
      TFileKind::Project, {},
      LocalizedText(u"ProjectOpenFilter",
                    u"All formats (*.tpx;*.tpj)|*.tpx;*.tpj|Trelvan 7 Project (*.tpx)|*.tpx|"
                    u"Trelvan 6 Project (*.tpj)|*.tpj"));
  // Cancelling gives an empty list and leaves both the projects and the earlier results untouched;
  // the result list is emptied only after files were chosen.
  if (files.isEmpty()) return;
  OpenFiles(files);
  resultModel_->setStringList({});
}

void TMainForm::MenuProjectPointersVarOptionsActionExecute() {
  TPointerTable* list = selection_.SelectedPtrTable();
  TProject* project = ShownProject();
  if (!list || !project) return;
  messageArea_->ClearAndHide();
  // A value still being typed in the grid is taken over first, so that the old layout and the
  // dialog both start from it.
  propertyGrid_->CheckValues();
  // The old layout tells which parameter bytes stay where they are.
  const TNearDataLayout previous = NearDataLayoutOf(*list);
  // The dialog and the rereading run inside the callback, so the changed variables and the data
  // read with them are made under one step name. Moving the rereading behind this call would take
  // it out of that edit.
  workspace_.EditVariables(
      *project, *list, StepOfList(StepName(TCommand::MenuProjectPointersVarOptions), *list), [&] {
        TParamDialog dialog(this);
        // After a cancelled dialog nothing is read again.
        if (dialog.Execute(*list)) RereadNearData(*project, *list, previous);
      });
  propertyGrid_->Rebuild();
}

void TMainForm::MenuFileCreatePatchActionExecute() {
  TProject* project = ShownProject();
  if (!project) return;
  messageArea_->ClearAndHide();
  // The proposed name follows the destination ROM, or the project when no destination is set: a
  // destination game.bin proposes game.ips.
  const QString proposed = ToQString(ChangeFileExt(
      project->tpDestinationROM.empty() ? ProjectPath(*project) : project->tpDestinationROM,
      u".ips"));
  const QString file = fileDialogs_->SaveFileName(
      TFileKind::Patch, {},
      LocalizedText(u"PatchFilesFilter", u"IPS patch (*.ips)|*.ips|BPS patch (*.bps)|*.bps"),
      proposed, QStringLiteral("ips"));
  if (file.isEmpty()) return;
  std::u16string error;
  std::u16string warning;
  // A failure is shown in a box and ends the command, so the line about the written patch appears
  // only after success. A warning does not mean failure: it is listed after that line.
  if (!CreateProjectPatch(*project, FromQString(file), error, &warning)) {
    LocMessageDlg(ToQString(error), mtError, kButtonsOK);
    return;
  }
  ReportMessage(
      mkInformation, {}, -1, true,
      ToQString(FormatLanguageText(u"PatchWritten", u"Patch written: %s", {FromQString(file)})));
  if (!warning.empty()) ReportMessage(mkWarning, {}, -1, true, ToQString(warning));
}

void TMainForm::MenuOptionsFontActionExecute() {
  bool ok = false;
  // After a cancel getFont still returns a font, namely the one it was given, so only ok tells
  // whether to apply it. The memo's present text colour is passed along because ApplyTextFont
  // takes both and the dialog chooses only the font.
  const QFont font = QFontDialog::getFont(&ok, originalMemo_->font(), this);
  if (ok) ApplyTextFont(font, originalMemo_->palette().color(QPalette::Text));
}

void TMainForm::MenuHelpAboutActionExecute() {
  TAboutDialog dialog(this);
  dialog.exec();
}

void TMainForm::MenuHelpPluginsActionExecute() {
  // CurrentPlugins can give null, and there is then no dialog to show.
  if (!CurrentPlugins()) return;
  TLibraryDialog dialog(this);
  ExecLibraryDialog(dialog);
}

}  // namespace trelvan::ui
