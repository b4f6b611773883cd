// Building and editing the structure of a project in the tree: add, move, remove, clear and
// captions typed in place. The core decides; the window asks, rebuilds and selects.
#include <QApplication>
#include <QTabBar>
#include <QTimer>

#include "frontend/caption_edit.h"
#include "frontend/tree_additions.h"
#include "frontend/tree_clearing_step.h"
#include "frontend/tree_removal.h"
#include "frontend/tree_reordering.h"
#include "loc/message_table.h"
#include "plugins/plugin_host.h"
#include "support/sinks.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "workspace/record_steps.h"
#include "workspace/step_captions.h"
#include "workspace/table_content_edit.h"

namespace trelvan::ui {
// Carries out changes to the project's records: captions, additions, moves, removals and clearing.
// A command takes the shown project or the current node, lets the core change the records, gets
// the change into the workspace as an undo step and then calls ShowStructure, which rebuilds the
// tree around a record to select. Moves and removals that cannot be a step are made directly and
// go through StructureChanged, which also marks the project unsaved. Before records are freed, the
// grid, the string list and the selection must let go of them.
void TMainForm::ConnectStructureEditing() {
  treeModel_->SetCaptionEditor([this](const QModelIndex& index, const QString& caption) {
    TProject* project = ShownProject();
    if (!project) return false;
    // Read before the edit, since the step is named after the caption being replaced.
    const std::u16string oldCaption = FromQString(index.data().toString());
    const TCaptionEdit edit = EditCaptionAsStep(
        workspace_, *project, TProjectTreeModel::RefOf(index), oldCaption, FromQString(caption),
        FormatLanguageText(u"StepRename", u"Rename %s", {oldCaption}));
    // The rebuild waits until the editor has let go of the index.
    QTimer::singleShot(0, this, [this, project, error = ToQString(edit.error)] {
      if (!error.isEmpty()) LocMessageDlg(error, mtError, kButtonsOK);
      // The project may have been closed in the meantime, so its pointer is only looked up, not
      // followed, until it is found among the open ones.
      if (IndexOfProject(project) >= 0) RefreshTree(IndexOfProject(project));
    });
    // The edit counts as handled even if the core refused it; the message and the rebuilt tree
    // then show the outcome.
    return true;
  });
}

// For changes made without an undo step: no recorded step stands for them, so the project is
// marked unsaved here.
void TMainForm::StructureChanged(TProject* project, const void* select) {
  SetSaved(project, false);
  ShowStructure(project, select);
}

void TMainForm::ShowStructure(TProject* project, const void* select) {
  // Set before the rebuild, because RefreshTree finds the node to select by this record. The
  // expand comes last, when that node has become current.
  selection_.SetSelectedData(select);
  RefreshTree(IndexOfProject(project));
  tree_->expand(tree_->currentIndex());
}

void TMainForm::AddTable() {
  TProject* project = ShownProject();
  if (!project) return;
  messageArea_->ClearAndHide();
  // The count before the addition tells the step where the new records begin: with 3 tables kept,
  // the new one is at index 3.
  const int32_t kept = project->tpTables.Count();
  TTable* table = AddNewTable(*project);
  // The table is already in the project here; the step takes note of an addition that has been
  // made.
  workspace_.Record(*project,
                    AppendedTables(StepName(TCommand::MenuProjectTableAdd), *project, kept));
  ShowStructure(project, table);
}

void TMainForm::AddGroup() {
  TProject* project = ShownProject();
  if (!project) return;
  messageArea_->ClearAndHide();
  const int32_t kept = project->tpGroups.Count();
  // The plug-in the grid offers first is stored, so what it shows is what Add Pointers uses.
  const TDLLs* plugins = CurrentPlugins();
  const std::vector<std::u16string> names =
      plugins ? ListPluginNames(*plugins) : std::vector<std::u16string>{};
  // Without plug-ins the group starts with an empty name for one.
  TGroup* group = AddNewGroup(*project, names.empty() ? std::u16string() : names.front());
  workspace_.Record(*project,
                    AppendedGroups(StepName(TCommand::MenuProjectGroupAdd), *project, kept));
  ShowStructure(project, group);
}

void TMainForm::AddItem() {
  TProject* project = ShownProject();
  QModelIndex node = tree_->currentIndex();
  if (!project || !node.isValid()) return;
  messageArea_->ClearAndHide();
  // Some kinds of node take a new item beside them instead of below, so the parent becomes the
  // target.
  if (AddItemUsesParentFolder(TProjectTreeModel::KindOf(node))) node = node.parent();
  const TAddedItem added = AddItemAsStep(workspace_, *project, TProjectTreeModel::RefOf(node),
                                         StepName(TCommand::MenuProjectItemAdd));
  // No record means that nothing was added, and the tree is left as it is.
  if (added.record) ShowStructure(project, added.record);
}

void TMainForm::AnsiFill() {
  TProject* project = ShownProject();
  const QModelIndex node = tree_->currentIndex();
  if (!project || !node.isValid()) return;
  TTable* table = AnsiFillTarget(*project, TProjectTreeModel::RefOf(node));
  if (!table) return;
  // Must be created before the fill, as it needs the table's old content to make the step from.
  TTableContentEdit edit(*table);
  const TTableItem* first = AnsiFillTable(*table);
  std::unique_ptr<TEditCommand> step = edit.Finish(FormatLanguageText(
      u"StepOfNode", u"%s: %s", {StepName(TCommand::MenuProjectTableAnsiFill), table->tbName}));
  // No step means there is nothing to record, so the tree is not rebuilt either.
  if (!step) return;
  workspace_.Record(*project, std::move(step));
  ShowStructure(project, first);
}

void TMainForm::MoveItem(bool up) {
  TProject* project = ShownProject();
  const QModelIndex node = tree_->currentIndex();
  if (!project || !node.isValid()) return;
  const TNodeRef ref = TProjectTreeModel::RefOf(node);
  const TMoveDirection direction = up ? TMoveDirection::Up : TMoveDirection::Down;
  const std::u16string caption =
      StepName(up ? TCommand::MenuProjectItemUp : TCommand::MenuProjectItemDown);
  // Tried first, as it can be undone. The node is found again by its record's address, which the
  // move has to leave unchanged.
  if (MoveItemAsStep(workspace_, *project, ref, direction, caption))
    return ShowStructure(project, ref.data);
  // The namespace is needed: the plain name would mean this method, not the core's function.
  if (!trelvan::MoveItem(*project, ref, direction)) return;
  StructureChanged(project, ref.data);
}

void TMainForm::RemoveItem() {
  TProject* project = ShownProject();
  const QModelIndex node = tree_->currentIndex();
  if (!project || !node.isValid()) return;
  const TNodeRef ref = TProjectTreeModel::RefOf(node);
  // Planned before anything changes, as it also settles which record to select once this one is
  // gone.
  const TRemovePlan plan = PlanRemoval(*project, ref);
  if (!plan.removable) return;
  // A refusal is explained to the user, while a node that is not removable at all is passed over
  // without a word.
  if (!plan.refusal.empty()) {
    LocMessageDlg(ToQString(plan.refusal), mtInformation, kButtonsOK);
    return;
  }
  // Undo takes a removal back; only one without an undo step asks first.
  if (!CanRemoveAsStep(ref) && plan.question >= 0 &&
      LocMessageDlg(ToQString(GetMessageText(plan.question)), mtConfirmation, kButtonsYesNo) !=
          mrYes)
    return;
  // Nothing that shows the record may outlive it.
  propertyGrid_->Clear();
  stringModel_->SetPtrTable(nullptr);
  selection_.SetCurrentString(nullptr);
  selection_.SetCurrentPointer(nullptr);
  // The current group is kept when something else is removed, so its tab stays open after the
  // rebuild.
  if (ref.data == selection_.CurrentGroup()) selection_.SetCurrentGroup(nullptr);
  // The node's text is read now, while the node still exists.
  const std::u16string caption = FormatLanguageText(
      u"StepOfNode", u"%s: %s",
      {StepName(TCommand::MenuProjectItemRemove), FromQString(node.data().toString())});
  if (RemoveItemAsStep(workspace_, *project, ref, caption))
    return ShowStructure(project, plan.selectAfter);
  if (!trelvan::RemoveItem(*project, ref)) return;
  StructureChanged(project, plan.selectAfter);
}

// Returns false, with nothing touched, when the current node is not one that can be cleared; true
// means the command was dealt with, even if some tables were kept.
bool TMainForm::ClearTreeNode() {
  TProject* project = ShownProject();
  const QModelIndex node = tree_->currentIndex();
  if (!project || !node.isValid() || !CanClearNode(TProjectTreeModel::KindOf(node))) return false;
  messageArea_->ClearAndHide();
  const TNodeRef ref = TProjectTreeModel::RefOf(node);
  propertyGrid_->Clear();
  stringModel_->SetPtrTable(nullptr);
  selection_.SetCurrentString(nullptr);
  selection_.SetCurrentPointer(nullptr);
  // Clearing this folder takes away the groups, the current one among them.
  if (ref.kind == TNodeKind::GroupsFolder) selection_.SetCurrentGroup(nullptr);
  // Undo takes it back, so Clear asks nothing.
  const std::u16string caption =
      FormatLanguageText(u"StepOfNode", u"%s: %s",
                         {StepName(TCommand::MenuEditClear), FromQString(node.data().toString())});
  // Tables that could not be cleared are reported one by one; the rest of the step stands.
  for (const TKeptTable& kept : ClearNodeAsStep(workspace_, *project, ref, caption))
    ReportMessage(mkError, ToQString(kept.source), -1, true, ToQString(kept.text));
  ShowStructure(project, ref.data);
  return true;
}

// Works on the group and list of the open tabs, not on the tree's node. A group without an active
// list can still be cleared as a whole.
void TMainForm::ClearTabTranslations(bool wholeGroup) {
  TGroup* group = selection_.CurrentGroup();
  if (!group) return;
  TPointerTable* list = group->grActivePtrTable;
  TProject* project = selection_.SelectedRoot();
  if (!project || (!wholeGroup && !list)) return;
  messageArea_->ClearAndHide();
  const std::u16string name = StepName(TCommand::MenuEditClear);
  workspace_.EditStrings(*project, wholeGroup ? StepOfGroup(name, *group) : StepOfList(name, *list),
                         [&] {
                           if (wholeGroup)
                             ClearGroupTranslations(*group);
                           else
                             ClearListTranslations(*list);
                         });
  // Only texts have changed, so the list is reloaded but the tree is not rebuilt.
  RefreshList();
}

}  // namespace trelvan::ui
