#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QToolButton;

namespace trelvan::ui {

/// A line edit with a small "..." button at its right end, for file-name rows.
class TFileNameEdit final : public QLineEdit {
  Q_OBJECT

 public:
  explicit TFileNameEdit(QWidget* parent = nullptr);

  QToolButton* Button() const { return button_; }

 signals:
  void buttonClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* button_ = nullptr;
};

/// Editors of the value cells of a TValueRowsModel: an editable drop-down for pick-list rows,
/// a TFileNameEdit for file-name rows and a plain line edit otherwise. It keeps track of the
/// one editor that is open, so the grid can write it back on request.
class TValueDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  /// The open editor, nil when none is open.
  QWidget* OpenEditor() const { return editor_; }
  /// The text the open editor holds.
  static QString EditorText(const QWidget* editor);

 signals:
  /// The "..." button of the file-name row at `index` was pressed.
  void fileButtonClicked(const QModelIndex& index);

 private:
  mutable QPointer<QWidget> editor_;
};

}  // namespace trelvan::ui
