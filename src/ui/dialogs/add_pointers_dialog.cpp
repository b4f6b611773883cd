/*
 * Asks for two offsets and hands them back once they are checked. Execute titles the dialog, runs
 * it through the runner if one is set or else through exec(), and reports whether it ended as
 * accepted. OK leads to accept(), which has CheckAddPointersInput judge both texts and stores the
 * range before closing; a cancelled run leaves the range as it was.
 */
#include "ui/dialogs/add_pointers_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "loc/number_text.h"
#include "pointers/add_pointers_input.h"
#include "ui/support/linked_texts.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/support/title_room.h"

namespace trelvan::ui {
namespace {

constexpr QSize kClientSize(262, 136);

// A local static is built at its first use, so a runner can be set at any time, even during static
// initialization.
TAddPointersDialogRunner& Runner() {
  static TAddPointersDialogRunner runner;
  return runner;
}

}  // namespace

// Returns the runner it replaces, so a caller can put it back; an empty one brings back exec().
TAddPointersDialogRunner SetAddPointersDialogRunner(TAddPointersDialogRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

TAddPointersDialog::TAddPointersDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AddPointersDialog"));
  startEdit_ = new QLineEdit(this);
  startEdit_->setObjectName(QStringLiteral("BlockStartEdit"));
  endEdit_ = new QLineEdit(this);
  endEdit_->setObjectName(QStringLiteral("BlockEndEdit"));
  for (QLineEdit* edit : {startEdit_, endEdit_})
    LocHint(edit, u"NumberFormsHint", kNumberFormsHint);

  auto* startLabel = new QLabel(this);
  LocText(startLabel, u"AddPointersDialogStartOffset", u"Start offset:");
  auto* endLabel = new QLabel(this);
  LocText(endLabel, u"AddPointersDialogFinishOffset", u"Finish offset:");
  auto* form = new QFormLayout;
  form->addRow(startLabel, startEdit_);
  form->addRow(endLabel, endEdit_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  LocText(buttons_->button(QDialogButtonBox::Ok), u"ButtonOK", u"OK");
  LocText(buttons_->button(QDialogButtonBox::Cancel), u"ButtonCancel", u"Cancel");
  connect(buttons_, &QDialogButtonBox::accepted, this, &TAddPointersDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &TAddPointersDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addWidget(buttons_);
  resize(kClientSize);
}

bool TAddPointersDialog::Execute(const QString& title) {
  setWindowTitle(title);
  // The longer titles, in Russian above all, would be cut short at the usual width.
  WidenToTitle(*this);
  // Offsets are typed right away.
  startEdit_->setFocus();
  const TAddPointersDialogRunner& runner = Runner();
  const int code = runner ? runner(*this) : exec();
  // A runner's answer is taken at its word: if it returns Accepted without accept() having run,
  // Range() still holds the earlier offsets.
  return code == QDialog::Accepted;
}

void TAddPointersDialog::accept() {
  const TAddPointersInput input =
      CheckAddPointersInput(FromQString(startEdit_->text()), FromQString(endEdit_->text()));
  if (!input.accepted) {
    LocMessageDlg(ToQString(input.error), mtError, kButtonsOK);
    return;
  }
  // Stored before the base call, which emits the accepted signals, so their receivers already read
  // the new range.
  range_ = {input.start, input.finish};
  QDialog::accept();
}

}  // namespace trelvan::ui
