// The Edit menu: the focused text control's own commands, then the project's history and the
// string list.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabBar>

#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/support/localized_text.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "workspace/step_captions.h"

namespace trelvan::ui {

void TMainForm::UndoOrRedo(bool redo) {
  // A field keeps its own typing history while it has one; the project's comes after it.
  QWidget* control = GetEditHandle(true);
  // Only these two classes are asked for a typing history. Any other focus, a read-only control
  // included, goes straight to the history of the project, and so does a field with nothing left
  // to undo or redo.
  if (auto* line = qobject_cast<QLineEdit*>(control)) {
    if (redo ? line->isRedoAvailable() : line->isUndoAvailable())
      return redo ? line->redo() : line->undo();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    QTextDocument* document = memo->document();
    if (redo ? document->isRedoAvailable() : document->isUndoAvailable())
      return redo ? memo->redo() : memo->undo();
  }
  TProject* project = ShownProject();
  if (!project) return;
  const TEditCommand* step = redo ? workspace_.NextRedo(*project) : workspace_.NextUndo(*project);
  if (!step) return;
  // The answer is kept in a local because it is needed again after the history has moved, when the
  // step is no longer the next one.
  const bool records = step->ChangesRecords();
  if (records) {
    // Nothing that shows a record may outlive the step; the tree is built again after it.
    ReleaseStringViews();
    // The selection holds plain pointers to records that the step may remove, so they are cleared
    // before it runs.
    selection_.SetSelectedGroup(nullptr);
    selection_.SetSelectedPtrTable(nullptr);
  }
  redo ? workspace_.Redo(*project) : workspace_.Undo(*project);
  if (records) {
    ShowStructure(project, selection_.SelectedData());
  } else {
    // The step may have changed any string of the project: the views read it again.
    RefreshList();
    // The grid is rebuilt only if it shows this project; a grid on another one is not touched by
    // the step.
    if (propertyGrid_->Project() == project) propertyGrid_->Rebuild();
  }
  UpdateCommands();
}

// The name comes from the text the action shows, so a step is named in the words of the menu.
std::u16string TMainForm::StepName(TCommand command) const {
  return CommandStepName(FromQString(actions_->Action(command)->text()));
}

void TMainForm::ShowHistoryCaptions() {
  const TProject* project = ShownProject();
  // With a project shown, the captions come from its history; without one, the plain localized
  // words are used, so the name of an old step does not stay in the menu.
  const std::pair<TCommand, QString> captions[] = {
      {TCommand::MenuEditUndo, project ? ToQString(workspace_.UndoText(*project))
                                       : LocalizedText(u"MenuEditUndo", u"Undo")},
      {TCommand::MenuEditRedo, project ? ToQString(workspace_.RedoText(*project))
                                       : LocalizedText(u"MenuEditRedo", u"Redo")}};
  for (const auto& [command, caption] : captions) {
    QAction* action = actions_->Action(command);
    if (action->text() != caption) action->setText(caption);
  }
}

// The target is settled in a fixed order: the history, then a focused text control, then the view
// with the focus. A focused text control ends the command in its own block, so a key pressed while
// typing never reaches the strings of the project.
void TMainForm::EditCommand(TCommand command) {
  using C = TCommand;
  if (command == C::MenuEditUndo || command == C::MenuEditRedo)
    return UndoOrRedo(command == C::MenuEditRedo);
  if (QWidget* control = GetEditHandle(false)) {
    auto* line = qobject_cast<QLineEdit*>(control);
    auto* memo = qobject_cast<QPlainTextEdit*>(control);
    // GetEditHandle also accepts a rich text control, which has no commands here and ends the
    // call.
    if (!line && !memo) return;
    switch (command) {
      case C::MenuEditCut:
        return line ? line->cut() : memo->cut();
      case C::MenuEditCopy:
        return line ? line->copy() : memo->copy();
      case C::MenuEditPaste:
        return line ? line->paste() : memo->paste();
      case C::MenuEditSelectAll:
        return line ? line->selectAll() : memo->selectAll();
      case C::MenuEditClear:
        if (line) return line->del();
        // textCursor() returns a copy, but removing through it changes the document itself. With
        // nothing selected it does nothing.
        return memo->textCursor().removeSelectedText();
      default:
        return;
    }
  }
  QWidget* focus = QApplication::focusWidget();
  // Clear means something different in each view: the translations of a tab, a tree node, or the
  // selected strings further below. The flag for the tabs is true for the group tabs.
  if (command == C::MenuEditClear) {
    if (focus == groupTabs_ || focus == listTabs_) return ClearTabTranslations(focus == groupTabs_);
    if (focus == tree_) {
      ClearTreeNode();
      return;
    }
  }
  // Copy, cut and paste reach the string data whichever other view has the focus, whereas Select
  // All and Clear go on only if the string list itself has it.
  if (command == C::MenuEditCopy || command == C::MenuEditCut)
    return CopyStringData(command == C::MenuEditCut);
  if (command == C::MenuEditPaste) return PasteStringData(QGuiApplication::clipboard()->text());
  if (focus != stringList_) return;
  if (command == C::MenuEditSelectAll) return stringList_->selectAll();
  if (command == C::MenuEditClear) return ClearSelectedStrings();
}

}  // namespace trelvan::ui
