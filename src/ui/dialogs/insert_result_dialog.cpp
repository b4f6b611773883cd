/*
 * Shows the outcome of an insertion in parts that appear as they are filled: SetLines controls the
 * memo, AddString reveals the string list, and SetFreeSpace the map. The list and the map start
 * hidden, so a result with lines alone stays a small window. ShowInsertResult runs the dialog
 * through the replaceable shower, or modally when none is set.
 */
#include "ui/dialogs/insert_result_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "ui/support/linked_texts.h"

namespace trelvan::ui {
namespace {

TInsertResultShower& Shower() {
  static TInsertResultShower shower;
  return shower;
}

}  // namespace

TInsertResultDialog::TInsertResultDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InsertResultDialog"));
  LocText(this, u"InsertResultDialogTitle", u"Not all text is inserted!");
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setReadOnly(true);
  layout->addWidget(memo_);
  strings_ = new QListWidget(this);
  strings_->setObjectName(QStringLiteral("Strings"));
  strings_->hide();
  layout->addWidget(strings_, 1);
  map_ = new TFreeSpaceMap(this);
  mapArea_ = new QScrollArea(this);
  mapArea_->setObjectName(QStringLiteral("FreeSpaceArea"));
  mapArea_->setWidget(map_);
  mapArea_->setWidgetResizable(true);
  mapArea_->setFrameShape(QFrame::NoFrame);
  mapArea_->hide();
  layout->addWidget(mapArea_, 1);
  // Reads group, list and number in the order in which AddString packs them, so the two must
  // change together. The dialog stays open after the signal.
  connect(strings_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const QList<QVariant> place = item->data(Qt::UserRole).toList();
    emit stringChosen(place[0].toInt(), place[1].toInt(), place[2].toInt());
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  LocText(buttons->button(QDialogButtonBox::Ok), u"ButtonOK", u"OK");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(420, 240);
}

void TInsertResultDialog::SetLines(const QStringList& lines) {
  memo_->setPlainText(lines.join(QLatin1Char('\n')));
  memo_->setVisible(!lines.isEmpty());
}

void TInsertResultDialog::AddString(const QString& line, int group, int list, int number) {
  // Constructed with the list as its parent, the item is appended to it and owned by it.
  auto* item = new QListWidgetItem(line, strings_);
  item->setData(Qt::UserRole, QList<QVariant>{group, list, number});
  strings_->show();
  // Once strings are listed the memo is held to about six lines, which leaves the height to the
  // list; later calls do not lift the limit.
  memo_->setMaximumHeight(memo_->fontMetrics().lineSpacing() * 6);
}

void TInsertResultDialog::SetFreeSpace(std::vector<TFreeSpaceBar> bars) {
  // Tested before the move below, after which `bars` can no longer be relied on.
  mapArea_->setVisible(!bars.empty());
  map_->SetBars(std::move(bars));
  resize(560, 420);
}

int TInsertResultDialog::StringCount() const {
  return strings_->count();
}

QStringList TInsertResultDialog::Lines() const {
  const QString text = memo_->toPlainText();
  // Splitting an empty text would give one empty line, so an empty memo is answered with an empty
  // list.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TInsertResultShower SetInsertResultShower(TInsertResultShower shower) {
  return std::exchange(Shower(), std::move(shower));
}

void ShowInsertResult(TInsertResultDialog& dialog) {
  if (Shower()) return Shower()(dialog);
  dialog.exec();
}

}  // namespace trelvan::ui
