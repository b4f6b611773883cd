/*
 * Collects the options for dictionary codes. Start fills the controls, Execute adds the modal run,
 * and the getters read the controls back; the first bytes alone are kept apart, in firstBytes_,
 * which is derived again whenever their text changes. That field is guarded twice: eventFilter
 * screens typed keys, and FirstBytesChanged cleans whatever arrives another way, such as pasted
 * text. The count origin is checked when OK is pressed.
 */
#include "ui/dialogs/dictionary_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dict/dictionary_options.h"
#include "loc/message_table.h"
#include "support/format.h"
#include "ui/support/linked_texts.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

QLabel* RowLabel(std::u16string_view key, std::u16string_view english, QWidget* parent) {
  auto* label = new QLabel(parent);
  LocText(label, key, english);
  return label;
}

// Letters count in upper case only, so callers apply toUpper() first: 'a' gives false, 'A' true.
bool IsHexKey(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

}  // namespace

TWordLengthSpinBox::TWordLengthSpinBox(QWidget* parent) : QSpinBox(parent) {
  // QSpinBox clamps to this range, so a word length of 100 given to Start shows as 64, and 1 as 2.
  setRange(2, 64);
  setValue(2);
}

int TWordLengthSpinBox::valueFromText(const QString& text) const {
  return MaxWordLenOfText(FromQString(text));
}

// Runs on each edit of the text. Acceptable and Intermediate let the edit stand, Invalid makes the
// spin box refuse it. Among texts that ReadCountOrigin cannot read, an "h" passes at index 0 only,
// and every other character has to be a hexadecimal digit.
QValidator::State TWordLengthSpinBox::validate(QString& text, int& /*pos*/) const {
  if (ReadCountOrigin(FromQString(text))) return QValidator::Acceptable;
  // Room for a number being typed: empty, "h" alone, or digits.
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i].toUpper();
    if (!(IsHexKey(c) || (i == 0 && c == u'H'))) return QValidator::Invalid;
  }
  return QValidator::Intermediate;
}

TDictionaryDialog::TDictionaryDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DictionaryDialog"));
  LocText(this, u"DictionaryDialogTitle", u"DTE/MTE Dictionary");
  CreateWidgets();
}

