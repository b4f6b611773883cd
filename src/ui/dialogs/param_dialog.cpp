/*
 * Edits the variables that lie before and after a pointer. Start loads a pointer table into
 * editor_, fills both tabs from it and starts a timer that keeps the buttons up to date. The
 * controls' signals go to the editor, and ApplyChanges has it write to the table's variables.
 * Finish reports whether anything changed and lets go of the editor and the table, so each Start
 * needs its Finish. While the code itself refills or reselects a tree, filling_ is set, so that
 * this is not taken for a selection by the user.
 */
#include "ui/dialogs/param_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frontend/command_rules.h"
#include "loc/message_table.h"
#include "support/format.h"
#include "ui/support/command_icons.h"
#include "ui/support/linked_texts.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

constexpr int kStateInterval = 10;  // ms between updates of OK and Apply

QString NumberMessage(int32_t index, int32_t number) {
  return ToQString(FormatMessageText(index, {number}));
}

struct TButtonText {
  TCommand icon;
  std::u16string_view hintKey;
  std::u16string_view hint;  // "short|long": tooltip and status text
  const char* shortcut;
  const char* objectName;
};

// CreatePage picks these by position: 0 adds, 1 moves up, 2 moves down, 3 removes. The order must
// stay in step with it.
const TButtonText kButtonTexts[] = {
    {TCommand::MenuProjectItemAdd, u"VariableAddHint",
     u"Add Variable|Adds a new variable to the list", "Ctrl+A", "AddButton"},
    {TCommand::MenuProjectItemUp, u"VariableUpHint", u"Move Up|Moves the selected variable up",
     "Ctrl+U", "UpButton"},
    {TCommand::MenuProjectItemDown, u"VariableDownHint",
     u"Move Down|Moves the selected variable down", "Ctrl+H", "DownButton"},
    {TCommand::MenuProjectItemRemove, u"VariableRemoveHint",
     u"Remove Variable|Removes the selected variable from the list", "Ctrl+D", "RemoveButton"},
};

QToolButton* MakeToolButton(const TButtonText& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(text.objectName));
  // The hint is split at its bar whenever the text is set: "Move Up|Moves the selected variable
  // up" gives "Move Up" as text and tooltip and the rest as status tip. A translation without a
  // bar serves whole for all three.
  LocTextWith(button, "hint", text.hintKey, text.hint, [button](const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    button->setText(bar < 0 ? hint : hint.left(bar));
    button->setToolTip(button->text());
    button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  });
  button->setIcon(CommandIcon(text.icon));
  button->setShortcut(QKeySequence(QLatin1String(text.shortcut)));
  button->setAutoRaise(false);
  return button;
}

// Answers whether a caption is being edited in place, which the view keeps to itself.
class TCaptionTree final : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  bool Editing() const { return state() == EditingState; }
};

}  // namespace

TParamDialog::TParamDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ParamDialog"));
  LocText(this, u"VariablesDialogTitle", u"Near-Pointer Variables");
  // The widgets must exist before ConnectWidgets uses their pointers. editor_ is still empty at
  // this point and is filled by Start, which is why several handlers test it first.
  CreateWidgets();
  ConnectWidgets();
}

