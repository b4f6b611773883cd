/*
 * Supplies the editors for value cells and moves text between them and the model. createEditor
 * picks an editable combo box, a line edit with a file button or the default editor by the cell's
 * EditorRole; setEditorData fills it and setModelData hands its text back to the model. editor_
 * remembers the latest editor until destroyEditor is called for it.
 */
#include "ui/widgets/value_delegate.h"

#include <QComboBox>
#include <QCompleter>
#include <QToolButton>

#include "frontend/value_rows.h"
#include "ui/models/value_rows_model.h"

namespace trelvan::ui {

TFileNameEdit::TFileNameEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
  button_->setObjectName(QStringLiteral("FileButton"));
  button_->setText(QStringLiteral("..."));
  button_->setCursor(Qt::ArrowCursor);
  // The line edit keeps the focus, so pressing the button does not end the edit by itself.
  button_->setFocusPolicy(Qt::NoFocus);
  connect(button_, &QToolButton::clicked, this, &TFileNameEdit::buttonClicked);
}

void TFileNameEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int side = height();
  button_->setGeometry(width() - side, 0, side, side);
  // The right margin matches the square button, so a long path is not hidden beneath it.
  setTextMargins(0, 0, side, 0);
}

QWidget* TValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* editor = nullptr;
  switch (static_cast<TValueEditor>(index.data(TValueRowsModel::EditorRole).toInt())) {
    case TValueEditor::PickList: {
      auto* combo = new QComboBox(parent);
      // Editable, so that a typed entry is checked like any other value.
      combo->setEditable(true);
      // Otherwise Enter would add the typed text to the list before the model has checked it.
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->addItems(index.data(TValueRowsModel::PickListRole).toStringList());
      // The completer exists only once the combo box is editable, so setEditable has to come
      // first.
      combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
      editor = combo;
      break;
    }
    case TValueEditor::FileButton: {
      auto* edit = new TFileNameEdit(parent);
      auto* self = const_cast<TValueDelegate*>(this);
      // The click comes later, when a plain index may be stale; a persistent one follows its row
      // and turns invalid if the row goes.
      const QPersistentModelIndex row(index);
      connect(edit, &TFileNameEdit::buttonClicked, self,
              [self, row] { emit self->fileButtonClicked(row); });
      editor = edit;
      break;
    }
    case TValueEditor::Text:
      editor = QStyledItemDelegate::createEditor(parent, option, index);
      break;
  }
  editor_ = editor;
  return editor;
}

void TValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const int entry = combo->findText(text, Qt::MatchExactly);
    if (entry >= 0) {
      combo->setCurrentIndex(entry);
    } else {
      // A stored value that is not in the list is shown as it stands, not replaced by an entry.
      combo->setEditText(text);
    }
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  // The model decides whether the text is accepted; TPropertyGrid listens to its valueRefused and
  // valueWritten signals.
  model->setData(index, EditorText(editor), Qt::EditRole);
}

void TValueDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // A new editor may already be open when the old one is destroyed; the comparison keeps the
  // pointer to the new one.
  if (editor_ == editor) editor_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

QString TValueDelegate::EditorText(const QWidget* editor) {
  // For an editable combo box this is the typed text, whether or not it matches an entry.
  if (const auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) return edit->text();
  return {};
}

}  // namespace trelvan::ui
