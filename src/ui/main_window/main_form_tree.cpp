// The project tree, the group tabs and the list tabs: what the selection shows.
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QStringListModel>
#include <QTabBar>

#include "frontend/tree_popup.h"
#include "model/project_lifecycle.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"

namespace trelvan::ui {

// Turns clicks in the tree and on the tabs into the selection that the grid, the list and the
// commands work from. A new current node goes through TreeCurrentChanged to TreeClick, which works
// out its project, group and list. Tabs run downwards: RefreshTree fills the group tabs,
// GroupTabChanged the list tabs, and ListTabChanged loads the strings. Tab bars are refilled with
// their signals blocked, so the handler has to be called by hand afterwards.
void TMainForm::ConnectProjectTree() {
  connect(tree_, &TProjectTreeView::currentNodeChanged, this, &TMainForm::TreeCurrentChanged);
  connect(tree_, &QTreeView::clicked, this, &TMainForm::TreeClick);
  connect(tree_, &TProjectTreeView::nodeDoubleClicked, this, &TMainForm::TreeDoubleClick);
  connect(tree_, &TProjectTreeView::popupRequested, this, &TMainForm::TreePopup);
  connect(tree_, &TProjectTreeView::removeRequested, this,
          [this] { Execute(TCommand::MenuProjectItemRemove); });
}

void TMainForm::ConnectTabs() {
  connect(projectTabs_, &QTabBar::currentChanged, this, [this](int index) {
    RefreshTree(index);
    // With no project there is no root row; otherwise a change of tab starts at the project's own
    // node.
    const QModelIndex root = treeModel_->index(0, 0);
    if (!root.isValid()) return;
    tree_->setCurrentIndex(root);
    tree_->expand(root);
  });
  connect(groupTabs_, &QTabBar::currentChanged, this, &TMainForm::GroupTabChanged);
  connect(listTabs_, &QTabBar::currentChanged, this, &TMainForm::ListTabChanged);
  groupTabs_->installEventFilter(this);
  listTabs_->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Only presses on the two tab bars pass this line, which is what makes the casts below valid.
  if (event->type() != QEvent::MouseButtonPress || (watched != groupTabs_ && watched != listTabs_))
    return QMainWindow::eventFilter(watched, event);
  auto* tabs = static_cast<QTabBar*>(watched);
  tabs->setFocus(Qt::MouseFocusReason);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // False lets the tab bar handle the press itself, so a left click still switches tabs. A right
  // click is used up here.
  if (mouse->button() != Qt::RightButton) return false;
  TabsMousePress(tabs, mouse->position().toPoint(), tabs == groupTabs_ ? 4 : 8);
  return true;
}

void TMainForm::TabsMousePress(QTabBar* tabs, const QPoint& pos, int popupOffset) {
  const int index = tabs->tabAt(pos);
  if (index < 0) return;
  const int last = tabs == groupTabs_ ? saveTab1Index_ : saveTab2Index_;
  // The tab under the mouse is opened first, so that the popup's commands act on it.
  // UpdateCommands has to follow, since it depends on the new selection.
  if (index != last) tabs->setCurrentIndex(index);
  UpdateCommands();
  QMenu* popup = actions_->BuildPopup(TMainActions::TabsPopupEntries(), this);
  // The popup does not block, so it outlives this call and deletes itself when closed.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->popup(tabs->mapToGlobal(pos) + QPoint(popupOffset, popupOffset));
}

void TMainForm::RefreshTree(int projectIndex) {
  TProject* project = workspace_.Projects().ItemAt(projectIndex);
  // The rows may point into records that a rebuild follows; they are shown again below.
  propertyGrid_->CheckValues();
  propertyGrid_->Clear();
  // Replacing the rows can change the current node. TreeCurrentChanged would then clear the
  // selected record, which is still needed below to find its node again.
  treeRefreshing_ = true;
  stringModel_->SetPtrTable(nullptr);
  // Records may have been freed and others made in their places; tables may have changed.
  statusCache_.Forget();
  treeModel_->SetProject(project);
  {
    const QSignalBlocker blocker(groupTabs_);
    while (groupTabs_->count() > 0) groupTabs_->removeTab(0);
  }
  if (!project) {
    selection_.Clear();
    treeRefreshing_ = false;
    valuePalette_->hide();
    // Index -1 empties both tab bars, the list and the panes.
    GroupTabChanged(-1);
    return;
  }
  // The group tabs belong to the shown project; the current group only when it is one of its.
  if (project->tpGroups.IndexOf(selection_.CurrentGroup()) < 0) selection_.SetCurrentGroup(nullptr);
  FillGroupTabs(project);
  QModelIndex selected = treeModel_->IndexOfData(selection_.SelectedData());
  treeRefreshing_ = false;
  if (selected.isValid()) {
    tree_->setCurrentIndex(selected);
    tree_->scrollTo(selected);
    tree_->expand(selected);
    // Called directly too, because no signal comes if the node was already current, and the grid
    // was cleared above.
    TreeCurrentChanged(selected);
  } else {
    // The selected record has no node here. The project is still set as root, so that the list and
    // commands have one to work on.
    selection_.SetSelectedRoot(project);
    selection_.SetLastTreeRoot(project);
    ShowProperties();
  }
  // The tabs were filled silently, so the list tabs and strings are brought up to date here.
  GroupTabChanged(groupTabs_->currentIndex());
}

void TMainForm::FillGroupTabs(const TProject* project) {
  // The first tab added becomes current at once. Unblocked, that signal would make the first group
  // current before the loop could compare the remembered one.
  const QSignalBlocker blocker(groupTabs_);
  while (groupTabs_->count() > 0) groupTabs_->removeTab(0);
  if (!project) return;
  for (const TGroup& group : project->tpGroups) {
    const int tab = groupTabs_->addTab(ToQString(group.grName));
    if (&group == selection_.CurrentGroup()) groupTabs_->setCurrentIndex(tab);
  }
}

void TMainForm::TreeCurrentChanged(const QModelIndex& index) {
  // RefreshTree restores the selection itself once the tree is complete.
  if (treeRefreshing_) return;
  selection_.SetSelectedRoot(nullptr);
  selection_.SetSelectedData(nullptr);
  selection_.SetSelectedGroup(nullptr);
  selection_.SetSelectedPtrTable(nullptr);
  // A node without data leaves the selection empty but still reaches the grid with its kind.
  if (!index.isValid() || !TProjectTreeModel::DataOf(index)) {
    ShowProperties();
    return;
  }
  TreeClick(index);
  ShowProperties();
}

void TMainForm::ShowProperties() {
  const QModelIndex node = tree_->currentIndex();
  const TNodeKind kind = node.isValid() ? TProjectTreeModel::KindOf(node) : TNodeKind::None;
  propertyGrid_->ShowNode(kind, node.isValid() ? TProjectTreeModel::DataOf(node) : nullptr,
                          selection_.SelectedRoot());
  // The palette is hidden when the node has nothing to show.
  valuePalette_->setVisible(propertyGrid_->HasRows());
}

void TMainForm::TreeClick(const QModelIndex& index) {
  if (!index.isValid()) return;
  selection_.SetSelectedData(TProjectTreeModel::DataOf(index));
  selection_.SetSelectedGroup(nullptr);
  selection_.SetSelectedPtrTable(nullptr);
  QModelIndex top = index;
  // Walks up to the top and keeps the nearest group and list on the way. From a pointer it finds
  // its list, then that list's group, and ends at the project, which the cast below relies on.
  for (QModelIndex node = index; node.isValid(); node = node.parent()) {
    const TNodeKind kind = TProjectTreeModel::KindOf(node);
    if (kind == TNodeKind::Group && !selection_.SelectedGroup())
      selection_.SetSelectedGroup(static_cast<TGroup*>(TProjectTreeModel::DataOf(node)));
    if (kind == TNodeKind::PointerList && !selection_.SelectedPtrTable())
      selection_.SetSelectedPtrTable(static_cast<TPointerTable*>(TProjectTreeModel::DataOf(node)));
    top = node;
  }
  selection_.SetSelectedRoot(static_cast<TProject*>(TProjectTreeModel::DataOf(top)));
  // The node belongs to another project than the last one, so its groups replace the tabs. On the
  // very first click there is no last one, and the tabs stay.
  if (selection_.LastTreeRoot() && selection_.LastTreeRoot() != selection_.SelectedRoot()) {
    FillGroupTabs(selection_.SelectedRoot());
    GroupTabChanged(groupTabs_->currentIndex());
  }
  selection_.SetLastTreeRoot(selection_.SelectedRoot());
}

void TMainForm::TreeDoubleClick(const QModelIndex& index) {
  resultModel_->setStringList({});
  TProject* project = selection_.SelectedRoot();
  if (!project || !index.isValid()) return;
  const TNodeKind kind = TProjectTreeModel::KindOf(index);
  void* data = TProjectTreeModel::DataOf(index);
  TGroup* group = nullptr;
  TPointerTable* list = nullptr;
  TPointer* pointer = nullptr;
  if (kind == TNodeKind::Group) {
    group = static_cast<TGroup*>(data);
  } else if (kind == TNodeKind::PointerList) {
    list = static_cast<TPointerTable*>(data);
    group = list->ptGroup;
  } else if (kind == TNodeKind::Pointer) {
    pointer = static_cast<TPointer*>(data);
    list = static_cast<TPointerTable*>(TProjectTreeModel::DataOf(index.parent()));
    group = list ? list->ptGroup : nullptr;
  }
  // Nodes other than groups, lists and pointers leave the group null, which is not found, so they
  // end here.
  const int groupIndex = project->tpGroups.IndexOf(group);
  if (groupIndex < 0) return;
  if (pointer) {
    // The first string of the pointer: the strings of every pointer before it come first.
    int32_t row = 0;
    for (const TPointer& before : list->ptPointers) {
      if (&before == pointer) break;
      row += before.pnStrings.Count();
    }
    // Left in the list for RefreshList, which picks it up when the tab has to be opened first.
    list->ptItemIndex = row;
    // The list is already open, so moving to the row is enough and nothing is reloaded.
    if (groupTabs_->currentIndex() == groupIndex && selection_.CurrentGroup() &&
        group->grActivePtrTable == list) {
      SelectStringRow(row);
      return;
    }
  }
  if (list) group->grActivePtrTable = list;
  selection_.SetCurrentGroup(group);
  {
    // Blocked and then called by hand, so the handler runs exactly once, whether or not the tab
    // was already current.
    const QSignalBlocker blocker(groupTabs_);
    groupTabs_->setCurrentIndex(groupIndex);
  }
  GroupTabChanged(groupIndex);
}

void TMainForm::TreePopup(const QModelIndex& index, const QPoint& globalPos) {
  if (!index.isValid()) return;
  // Brings the commands up to date before the popup is built from them.
  UpdateCommands();
  QMenu* popup = actions_->BuildPopup(TreePopupEntries(TProjectTreeModel::KindOf(index)), this);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->popup(globalPos);
}

void TMainForm::GroupTabChanged(int index) {
  // Kept for TabsMousePress, which compares it with the tab under the mouse.
  saveTab1Index_ = index;
  TProject* project = treeModel_->Project();
  if (index < 0 || !project) {
    {
      const QSignalBlocker blocker(groupTabs_);
      while (groupTabs_->count() > 0) groupTabs_->removeTab(0);
    }
    selection_.SetCurrentGroup(nullptr);
    ClearStringView();
    const QSignalBlocker blocker(listTabs_);
    while (listTabs_->count() > 0) listTabs_->removeTab(0);
    return;
  }
  TGroup* group = project->tpGroups.ItemAt(index);
  selection_.SetCurrentGroup(group);
  {
    // Without the block, adding the first tab would call ListTabChanged and overwrite the group's
    // active list with its first one.
    const QSignalBlocker blocker(listTabs_);
    while (listTabs_->count() > 0) listTabs_->removeTab(0);
    for (const TPointerTable& list : group->grPtrTables) listTabs_->addTab(ToQString(list.ptName));
    // A group not opened before starts with its first list; later visits return to the list used
    // last.
    if (!group->grActivePtrTable) group->grActivePtrTable = group->grPtrTables.First();
    listTabs_->setCurrentIndex(group->grPtrTables.IndexOf(group->grActivePtrTable));
  }
  if (group->grPtrTables.Empty()) {
    ClearStringView();
    return;
  }
  ListTabChanged(listTabs_->currentIndex());
}

void TMainForm::ListTabChanged(int index) {
  saveTab2Index_ = index;
  if (!selection_.CurrentGroup()) return;
  if (index < 0) {
    ClearStringView();
    return;
  }
  // Stored in the group, so each group remembers its own list while others are shown.
  selection_.CurrentGroup()->grActivePtrTable =
      selection_.CurrentGroup()->grPtrTables.ItemAt(index);
  RefreshList();
}

}  // namespace trelvan::ui