void TParamDialog::CreateWidgets() {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  totalInterval_ = new QLabel(this);
  totalInterval_->setObjectName(QStringLiteral("TotalIntervalL"));
  layout->addWidget(totalInterval_);

  auto* fields = new QGridLayout;
  afterLabel_ = new QLabel(this);
  LocText(afterLabel_, u"VariablesDialogAfterPointer", u"Bytes after pointer:");
  beforeLabel_ = new QLabel(this);
  LocText(beforeLabel_, u"VariablesDialogBeforePointer", u"Bytes before pointer:");
  afterEdit_ = new QLineEdit(this);
  afterEdit_->setObjectName(QStringLiteral("AfterEdit"));
  beforeEdit_ = new QLineEdit(this);
  beforeEdit_->setObjectName(QStringLiteral("BeforeEdit"));
  for (QLineEdit* edit : {afterEdit_, beforeEdit_}) {
    edit->setMaxLength(11);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  }
  afterLabel_->setBuddy(afterEdit_);
  beforeLabel_->setBuddy(beforeEdit_);
  fields->addWidget(afterLabel_, 0, 0);
  fields->addWidget(afterEdit_, 0, 1);
  fields->addWidget(beforeLabel_, 1, 0);
  fields->addWidget(beforeEdit_, 1, 1);
  fields->setColumnStretch(2, 1);
  layout->addLayout(fields);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  page_[Index(TVarSide::After)] = CreatePage(TVarSide::After);
  page_[Index(TVarSide::Before)] = CreatePage(TVarSide::Before);
  // The tabs follow the order of page_, and ShownSide reads tab 1 as Before, so Index() has to
  // give 0 for After and 1 for Before.
  pages_->addTab(page_[0].page, QString());
  pages_->addTab(page_[1].page, QString());
  QTabWidget* pages = pages_;
  LocTextWith(pages_, "tab0", u"VariablesDialogVarsAfterPointer", u"After pointer",
              [pages](const QString& text) { pages->setTabText(0, text); });
  LocTextWith(pages_, "tab1", u"VariablesDialogVarsBeforePointer", u"Before pointer",
              [pages](const QString& text) { pages->setTabText(1, text); });
  layout->addWidget(pages_);

  buttons_ = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
  ok_ = buttons_->button(QDialogButtonBox::Ok);
  apply_ = buttons_->button(QDialogButtonBox::Apply);
  close_ = buttons_->button(QDialogButtonBox::Close);
  LocText(ok_, u"ButtonOK", u"OK");
  LocText(apply_, u"ButtonApply", u"Apply");
  LocText(close_, u"ButtonClose", u"Close");
  ok_->setDefault(true);
  layout->addWidget(buttons_);

  stateTimer_ = new QTimer(this);
  stateTimer_->setInterval(kStateInterval);
}

// Builds the controls of one tab and returns their pointers. The widgets are children of the page
// widget, which owns them, so the returned struct can be copied freely but is of no use once the
// page is destroyed.
TParamDialog::TPage TParamDialog::CreatePage(TVarSide side) {
  TPage page;
  page.page = new QWidget(this);
  page.page->setObjectName(side == TVarSide::After ? QStringLiteral("AfterPage")
                                                   : QStringLiteral("BeforePage"));
  auto* grid = new QGridLayout(page.page);

  page.tree = new TCaptionTree(page.page);
  page.tree->setObjectName(QStringLiteral("VariablesTree"));
  page.tree->setHeaderHidden(true);
  page.tree->setRootIsDecorated(false);
  page.tree->setUniformRowHeights(true);
  page.tree->setSelectionMode(QAbstractItemView::SingleSelection);
  page.tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
  page.tree->setFixedHeight(page.tree->fontMetrics().height() * 7);
  grid->addWidget(page.tree, 0, 0, 4, 1);

  auto* tools = new QVBoxLayout;
  // Both tabs carry buttons with the same shortcuts. Qt does not fire the shortcut of a hidden
  // widget, so only the buttons of the tab in front answer.
  page.add = MakeToolButton(kButtonTexts[0], page.page);
  page.up = MakeToolButton(kButtonTexts[1], page.page);
  page.down = MakeToolButton(kButtonTexts[2], page.page);
  page.remove = MakeToolButton(kButtonTexts[3], page.page);
  for (QToolButton* button : {page.add, page.up, page.down, page.remove}) tools->addWidget(button);
  tools->addStretch();
  grid->addLayout(tools, 0, 1, 4, 1);

  page.type = new QComboBox(page.page);
  page.type->setObjectName(QStringLiteral("TypeBox"));
  // ShowSelected uses a variable's type number directly as the position in this list, from 0 for
  // Byte to 4 for LongInt, so entries must keep their places.
  page.type->addItems({QStringLiteral("Byte"), QStringLiteral("Word"), QStringLiteral("ShortInt"),
                       QStringLiteral("SmallInt"), QStringLiteral("LongInt")});
  grid->addWidget(page.type, 0, 2);
  page.bigEndian = new QCheckBox(page.page);
  LocText(page.bigEndian, u"VariablesDialogVarSubType1", u"BIG_ENDIAN");
  LocHint(page.bigEndian, u"VariablesDialogVarSubType1Hint", u"The variable is stored big-endian");
  page.bigEndian->setObjectName(QStringLiteral("BigEndianBox"));
  grid->addWidget(page.bigEndian, 1, 2);
  page.stringSize = new QCheckBox(page.page);
  LocText(page.stringSize, u"VariablesDialogVarSubType2", u"String Size");
  LocHint(page.stringSize, u"VariablesDialogVarSubType2Hint",
          u"The variable holds the size of the string");
  page.stringSize->setObjectName(QStringLiteral("StringSizeBox"));
  grid->addWidget(page.stringSize, 2, 2);
  page.used = new QLabel(page.page);
  page.used->setObjectName(QStringLiteral("BytesUsedL"));
  grid->addWidget(page.used, 3, 2, Qt::AlignBottom);
  grid->setColumnStretch(0, 1);
  return page;
}

