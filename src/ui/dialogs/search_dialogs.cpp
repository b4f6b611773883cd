/*
 * Builds two modal dialogs, one to find text and one to replace it, from shared helpers for
 * combos, buttons, the grid and the empty text check. Each showing refills the combos from the
 * shared histories, and Execute appends to them only after a confirmed close. The typed texts are
 * copied into members at that point, while the options are read straight from the check boxes.
 * Both dialogs hold the histories by reference, so these must outlive them.
 */
#include "ui/dialogs/search_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "loc/message_table.h"
#include "ui/support/linked_texts.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

QComboBox* HistoryCombo(const QString& name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  // The dialogs keep the history themselves, duplicates included.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setDuplicatesEnabled(true);
  // Keeps room for at least 28 characters; the user cannot widen the dialog, whose grid fixes its
  // size.
  combo->setMinimumContentsLength(28);
  return combo;
}

/// Offers `history` again without losing what the combo shows.
void RefillCombo(QComboBox* combo, const QStringList& history) {
  // Saved first and restored last: clear() empties the edit field, and adding items to an empty
  // combo selects the first. With "foo" typed and "bar" first in the history, the field would
  // otherwise show "bar".
  const QString text = combo->currentText();
  combo->clear();
  combo->addItems(history);
  combo->setEditText(text);
}

QPushButton* DialogButton(const QString& name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  // A push button in a dialog is otherwise auto-default and would take over the Enter key when
  // focused. With this off, Enter goes to the OK button, which the constructors make the default.
  button->setAutoDefault(false);
  return button;
}

/// False, after the error box, when the text to find is empty.
bool HasSearchText(const QComboBox* combo) {
  // Only a text of length zero is refused; spaces alone count as a text to find.
  if (!combo->currentText().isEmpty()) return true;
  LocMessageDlg(ToQString(GetMessageText(msg::NoSearchText)), mtError, kButtonsOK);
  return false;
}

// Column 1, with the edit fields, takes the spare width. The fixed size constraint ties the dialog
// to its layout's size hint, so it grows or shrinks with its captions.
QGridLayout* DialogGrid(QWidget* dialog) {
  auto* grid = new QGridLayout(dialog);
  grid->setColumnStretch(1, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  return grid;
}

}  // namespace

TSearchTextDialog::TSearchTextDialog(TSearchHistories& histories, QWidget* parent)
    : QDialog(parent), histories_(histories) {
  setObjectName(QStringLiteral("SearchTextDialog"));
  // Kept between uses, so every text follows language changes.
  LocText(this, u"FindDialogTitle", u"Find Text");
  searchText_ = HistoryCombo(QStringLiteral("SearchText"), this);
  auto* options = new QGroupBox(this);
  LocText(options, u"FindDialogOptions", u"Options");
  caseCheckBox_ = new QCheckBox;
  LocText(caseCheckBox_, u"FindDialogCaseSensitive", u"Case sensitive");
  caseCheckBox_->setObjectName(QStringLiteral("CaseCheckBox"));
  // Despite its name, this box selects the search in source text; SourceText() reads it.
  wholeCheckBox_ = new QCheckBox;
  LocText(wholeCheckBox_, u"FindDialogSourceSearch", u"Search in source text");
  wholeCheckBox_->setObjectName(QStringLiteral("WholeCheckBox"));
  // The check boxes were created without a parent; adding them to this layout hands them to the
  // group box, which then owns them.
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(caseCheckBox_);
  optionsLayout->addWidget(wholeCheckBox_);

  filterButton_ = DialogButton(QStringLiteral("Button1"), this);
  LocText(filterButton_, u"FindDialogFilter", u"Filter");
  okButton_ = DialogButton(QStringLiteral("ButtonOK"), this);
  LocButtonCaption(okButton_, mbOK);
  okButton_->setDefault(true);
  auto* cancel = DialogButton(QStringLiteral("ButtonCancel"), this);
  LocButtonCaption(cancel, mbCancel);
  connect(filterButton_, &QPushButton::clicked, this, &TSearchTextDialog::Filter);
  connect(okButton_, &QPushButton::clicked, this, &TSearchTextDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TSearchTextDialog::reject);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(filterButton_);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  QGridLayout* grid = DialogGrid(this);
  auto* findLabel = new QLabel(this);
  LocText(findLabel, u"FindDialogFind", u"Text to find:");
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(searchText_, 0, 1);
  // The options span both columns of row 1, and the buttons fill column 2 beside rows 0 and 1.
  grid->addWidget(options, 1, 0, 1, 2);
  grid->addLayout(buttons, 0, 2, 2, 1);
}

// A close through Filter also ends here as a rejection, so it returns false and leaves the history
// as it was.
bool TSearchTextDialog::Execute() {
  if (exec() != QDialog::Accepted) {
    searchString_.clear();
    return false;
  }
  searchString_ = searchText_->currentText();
  histories_.search.append(searchString_);
  return true;
}

bool TSearchTextDialog::CaseSensitive() const {
  return caseCheckBox_->isChecked();
}
bool TSearchTextDialog::SourceText() const {
  return wholeCheckBox_->isChecked();
}

