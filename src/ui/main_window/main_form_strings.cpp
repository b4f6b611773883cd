// The string list and the two text panes.
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStringListModel>
#include <QTimer>

#include "loc/message_table.h"
#include "model/string_codec.h"
#include "support/format.h"
#include "tables/text_codec.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"

namespace trelvan::ui {
namespace {

constexpr int kSizePanel = 2;
constexpr int kTranslateSizePanel = 3;

QLabel* Panel(QStatusBar* bar, int index) {
  return bar->findChild<QLabel*>(QStringLiteral("%1Panel%2").arg(bar->objectName()).arg(index));
}

QString SizeText(size_t bytes) {
  return ToQString(FormatW(GetMessageText(msg::ConvertedTextSize), {static_cast<int32_t>(bytes)}));
}

// The core keeps CR LF line ends; the text panes use bare line feeds.
QString PaneText(const std::u16string& text) {
  QString pane = ToQString(text);
  pane.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return pane;
}

std::u16string CoreText(const QString& pane) {
  QString text = pane;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQString(text);
}

}  // namespace

void TMainForm::ConnectStringList() {
  connect(stringList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowCurrentString(); });
  connect(stringList_, &QListView::doubleClicked, this, [this] {
    if (!selection_.selectedRoot || !selection_.currentGroup || !selection_.currentPointer) return;
    const QModelIndex node = treeModel_->IndexOfData(selection_.currentPointer);
    if (!node.isValid()) return;
    tree_->setCurrentIndex(node);
    tree_->scrollTo(node);
  });
  connect(translateMemo_, &QPlainTextEdit::textChanged, this, &TMainForm::TranslateMemoChanged);

  statusTimer_ = new QTimer(this);
  statusTimer_->setInterval(100);
  connect(statusTimer_, &QTimer::timeout, this, [this] {
    const int count = stringModel_->rowCount();
    const int current = count > 0 ? stringList_->currentIndex().row() + 1 : 0;
    Panel(listStatus_, 0)
        ->setText(ToQString(
            FormatW(GetMessageText(msg::ListStringIndex), {int32_t{current}, int32_t{count}})));
    gotoLine_->setEnabled(count > 0);
  });
  statusTimer_->start();
}

void TMainForm::ClearStringView() {
  stringModel_->SetPtrTable(nullptr);
  ShowCurrentString();
}

void TMainForm::RefreshList() {
  if (!selection_.selectedRoot) return;
  TPointerTable* list = selection_.ShownPtrTable();
  stringModel_->SetPtrTable(list);
  const int count = stringModel_->rowCount();
  if (count == 0) {
    ShowCurrentString();
    return;
  }
  const int row = list->ptItemIndex >= 0 && list->ptItemIndex < count ? list->ptItemIndex : 0;
  SelectStringRow(row);
}

void TMainForm::SelectStringRow(int row) {
  const QModelIndex index = stringModel_->index(row);
  if (!index.isValid()) return;
  stringList_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  stringList_->scrollTo(index, QAbstractItemView::PositionAtTop);
  ShowCurrentString();
}

void TMainForm::ShowCurrentString() {
  selection_.currentString = nullptr;
  selection_.currentPointer = nullptr;
  memoTracking_ = false;
  TPointerTable* list = selection_.ShownPtrTable();
  const int row = stringList_->currentIndex().row();
  TPointer* pointer = nullptr;
  TString* string = list ? stringModel_->StringAt(row, &pointer) : nullptr;
  if (!selection_.selectedRoot || !string) {
    if (list && stringModel_->rowCount() == 0) list->ptItemIndex = 0;
    originalMemo_->clear();
    translateMemo_->clear();
    translateMemo_->setReadOnly(true);
    Panel(originalStatus_, kSizePanel)->clear();
    Panel(translateStatus_, kTranslateSizePanel)->clear();
    return;
  }
  list->ptItemIndex = row;
  selection_.currentPointer = pointer;
  selection_.currentString = string;
  const bool lineBreaks = LineBreakDisplayFlag(selection_.selectedRoot->tpFlags);
  originalMemo_->setPlainText(
      PaneText(DecodeString(*list, pointer->pnTable1, string->stOriginal, lineBreaks)));
  Panel(originalStatus_, kSizePanel)->setText(SizeText(string->stOriginal.size()));
  translateMemo_->setReadOnly(false);
  translateMemo_->setPlainText(PaneText(string->stNew));
  memoTracking_ = true;
  if (pointer->pnTable2)
    Panel(translateStatus_, kTranslateSizePanel)
        ->setText(SizeText(
            EncodeText(*pointer->pnTable2, string->stNew, list->ptCharSize, lineBreaks).size()));
  else
    Panel(translateStatus_, kTranslateSizePanel)->clear();
}

void TMainForm::TranslateMemoChanged() {
  TString* string = selection_.currentString;
  TPointer* pointer = selection_.currentPointer;
  if (!memoTracking_ || !string || !pointer) return;
  string->stNew = CoreText(translateMemo_->toPlainText());
  stringModel_->RowTextChanged(stringList_->currentIndex().row());
  if (pointer->pnTable2) {
    const TPointerTable* list = selection_.ShownPtrTable();
    const bool lineBreaks = LineBreakDisplayFlag(selection_.selectedRoot->tpFlags);
    Panel(translateStatus_, kTranslateSizePanel)
        ->setText(SizeText(
            EncodeText(*pointer->pnTable2, string->stNew, list->ptCharSize, lineBreaks).size()));
  }
  SetSaved(selection_.selectedRoot, false);
}

void TMainForm::ResultListDoubleClick(const QModelIndex& index) {
  if (!index.isValid()) return;
  stringList_->clearSelection();
  const QString line = index.data().toString();
  const QString number = line.section(QLatin1Char(' '), 0, 0);
  bool ok = false;
  const int n = number.toInt(&ok, 10);
  if (!ok) return;
  const QModelIndex target = stringModel_->index(n - 1);
  if (!target.isValid()) return;
  stringList_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  stringList_->scrollTo(stringModel_->index(std::max(0, n - 1 - 5)),
                        QAbstractItemView::PositionAtTop);
  ShowCurrentString();
}

}  // namespace trelvan::ui