void TParamDialog::ConnectWidgets() {
  // textEdited comes from the user's typing and not from setText, so ShowBytes and BytesEdited can
  // write to these fields without starting another round.
  connect(afterEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { BytesEdited(TVarSide::After, text); });
  connect(beforeEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { BytesEdited(TVarSide::Before, text); });
  // A lone "h" left behind shows the count it stands for again.
  for (QLineEdit* edit : {afterEdit_, beforeEdit_})
    connect(edit, &QLineEdit::editingFinished, this, &TParamDialog::ShowBytes);
  ConnectPage(TVarSide::After);
  ConnectPage(TVarSide::Before);
  connect(buttons_, &QDialogButtonBox::accepted, this, &TParamDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &TParamDialog::reject);
  // Apply has a role of its own that emits neither accepted nor rejected, so it needs this
  // connection; Close has the reject role and arrives at reject().
  connect(apply_, &QPushButton::clicked, this, &TParamDialog::ApplyChanges);
  connect(stateTimer_, &QTimer::timeout, this, &TParamDialog::UpdateButtons);
}

void TParamDialog::ConnectPage(TVarSide side) {
  const TPage& page = page_[Index(side)];
  // Select and FillTree set filling_ around their own changes; Select then calls ShowSelected
  // itself, once the tree has settled.
  connect(page.tree, &QTreeWidget::currentItemChanged, this, [this, side] {
    if (!filling_) ShowSelected(side);
  });
  connect(page.tree, &QTreeWidget::itemChanged, this,
          [this, side](QTreeWidgetItem* item) { CaptionChanged(side, item); });
  // activated, like clicked below, is emitted for the user's action only, so ShowSelected can set
  // the controls without writing back to a variable.
  connect(page.type, &QComboBox::activated, this,
          [this, side](int index) { TypeChosen(side, index); });
  connect(page.bigEndian, &QCheckBox::clicked, this,
          [this, side](bool on) { FlagClicked(side, kVarBigEndian, on); });
  connect(page.stringSize, &QCheckBox::clicked, this,
          [this, side](bool on) { FlagClicked(side, kVarStringSize, on); });
  connect(page.add, &QToolButton::clicked, this, &TParamDialog::AddVariable);
  connect(page.up, &QToolButton::clicked, this, [this] { MoveVariable(true); });
  connect(page.down, &QToolButton::clicked, this, [this] { MoveVariable(false); });
  connect(page.remove, &QToolButton::clicked, this, &TParamDialog::RemoveVariable);
}

