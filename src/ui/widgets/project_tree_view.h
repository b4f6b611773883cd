#pragma once

#include <QPoint>
#include <QTreeView>
#include <vector>

namespace trelvan::ui {

class TProjectTreeModel;

/// The project tree of the main window. Over a TProjectTreeModel it keeps the current node
/// and the expanded nodes across rebuilds, by the records they show.
class TProjectTreeView final : public QTreeView {
  Q_OBJECT

 public:
  explicit TProjectTreeView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

 signals:
  /// The current node changed, also after a rebuild (to the same record or to none).
  void currentNodeChanged(const QModelIndex& current);
  /// Delete was pressed: the window runs Remove Item.
  void removeRequested();
  /// The node was double clicked with the left button; its expansion is left alone.
  void nodeDoubleClicked(const QModelIndex& index);
  /// The node was pressed with the right button and made current; the popup goes at `globalPos`.
  void popupRequested(const QModelIndex& index, const QPoint& globalPos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void RememberState();
  void RestoreState();
  void CollectExpanded(const QModelIndex& parent);
  void MoveToParent();

  TProjectTreeModel* treeModel_ = nullptr;
  bool restoring_ = false;
  const void* currentData_ = nullptr;
  const void* rootData_ = nullptr;
  std::vector<const void*> expandedData_;
};

}  // namespace trelvan::ui
