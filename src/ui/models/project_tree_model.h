#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <array>
#include <functional>

#include "frontend/node_kind.h"
#include "frontend/tree_node_ref.h"
#include "ui/models/tree_skeleton.h"

namespace trelvan {
struct TProject;
}

namespace trelvan::ui {

/// The project tree of the main window over the records of one project, one column.
/// Table entries, ranges and pointers are rows of their holder node, so a list of a hundred
/// thousand pointers costs no memory per pointer and every lookup by index stays constant.
class TProjectTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role : int {
    NodeKindRole = Qt::UserRole + 1,  ///< int: the TNodeKind
    NodeDataRole,                     ///< quintptr: the record (or the list of a folder)
  };

  explicit TProjectTreeModel(QObject* parent = nullptr);

  /// Shows `project`, nil for none; the model never owns it. Resets the model.
  void SetProject(TProject* project);
  TProject* Project() const { return project_; }

  /// Builds the tree again from the records; call it after every structural change.
  void Rebuild();

  /// The node showing `data` (a record, or the list a folder stands for); invalid for none.
  /// Linear in the number of records for entries, ranges and pointers.
  QModelIndex IndexOfData(const void* data) const;

  /// Tells the views that the caption of the node at `index` changed.
  void RefreshCaption(const QModelIndex& index);
  /// Tells the views that the project caption changed (file name or folder).
  void ProjectCaptionChanged();
  /// Tells the views that the fixed folder names changed (a new interface language).
  void FolderCaptionsChanged();

  static TNodeKind KindOf(const QModelIndex& index);
  static void* DataOf(const QModelIndex& index);
  /// The node as the core's commands see it: kind, data and the data of its parent.
  static TNodeRef RefOf(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// Editing captions in place is not done here yet: always false.
  /// Hands a caption typed in place to the editor the window installed; without one nothing
  /// changes.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  using TCaptionEditor = std::function<bool(const QModelIndex& index, const QString& caption)>;
  void SetCaptionEditor(TCaptionEditor editor) { captionEditor_ = std::move(editor); }

  /// The share of translated strings, in percent, of a group or pointer list; -1 where there is
  /// nothing to count. The share follows the caption; the caption edited stays the bare name.
  using TShareSource = std::function<int(TNodeKind kind, const void* data)>;
  void SetShareSource(TShareSource source) { shareOf_ = std::move(source); }
  /// Tells the views that the shares of every group and pointer list may have changed.
  void SharesChanged();

 private:
  QModelIndex NodeIndex(const TTreeNode* node) const;
  QVariant Caption(const QModelIndex& index) const;
  void FolderCaptionsChanged(const TTreeNode& node);

  TProject* project_ = nullptr;
  TCaptionEditor captionEditor_;
  TShareSource shareOf_;
  TTreeSkeleton skeleton_;
  std::array<QIcon, 17> icons_;  ///< by TNodeKind
};

}  // namespace trelvan::ui
