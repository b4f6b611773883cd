#include "ui/widgets/property_grid.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "frontend/value_rows.h"
#include "ui/models/value_rows_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/message_box.h"
#include "ui/widgets/value_delegate.h"

namespace trelvan::ui {
namespace {

constexpr int kValueColumn = 1;

}  // namespace

TPropertyGrid::TPropertyGrid(QWidget* parent)
    : QWidget(parent),
      view_(new QTableView(this)),
      model_(new TValueRowsModel(this)),
      delegate_(new TValueDelegate(this)) {
  setObjectName(QStringLiteral("ValueListBox"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  view_->setModel(model_);
  view_->setItemDelegateForColumn(kValueColumn, delegate_);
  view_->horizontalHeader()->hide();
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->horizontalHeader()->setStretchLastSection(true);
  // Keys are never cut; the value column takes what is left.
  view_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  view_->setShowGrid(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setWordWrap(false);
  // The value cell under the cursor is always in edit mode, as in a property sheet.
  view_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  QPalette palette = view_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  view_->setPalette(palette);
  view_->installEventFilter(this);

  connect(model_, &TValueRowsModel::valueRefused, this, &TPropertyGrid::ValueRefused);
  connect(model_, &TValueRowsModel::valueWritten, this, &TPropertyGrid::ValueWritten);
  connect(delegate_, &TValueDelegate::fileButtonClicked, this,
          [this](const QModelIndex& index) { FileButtonClicked(index.row()); });

  chooser_ = [this](const QString& filter, const QString& start) {
    return QFileDialog::getOpenFileName(this, QString(), start, QtFileFilter(filter));
  };
}

void TPropertyGrid::ShowNode(TNodeKind kind, void* data, TProject* project) {
  CheckValues();
  CloseEditor();
  model_->SetRows(BuildValueRows(kind, data, project, ProgramValueSources()));
  // The key column becomes current, so no editor opens before the user picks a value.
  if (HasRows()) view_->setCurrentIndex(model_->index(0, 0));
}

void TPropertyGrid::Rebuild() {
  const TValueRows& rows = model_->Rows();
  ShowNode(rows.kind, rows.data, rows.project);
}

void TPropertyGrid::Clear() {
  CloseEditor();
  model_->SetRows({});
}

bool TPropertyGrid::HasRows() const {
  return !model_->Rows().rows.empty();
}

TProject* TPropertyGrid::Project() const {
  return model_->Rows().project;
}

bool TPropertyGrid::CheckValues() {
  QWidget* editor = delegate_->OpenEditor();
  if (!editor) return true;
  refused_ = false;
  emit delegate_->commitData(editor);
  CloseEditor();
  return !refused_;
}

void TPropertyGrid::ChooseFile(int row) {
  const TValue* value = model_->RowAt(row);
  if (!value || value->ValueType != TValueType::FileName || !value->CanEdit) return;
  const QModelIndex index = model_->index(row, kValueColumn);
  const QString chosen =
      chooser_(index.data(TValueRowsModel::FilterRole).toString(), index.data().toString());
  if (chosen.isEmpty()) return;
  model_->setData(index, chosen);
}

void TPropertyGrid::SetFileChooser(TFileChooser chooser) {
  chooser_ = std::move(chooser);
}

void TPropertyGrid::ValueRefused(int /*row*/, const QString& message) {
  refused_ = true;
  // Showing the box moves the focus; whatever that sets off must not report a second time.
  if (reporting_) return;
  reporting_ = true;
  LocMessageDlg(message, mtError, kButtonsOK);
  reporting_ = false;
}

void TPropertyGrid::ValueWritten(int row) {
  const TValue* value = model_->RowAt(row);
  const bool strings = value && value->AffectsStrings;
  emit projectModified(model_->Rows().project);
  if (strings) emit structureChanged();
}

void TPropertyGrid::FileButtonClicked(int row) {
  // The dialog takes the focus; the editor goes first (its typed text is dropped, the chosen
  // file replaces it), and the dialog opens once the button's click has finished.
  CloseEditor();
  QTimer::singleShot(0, this, [this, row] { ChooseFile(row); });
}

void TPropertyGrid::CloseEditor() {
  if (QWidget* editor = delegate_->OpenEditor()) {
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

bool TPropertyGrid::CurrentRowReadOnly() const {
  const TValue* value = model_->RowAt(view_->currentIndex().row());
  return value && !value->CanEdit;
}

bool TPropertyGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_ || event->type() != QEvent::KeyPress || !HasRows()) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  // An open editor gets Enter first and has its delegate write it back; this is the Enter that
  // reaches the grid itself.
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (enter && !delegate_->OpenEditor()) {
    CheckValues();
    return true;
  }
  // Typing on a row that cannot change would only jump between keys; it is swallowed.
  const bool typed = !key->text().isEmpty() && key->text().front().isPrint();
  if (CurrentRowReadOnly() && (key->key() == Qt::Key_Delete || typed)) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace trelvan::ui