void TDictionaryDialog::CreateWidgets() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  tablesBox_ = new QComboBox(this);
  tablesBox_->setObjectName(QStringLiteral("TablesBox"));
  firstBytesEdit_ = new QLineEdit(this);
  firstBytesEdit_->setObjectName(QStringLiteral("FirstBytesEdit"));
  // Lets eventFilter see the field's key presses before the field itself does.
  firstBytesEdit_->installEventFilter(this);
  connect(firstBytesEdit_, &QLineEdit::textChanged, this, &TDictionaryDialog::FirstBytesChanged);
  sizeBox_ = new QComboBox(this);
  sizeBox_->setObjectName(QStringLiteral("SizeBox"));
  // The position in this list, not the size in bytes, is what Start takes as `el` and
  // CodeSizeEntry returns: 1 stands for "2" and 2 for "2 (BIG_ENDIAN)". Reordering the entries
  // would change the meaning of the callers' numbers.
  sizeBox_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2 (BIG_ENDIAN)"),
                      QStringLiteral("3"), QStringLiteral("3 (BIG_ENDIAN)"), QStringLiteral("4"),
                      QStringLiteral("4 (BIG_ENDIAN)")});
  itemStartEdit_ = new QLineEdit(QStringLiteral("0"), this);
  itemStartEdit_->setObjectName(QStringLiteral("ItemStartEdit"));
  maxWordSizeEdit_ = new TWordLengthSpinBox(this);
  maxWordSizeEdit_->setObjectName(QStringLiteral("MaxWordSizeEdit"));
  form->addRow(RowLabel(u"DictionaryDialogTable", u"TBL to modify:", this), tablesBox_);
  form->addRow(RowLabel(u"DictionaryDialogFirstBytes", u"First bytes of a code:", this),
               firstBytesEdit_);
  form->addRow(RowLabel(u"DictionaryDialogCodeSize", u"Code size:", this), sizeBox_);
  form->addRow(RowLabel(u"DictionaryDialogCountOrigin", u"Code's count origin:", this),
               itemStartEdit_);
  form->addRow(RowLabel(u"DictionaryDialogMaxWordLen", u"Maximal word length:", this),
               maxWordSizeEdit_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  LocButtonCaption(buttons->button(QDialogButtonBox::Ok), mbOK);
  LocButtonCaption(buttons->button(QDialogButtonBox::Cancel), mbCancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TDictionaryDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDictionaryDialog::Start(const QStringList& list, const std::string& fs, int index, int el,
                              int32_t es, int32_t ws) {
  // Emptied first, since addItems appends and a second Start would otherwise show both lists.
  tablesBox_->clear();
  tablesBox_->addItems(list);
  tablesBox_->setCurrentIndex(index);
  sizeBox_->setCurrentIndex(el);
  // firstBytes_ needs no assignment here: a changed text emits textChanged, and FirstBytesChanged
  // derives the bytes from it.
  firstBytesEdit_->setText(ToQString(FirstBytesText(fs)));
  itemStartEdit_->setText(ToQString(CountOriginText(es)));
  maxWordSizeEdit_->setValue(ws);
}

bool TDictionaryDialog::Execute(const QStringList& list, const std::string& fs, int index, int el,
                                int32_t es, int32_t ws) {
  Start(list, fs, index, el, es, ws);
  return exec() == QDialog::Accepted;
}

int TDictionaryDialog::TableIndex() const {
  return tablesBox_->currentIndex();
}

int TDictionaryDialog::CodeSizeEntry() const {
  return sizeBox_->currentIndex();
}

int32_t TDictionaryDialog::CountOrigin() const {
  // After OK the text has passed this same reading in accept(), so the 0 is used only when the
  // getter is called with an unreadable text in the field.
  return ReadCountOrigin(FromQString(itemStartEdit_->text())).value_or(0);
}

int32_t TDictionaryDialog::MaxWordLen() const {
  return maxWordSizeEdit_->value();
}

void TDictionaryDialog::accept() {
  const QString origin = itemStartEdit_->text();
  if (!ReadCountOrigin(FromQString(origin))) {
    LocMessageDlg(ToQString(FormatW(GetMessageText(msg::InvalidDecimalValue2),
                                    {FromQString(origin)})),
                  mtError, kButtonsOK);
    return;
  }
  QDialog::accept();
}

bool TDictionaryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != firstBytesEdit_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  // Backspace carries a control character and the arrow keys carry no text, so both reach the
  // field untouched.
  if (text.size() != 1 || !text[0].isPrint()) return false;  // editing keys pass
  const QChar upper = text[0].toUpper();
  // Returning true swallows the key: a "G" never gets to the field.
  if (!IsHexKey(upper)) return true;
  // A typed "a" is swallowed and "A" inserted in its place; insert() also replaces a selection,
  // just as typing would.
  if (upper != text[0]) {
    firstBytesEdit_->insert(QString(upper));
    return true;
  }
  return false;
}

// A text that needs cleaning is set again, and the nested call this triggers stores the bytes, so
// the outer call returns early. This ends only because cleaning an already clean text leaves it
// unchanged.
void TDictionaryDialog::FirstBytesChanged(const QString& text) {
  const QString clean = ToQString(CleanFirstBytesText(FromQString(text)));
  if (clean != text) {
    // Read before setText, which moves the cursor to the end.
    const int cursor = firstBytesEdit_->cursorPosition();
    firstBytesEdit_->setText(clean);  // comes back here with the clean text
    firstBytesEdit_->setCursorPosition(cursor);
    return;
  }
  firstBytes_ = FirstBytesOfText(FromQString(clean));
}

void TDictionaryDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  tablesBox_->setFocus();
}

}  // namespace trelvan::ui
