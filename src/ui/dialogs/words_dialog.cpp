/*
 * Lists dictionary words in a modal table with a size comparison below it. The dialog owns the
 * words and the model only points at them, so SetWords on the dialog replaces the vector and then
 * has the model reset its views. The caption is rebuilt from the word count whenever the language
 * changes.
 */
#include "ui/dialogs/words_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "dict/dictionary_run.h"
#include "loc/message_table.h"
#include "ui/support/linked_texts.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

// The vector is not copied: it must stay alive and unchanged until the next call. The reset makes
// attached views drop their old indexes and ask for the rows again.
void TWordsModel::SetWords(const std::vector<TDictWord>* words) {
  beginResetModel();
  words_ = words;
  endResetModel();
}

int TWordsModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent has no rows; without a vector the model is empty.
  return parent.isValid() || !words_ ? 0 : static_cast<int>(words_->size());
}

int TWordsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TWordsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !words_) return {};
  if (role == Qt::TextAlignmentRole && index.column() == 1)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // The row is not checked against the size; it relies on indexes made within rowCount().
  const TDictWord& word = (*words_)[static_cast<size_t>(index.row())];
  return index.column() == 0 ? QVariant(ToQString(word.Str)) : QVariant(word.Count);
}

QVariant TWordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Column titles are looked up at each request, so they come in the language current at that
  // time.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return ToQString(GetMessageText(section == 0 ? msg::GeneratedDictDialogCol1
                                               : msg::GeneratedDictDialogCol2));
}

TWordsDialog::TWordsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WordsDialog"));
  auto* layout = new QVBoxLayout(this);
  model_ = new TWordsModel(this);
  listView_ = new QTableView(this);
  listView_->setObjectName(QStringLiteral("ListView"));
  listView_->setModel(model_);
  listView_->setShowGrid(true);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->verticalHeader()->hide();
  // Words in any script: a font with wide coverage, and the system's fallback behind it.
  QFont font(QStringLiteral("Arial Unicode MS"));
  font.setPixelSize(13);
  listView_->setFont(font);
  // Must follow setFont, since the row height is the font's height plus 6 pixels: a height of 15
  // gives rows of 21.
  listView_->verticalHeader()->setDefaultSectionSize(listView_->fontMetrics().height() + 6);
  // Setting a mode for one section requires that section to exist. The model is already attached
  // and reports two columns even without words.
  listView_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  listView_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  layout->addWidget(listView_);
  sizesLabel_ = new QLabel(this);
  sizesLabel_->setObjectName(QStringLiteral("SizesLabel"));
  sizesLabel_->setWordWrap(true);
  LocHint(sizesLabel_, u"DictSizesHint",
          u"A byte per character and per code escape, the code's bytes per word, the text split so "
          u"that it takes the fewest bytes; line ends are not counted.");
  // Stays hidden until SetSizesText brings a text.
  sizesLabel_->hide();
  layout->addWidget(sizesLabel_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  LocButtonCaption(buttons->button(QDialogButtonBox::Ok), mbOK);
  LocButtonCaption(buttons->button(QDialogButtonBox::Cancel), mbCancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(440, 480);
  LocText(this, u"GeneratedDictDialogTitle", u"Generated Dictionary");
}

void TWordsDialog::SetWords(std::vector<TDictWord> words) {
  words_ = std::move(words);
  // The address is the same each time, but the call is still needed to reset the views.
  model_->SetWords(&words_);
  // The title counts the words, in whichever language comes next too.
  const int32_t count = static_cast<int32_t>(words_.size());
  // The setter ignores the text it is handed and builds the caption from the count, captured by
  // value; each SetWords must therefore register it anew.
  LocTextWith(this, "caption", u"GeneratedDictDialogTitle", u"Generated Dictionary",
              [this, count](const QString&) { setWindowTitle(ToQString(WordsCaption(count))); });
}

void TWordsDialog::SetSizesText(const QString& text) {
  sizesLabel_->setText(text);
  // An empty text hides the label, so it takes no room in the layout.
  sizesLabel_->setVisible(!text.isEmpty());
}

bool TWordsDialog::Execute() {
  // Cancel, Escape and closing the window all give false; the words stay available through Words()
  // either way.
  return exec() == QDialog::Accepted;
}

}  // namespace trelvan::ui