// The result of exec() is ignored on purpose of the return value: changes may have been applied
// before the user pressed Close, so the answer comes from the editor and not from how the dialog
// ended.
bool TParamDialog::Execute(TPointerTable& ptrTable) {
  Start(ptrTable);
  exec();
  return Finish();
}

// Keeps the address of `ptrTable` until Finish, so the table has to outlive the run. Any editor
// left from an earlier run is replaced.
void TParamDialog::Start(TPointerTable& ptrTable) {
  table_ = &ptrTable;
  const int32_t interval = ptrTable.ptInterval;
  editor_.emplace(ptrTable.ptVariables, interval);

  for (QWidget* field :
       std::initializer_list<QWidget*>{afterLabel_, afterEdit_, beforeLabel_, beforeEdit_})
    field->setEnabled(interval > 0);
  totalInterval_->setText(NumberMessage(msg::TotalInterval, interval));
  ShowBytes();
  for (const TVarSide side : {TVarSide::After, TVarSide::Before}) {
    const TPage& page = page_[Index(side)];
    // ShowSelected leaves the type box alone when nothing is selected, so for an empty list it
    // would still show the type from the previous run.
    page.type->setCurrentIndex(0);
    page.bigEndian->setChecked(false);
    FillTree(side);
    ShowUsed(side);
    Select(side, 0);
  }

  pages_->setCurrentIndex(0);
  page_[Index(TVarSide::After)].tree->setFocus();
  // Sets the buttons at once; otherwise they would show their old state until the first tick of
  // the timer.
  UpdateButtons();
  stateTimer_->start();
  // The size must be final before the dialog is centred, because the move below works from rect().
  adjustSize();
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

// Stops the timer first and reads Changed() before the editor is destroyed. A second call does no
// harm and returns false, as there is no editor left.
bool TParamDialog::Finish() {
  stateTimer_->stop();
  const bool changed = editor_ && editor_->Changed();
  editor_.reset();
  table_ = nullptr;
  // Clearing a tree can change its current item, and filling_ keeps that from reaching
  // ShowSelected.
  filling_ = true;
  for (const TPage& page : page_) page.tree->clear();
  filling_ = false;
  return changed;
}

void TParamDialog::accept() {
  // Outside a run there is nothing to apply, so the dialog just closes.
  if (!editor_) {
    QDialog::accept();
    return;
  }
  // accept() can be called without the button being pressed, so the button's state is tested here
  // as well; UpdateButtons also keeps it disabled while pendingRenames_ is not 0.
  if (!ok_->isEnabled()) return;  // a caption is being edited
  if (!editor_->Applied()) ApplyChanges();
  QDialog::accept();
}

void TParamDialog::reject() {
  // Asks only when there are changes not yet applied, and any answer but Yes keeps the dialog
  // open. The Esc key and the window's close button lead here too.
  if (editor_ && !editor_->Applied() &&
      LocMessageDlg(ToQString(GetMessageText(msg::CloseConfirm)), mtConfirmation, kButtonsYesNo) !=
          mrYes)
    return;
  QDialog::reject();
}

TVarSide TParamDialog::ShownSide() const {
  // Every index but 1 counts as After, including the -1 of a tab widget without a current page.
  return pages_->currentIndex() == 1 ? TVarSide::Before : TVarSide::After;
}

// The row of the current item, or -1 when there is none; callers have to test for that before
// using it as an index.
int32_t TParamDialog::SelectedIndex(TVarSide side) const {
  const QTreeWidget* tree = page_[Index(side)].tree;
  QTreeWidgetItem* item = tree->currentItem();
  return item ? tree->indexOfTopLevelItem(item) : -1;
}

void TParamDialog::Select(TVarSide side, int32_t index) {
  QTreeWidget* tree = page_[Index(side)].tree;
  filling_ = true;
  // topLevelItem gives null for an index outside the list, as with 0 in an empty tree; the tree
  // then has no current item, and ShowSelected disables the controls.
  tree->setCurrentItem(tree->topLevelItem(index));
  filling_ = false;
  ShowSelected(side);
}

// Adds one row per variable in the editor's order. ShowSelected depends on this: the row number is
// the index into Variables(side). The editor must exist, as it is not tested here.
void TParamDialog::FillTree(TVarSide side) {
  QTreeWidget* tree = page_[Index(side)].tree;
  filling_ = true;
  tree->clear();
  for (const TEditedVariable& variable : editor_->Variables(side)) {
    auto* item = new QTreeWidgetItem(tree, {ToQString(variable.name)});
    // Tree items are not editable by default; without this flag the edit triggers set in
    // CreatePage would do nothing.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  filling_ = false;
}

void TParamDialog::ShowSelected(TVarSide side) {
  const TPage& page = page_[Index(side)];
  const int32_t index = SelectedIndex(side);
  const bool selected = editor_ && index >= 0;
  for (QWidget* control :
       std::initializer_list<QWidget*>{page.type, page.bigEndian, page.stringSize})
    control->setEnabled(selected);
  if (!selected) {
    page.bigEndian->setChecked(false);
    page.stringSize->setChecked(false);
    return;
  }
  const TEditedVariable& variable = editor_->Variables(side)[static_cast<size_t>(index)];
  // The box has five entries, so a type of 5 or more selects -1 and shows a blank box instead of a
  // wrong name.
  page.type->setCurrentIndex(variable.type < page.type->count() ? variable.type : -1);
  page.bigEndian->setChecked((variable.flags & kVarBigEndian) != 0);
  page.stringSize->setChecked((variable.flags & kVarStringSize) != 0);
}

void TParamDialog::ShowUsed(TVarSide side) {
  page_[Index(side)].used->setText(
      NumberMessage(msg::BytesUsed, editor_ ? editor_->Used(side) : 0));
}

void TParamDialog::ShowBytes() {
  if (!editor_) return;
  afterEdit_->setText(QString::number(editor_->Bytes(TVarSide::After)));
  beforeEdit_->setText(QString::number(editor_->Bytes(TVarSide::Before)));
}

// An incomplete text leaves both fields alone, so a number can be typed step by step. Any other
// result refreshes the opposite field from the editor, since an edit on one side can change the
// count on the other.
void TParamDialog::BytesEdited(TVarSide side, const QString& text) {
  if (!editor_) return;
  const TBytesText result = editor_->SetBytesText(side, FromQString(text));
  if (result == TBytesText::Incomplete) return;
  QLineEdit* edited = side == TVarSide::After ? afterEdit_ : beforeEdit_;
  QLineEdit* other = side == TVarSide::After ? beforeEdit_ : afterEdit_;
  other->setText(QString::number(
      editor_->Bytes(side == TVarSide::After ? TVarSide::Before : TVarSide::After)));
  // The field being typed in is rewritten only after a correction; doing so each time would throw
  // the cursor to the end during normal typing.
  if (result == TBytesText::Corrected) edited->setText(QString::number(editor_->Bytes(side)));
}

// Called on each tick of stateTimer_, so the start and end of in-place editing are noticed by
// polling. A caption being edited disables OK but not Apply.
void TParamDialog::UpdateButtons() {
  bool editing = false;
  // The cast below holds because CreatePage gives each page a TCaptionTree.
  for (const TPage& page : page_)
    editing = editing || static_cast<const TCaptionTree*>(page.tree)->Editing();
  ok_->setEnabled(!editing && pendingRenames_ == 0);
  apply_->setEnabled(editor_ && !editor_->Applied());
}

void TParamDialog::ApplyChanges() {
  if (!editor_ || !table_) return;
  editor_->Apply(table_->ptVariables);
  // Disabled right away instead of at the next tick.
  apply_->setEnabled(false);
}

}  // namespace trelvan::ui
