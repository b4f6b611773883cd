#include "ui/widgets/project_tree_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/models/project_tree_model.h"
#include "ui/models/tree_skeleton.h"

namespace trelvan::ui {

TProjectTreeView::TProjectTreeView(QWidget* parent) : QTreeView(parent) {
  setHeaderHidden(true);
  // Rows of one height let the view lay out a list of many pointers without measuring each.
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click chooses what the string list shows; it must not fold the node as well.
  setExpandsOnDoubleClick(false);
  // The window opens its own popup on the right press; no second menu on release.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TProjectTreeView::setModel(QAbstractItemModel* model) {
  if (treeModel_) disconnect(treeModel_, nullptr, this, nullptr);
  QTreeView::setModel(model);
  treeModel_ = qobject_cast<TProjectTreeModel*>(model);
  if (!treeModel_) return;
  // Connected after the view's own reset handling, so the restore sees the new rows.
  connect(treeModel_, &QAbstractItemModel::modelAboutToBeReset, this,
          &TProjectTreeView::RememberState);
  connect(treeModel_, &QAbstractItemModel::modelReset, this, &TProjectTreeView::RestoreState);
}

void TProjectTreeView::CollectExpanded(const QModelIndex& parent) {
  const int rows = model()->rowCount(parent);
  for (int row = 0; row < rows; ++row) {
    const QModelIndex child = model()->index(row, 0, parent);
    if (!isExpanded(child)) continue;
    expandedData_.push_back(TProjectTreeModel::DataOf(child));
    // Rows of records have no children: no need to walk a list of pointers.
    if (RecordRowKind(TProjectTreeModel::KindOf(child)) == TNodeKind::None) CollectExpanded(child);
  }
}

// Reads no record: by now the records of the old tree may be gone. The current record is the
// one remembered when it became current.
void TProjectTreeView::RememberState() {
  expandedData_.clear();
  rootData_ = TProjectTreeModel::DataOf(model()->index(0, 0));
  CollectExpanded(QModelIndex());
}

void TProjectTreeView::RestoreState() {
  restoring_ = true;
  const QModelIndex root = model()->index(0, 0);
  if (root.isValid() && TProjectTreeModel::DataOf(root) != rootData_) {
    expandedData_.clear();
    expand(root);
  }
  for (const void* data : expandedData_) expand(treeModel_->IndexOfData(data));
  const QModelIndex current = treeModel_->IndexOfData(currentData_);
  if (current.isValid()) setCurrentIndex(current);
  restoring_ = false;
  expandedData_.clear();
  currentData_ = TProjectTreeModel::DataOf(currentIndex());
  emit currentNodeChanged(currentIndex());
}

void TProjectTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  currentData_ = TProjectTreeModel::DataOf(current);
  if (!restoring_) emit currentNodeChanged(current);
}

void TProjectTreeView::MoveToParent() {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  const QModelIndex parent = current.parent();
  if (!parent.isValid()) {
    collapse(current);
    return;
  }
  collapse(parent);
  setCurrentIndex(parent);
}

void TProjectTreeView::keyPressEvent(QKeyEvent* event) {
  if (state() == QAbstractItemView::EditingState) {
    QTreeView::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Backspace:
      MoveToParent();
      break;
    case Qt::Key_Space:
      if (currentIndex().isValid()) expand(currentIndex());
      break;
    case Qt::Key_Delete:
      emit removeRequested();
      break;
    default:
      QTreeView::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TProjectTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QTreeView::mousePressEvent(event);
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  setCurrentIndex(index);
  emit popupRequested(index, event->globalPosition().toPoint() + QPoint(4, 4));
}

void TProjectTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  // The base class would toggle the node when the double click hits its branch sign.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit nodeDoubleClicked(index);
}

}  // namespace trelvan::ui