// OK arrives here; with nothing to find, the base class is not called and the dialog stays open.
void TSearchTextDialog::accept() {
  if (!HasSearchText(searchText_)) return;
  QDialog::accept();
}

void TSearchTextDialog::showEvent(QShowEvent* event) {
  // Refilled at each showing, since the other dialog may have added to the shared history in the
  // meantime.
  RefillCombo(searchText_, histories_.search);
  searchText_->setFocus();
  // With the old text selected, typing replaces it at once.
  searchText_->lineEdit()->selectAll();
  QDialog::showEvent(event);
}

// Unlike OK, an empty text is ignored here without an error box. The signal goes out before
// reject(), so directly connected receivers run while the dialog is still open.
void TSearchTextDialog::Filter() {
  const QString text = searchText_->currentText();
  if (text.isEmpty()) return;
  emit filterRequested(text, CaseSensitive(), SourceText());
  reject();
}

TReplaceTextDialog::TReplaceTextDialog(TSearchHistories& histories, QWidget* parent)
    : QDialog(parent), histories_(histories) {
  setObjectName(QStringLiteral("ReplaceTextDialog"));
  LocText(this, u"FindReplaceDialogTitle", u"Find And Replace");
  searchText_ = HistoryCombo(QStringLiteral("SearchText"), this);
  replaceText_ = HistoryCombo(QStringLiteral("ReplaceText"), this);
  auto* options = new QGroupBox(this);
  LocText(options, u"FindReplaceDialogOptions", u"Options");
  caseCheckBox_ = new QCheckBox;
  LocText(caseCheckBox_, u"FindReplaceDialogCaseSensitive", u"Case sensitive");
  caseCheckBox_->setObjectName(QStringLiteral("CaseCheckBox"));
  promptCheckBox_ = new QCheckBox;
  LocText(promptCheckBox_, u"FindReplaceDialogPrompt", u"Prompt on replace");
  promptCheckBox_->setObjectName(QStringLiteral("PromtCheckBox"));
  // Prompting is on at first; the class does not set it again, so the user's choice lasts as long
  // as the dialog.
  promptCheckBox_->setChecked(true);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(caseCheckBox_);
  optionsLayout->addWidget(promptCheckBox_);

  okButton_ = DialogButton(QStringLiteral("ButtonOK"), this);
  LocButtonCaption(okButton_, mbOK);
  okButton_->setDefault(true);
  replaceAllButton_ = DialogButton(QStringLiteral("ReplaceAllButton"), this);
  LocText(replaceAllButton_, u"ButtonReplaceAll", u"Replace All");
  auto* cancel = DialogButton(QStringLiteral("ButtonCancel"), this);
  LocButtonCaption(cancel, mbCancel);
  // OK and Replace All both pass through CloseWith, so the same check for an empty text guards
  // both.
  connect(okButton_, &QPushButton::clicked, this, [this] { CloseWith(QDialog::Accepted); });
  connect(replaceAllButton_, &QPushButton::clicked, this, [this] { CloseWith(kReplaceAll); });
  connect(cancel, &QPushButton::clicked, this, &TReplaceTextDialog::reject);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(okButton_);
  buttons->addWidget(replaceAllButton_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  QGridLayout* grid = DialogGrid(this);
  auto* findLabel = new QLabel(this);
  LocText(findLabel, u"FindReplaceDialogFind", u"Text to find:");
  auto* replaceLabel = new QLabel(this);
  LocText(replaceLabel, u"FindReplaceDialogReplace", u"Replace with:");
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(searchText_, 0, 1);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(replaceText_, 1, 1);
  grid->addWidget(options, 2, 0, 1, 2);
  // The buttons span three rows here, because the replacement field adds one.
  grid->addLayout(buttons, 0, 2, 3, 1);
}

// Replace All ends exec() with 14, which Qt does not count as accepted, so both codes are tested.
// The code remains in result(), where ReplaceAllChosen finds it afterwards.
bool TReplaceTextDialog::Execute() {
  const int code = exec();
  if (code != QDialog::Accepted && code != kReplaceAll) {
    searchString_.clear();
    replaceString_.clear();
    return false;
  }
  searchString_ = searchText_->currentText();
  replaceString_ = replaceText_->currentText();
  histories_.search.append(searchString_);
  // An empty replacement is valid and is recorded too; only the text to find is checked.
  histories_.replace.append(replaceString_);
  return true;
}

bool TReplaceTextDialog::CaseSensitive() const {
  return caseCheckBox_->isChecked();
}
bool TReplaceTextDialog::Prompt() const {
  return promptCheckBox_->isChecked();
}

void TReplaceTextDialog::showEvent(QShowEvent* event) {
  RefillCombo(searchText_, histories_.search);
  RefillCombo(replaceText_, histories_.replace);
  searchText_->setFocus();
  searchText_->lineEdit()->selectAll();
  QDialog::showEvent(event);
}

// done() takes any code: it ends exec() with that value, whereas accept() could only report
// Accepted.
void TReplaceTextDialog::CloseWith(int code) {
  if (!HasSearchText(searchText_)) return;
  done(code);
}

}  // namespace trelvan::ui
