// The string list and the two text panes.
#include <QComboBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTimer>
#include <chrono>

#include "frontend/text_search.h"
#include "loc/message_table.h"
#include "loc/number_text.h"
#include "model/string_codec.h"
#include "support/format.h"
#include "tables/text_codec.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_filter_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/localized_text.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"
#include "workspace/step_captions.h"
#include "workspace/translation_edit.h"

namespace trelvan::ui {
namespace {

// Keeps the string list, the original pane and the translation pane in step with the shown pointer
// list, and turns typing into recorded edits. However a row is picked, ShowCurrentString fills the
// panes and sets the current string and pointer; typing then runs through TranslateMemoChanged to
// the workspace and back to the row, sizes and marks. Rows of the list (stringModel_) and rows in
// view (stringFilter_) are different numbers and must be mapped before they are mixed.
// memoTracking_ tells typing from text set by code, while a timer polls carets and lengths.
constexpr int kSizePanel = 2;
// The same number as kSizePanel but on another bar: the original pane has its size in panel 2, the
// translation pane has the mode there and its size in panel 3.
constexpr int kModePanel = 2;
constexpr int kTranslateSizePanel = 3;
constexpr int kUncodablePanel = 1;  // of the list status bar
// In milliseconds, so the panels are read about a hundred times a second.
constexpr int kStatusInterval = 10;
const QColor kLongerColour(233, 150, 122);
// Strong enough to show on the pane's "longer" colour as well as on white.
const QColor kUncodableColour(204, 0, 0);

// Labels are found by name: on a bar called "bar", index 2 means the child "barPanel2". An index
// passed here needs a label with such a name.
QLabel* Panel(QStatusBar* bar, int index) {
  return bar->findChild<QLabel*>(QStringLiteral("%1Panel%2").arg(bar->objectName()).arg(index));
}

// Writes only a text that differs, since the status timer sends the same ones many times a second.
void SetPanel(QStatusBar* bar, int index, const QString& text) {
  QLabel* panel = Panel(bar, index);
  if (panel->text() != text) panel->setText(text);
}

// The steady clock does not jump when the system time is set, so the gap between two keystrokes
// stays true. The value has no meaning as a time of day.
int64_t MillisecondsNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QString SizeText(size_t bytes) {
  return ToQString(FormatMessageText(msg::ConvertedTextSize, {static_cast<int32_t>(bytes)}));
}

/// Caret column and line length, caret line and line count, and the text length of a pane.
void FillCaretPanels(QStatusBar* bar, const QPlainTextEdit* memo, int lengthPanel) {
  // Column and line number count from 0. A block's length includes its separator, hence the 1
  // taken off: the caret at the end of "abc" shows 3/3.
  const QTextCursor cursor = memo->textCursor();
  const QTextBlock block = cursor.block();
  SetPanel(bar, 0,
           QStringLiteral("x: %1/%2").arg(cursor.positionInBlock()).arg(block.length() - 1));
  SetPanel(bar, 1,
           QStringLiteral("y: %1/%2").arg(block.blockNumber()).arg(memo->document()->blockCount()));
  // Line ends count as CR LF, as the core stores them.
  const int length = memo->document()->characterCount() - 1 + memo->document()->blockCount() - 1;
  // For "ab" and "cd" on two lines characterCount is 6, with the line end and the closing
  // separator at one each: 6 - 1 + 2 - 1 = 6, which is four letters plus CR LF.
  SetPanel(bar, lengthPanel,
           ToQString(FormatLanguageText(u"TextLength", u"Length: %d", {int32_t{length}})));
}

}  // namespace

void TMainForm::ConnectStringList() {
  ConnectStatus();
  ConnectFitMeter();
  // Judges the stored translation with the same check as the pane, so the list and the red marks
  // agree on which strings have characters without a code.
  stringModel_->SetUncodableCheck([this](const TPointer& pointer, const TString& string) {
    return !CheckPaneText(pointer, string.stNew).uncodable.empty();
  });
  connect(stringList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowCurrentString(); });
  connect(stringList_, &QListView::pressed, this, [this] { stringList_->setFocus(); });
  connect(stringList_, &QListView::doubleClicked, this, [this] {
    // The tree can follow only to a pointer it holds; making that node current then updates the
    // selection and the properties through the tree's own signal.
    if (!selection_.SelectedRoot() || !selection_.CurrentGroup() || !selection_.CurrentPointer())
      return;
    const QModelIndex node = treeModel_->IndexOfData(selection_.CurrentPointer());
    if (!node.isValid()) return;
    tree_->setCurrentIndex(node);
    tree_->scrollTo(node);
  });
  // This also fires when code fills the pane; TranslateMemoChanged sorts that out by
  // memoTracking_.
  connect(translateMemo_, &QPlainTextEdit::textChanged, this, &TMainForm::TranslateMemoChanged);
  connect(translateMemo_, &TTranslateMemo::stepRequested, this, &TMainForm::StepString);
  // First and last of the rows in view, as the filter leaves them.
  connect(translateMemo_, &TTranslateMemo::firstRequested, this, [this] {
    const int rows = stringFilter_->rowCount();
    if (rows >= 2) SelectOnlyRow(stringFilter_->mapToSource(stringFilter_->index(0, 0)).row());
  });
  connect(translateMemo_, &TTranslateMemo::lastRequested, this, [this] {
    const int rows = stringFilter_->rowCount();
    if (rows >= 2)
      SelectOnlyRow(stringFilter_->mapToSource(stringFilter_->index(rows - 1, 0)).row());
  });
  // Asked for when needed, so the answer follows the current pointer. It is empty without a
  // project, a pointer or a second table, and also when the project's line break flag is set.
  translateMemo_->SetBreakCodes([this](bool second) {
    const TPointer* pointer = selection_.CurrentPointer();
    if (!selection_.SelectedRoot() || !pointer || !pointer->pnTable2) return QString();
    if (LineBreakDisplayFlag(selection_.SelectedRoot()->tpFlags)) return QString();
    return ToQString(LineBreakCodesText(*pointer->pnTable2, second));
  });

  statusTimer_ = new QTimer(this);
  statusTimer_->setInterval(kStatusInterval);
  connect(statusTimer_, &QTimer::timeout, this, &TMainForm::UpdateStatusPanels);
  statusTimer_->start();
}

void TMainForm::UpdateStatusPanels() {
  // The panels keep their last texts while an insertion runs.
  if (insertionRunning_) return;
  const int count = stringModel_->rowCount();
  gotoLine_->setEnabled(count > 0);
  // Counts rows of the whole list, not those in view, so a string keeps its number under a filter.
  // With no current row, -1 + 1 gives 0.
  const int current = count > 0 ? CurrentStringRow() + 1 : 0;
  SetPanel(listStatus_, 0,
           ToQString(FormatMessageText(msg::ListStringIndex, {int32_t{current}, int32_t{count}})));
  FillCaretPanels(originalStatus_, originalMemo_, 3);
  FillCaretPanels(translateStatus_, translateMemo_, 4);
  SetPanel(translateStatus_, kModePanel,
           ToQString(GetMessageText(translateMemo_->InsertMode() ? msg::InsertMode
                                                                 : msg::OverwriteMode)));
  // Both counts include the closing separator and take a line end as one, so the comparison is
  // fair although neither is the length shown in the panel.
  const bool longer =
      translateMemo_->document()->characterCount() > originalMemo_->document()->characterCount();
  const QColor background = longer ? kLongerColour : QColor(Qt::white);
  // The palette is replaced only when the colour really changes, not on every tick.
  if (translateMemo_->palette().color(QPalette::Base) != background) {
    QPalette palette = translateMemo_->palette();
    palette.setColor(QPalette::Base, background);
    translateMemo_->setPalette(palette);
  }
}

// The model lets go of its list first; ShowCurrentString then finds no string and empties the
// panes.
void TMainForm::ClearStringView() {
  stringModel_->SetPtrTable(nullptr);
  ShowCurrentString();
}

void TMainForm::RefreshList() {
  if (!selection_.SelectedRoot()) return;
  TPointerTable* list = selection_.ShownPtrTable();
  // The list goes into the model before its remembered row is read, because the row count that
  // limits it comes from the model.
  stringModel_->SetPtrTable(list);
  const int count = stringModel_->rowCount();
  if (count == 0) {
    ShowCurrentString();
    return;
  }
  // The remembered row may be past the end after strings were removed: 12 in a list of 10 becomes
  // 0.
  const int row = list->ptItemIndex >= 0 && list->ptItemIndex < count ? list->ptItemIndex : 0;
  // A string the filter hides gives way to the first one in view.
  if (!ViewIndexOfRow(row).isValid()) {
    const QModelIndex first = stringFilter_->index(0, 0);
    // The list has strings but the filter lets none through, so the panes are emptied and the
    // filter stays as the user set it.
    if (!first.isValid()) {
      ShowCurrentString();
      return;
    }
    return SelectStringRow(stringFilter_->mapToSource(first).row());
  }
  SelectStringRow(row);
}

// Gives an invalid index when the filter hides the row or the list has no such row; RevealRow
// tells the two apart.
QModelIndex TMainForm::ViewIndexOfRow(int row) const {
  return stringFilter_->mapFromSource(stringModel_->index(row));
}

// Switches the filter to show everything if that is what hides the row, then looks the row up
// again, since its place in the view has changed. A row outside the list leaves the filter alone
// and gives an invalid index.
QModelIndex TMainForm::RevealRow(int row) {
  const QModelIndex shown = ViewIndexOfRow(row);
  if (shown.isValid() || !stringModel_->index(row).isValid()) return shown;
  filterBox_->setCurrentIndex(static_cast<int>(TStringFilter::All));
  return ViewIndexOfRow(row);
}

// The result is a row of the list, or -1 for none. If the filter leaves rows 3, 7 and 9 in view
// and the second is current, this returns 7.
int TMainForm::CurrentStringRow() const {
  const QModelIndex current = stringList_->currentIndex();
  return current.isValid() ? stringFilter_->mapToSource(current).row() : -1;
}

void TMainForm::SelectStringRow(int row) {
  const QModelIndex index = RevealRow(row);
  if (!index.isValid()) return;
  stringList_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  stringList_->scrollTo(index, QAbstractItemView::PositionAtTop);
  // Called directly as well, because picking the row that is already current sends no change
  // signal and the panes would keep their old text.
  ShowCurrentString();
}

// Like SelectStringRow, but scrolls no further than needed to bring the row into view, which keeps
// the list calm while stepping.
void TMainForm::SelectOnlyRow(int row) {
  const QModelIndex index = RevealRow(row);
  if (!index.isValid()) return;
  stringList_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  stringList_->scrollTo(index);
  ShowCurrentString();
}

void TMainForm::StepString(int step) {
  // Steps go through the rows in view.
  const int count = stringFilter_->rowCount();
  if (count < 2) return;
  // Without a current row this starts from -1, so a step of 1 reaches the first row and a step
  // back is ignored. Steps past either end do nothing; they do not wrap.
  const int row = stringList_->currentIndex().row() + step;
  if (row < 0 || row >= count) return;
  SelectOnlyRow(stringFilter_->mapToSource(stringFilter_->index(row, 0)).row());
}

// Drops the old string and pointer and stops tracking before touching the panes. Otherwise the
// change signals from clearing or filling them would be recorded as typing, possibly into the
// string just left.
void TMainForm::ShowCurrentString() {
  selection_.SetCurrentString(nullptr);
  selection_.SetCurrentPointer(nullptr);
  memoTracking_ = false;
  TPointerTable* list = selection_.ShownPtrTable();
  const int row = CurrentStringRow();
  TPointer* pointer = nullptr;
  TString* string = list ? stringModel_->StringAt(row, &pointer) : nullptr;
  if (!selection_.SelectedRoot() || !string) {
    // An empty list starts from its first row once it has strings again. When rows exist but none
    // is current, the remembered row is kept.
    if (list && stringModel_->rowCount() == 0) list->ptItemIndex = 0;
    originalMemo_->clear();
    translateMemo_->clear();
    translateMemo_->setReadOnly(true);
    SetPanel(originalStatus_, kSizePanel, {});
    SetPanel(translateStatus_, kTranslateSizePanel, {});
    SetPanel(listStatus_, kUncodablePanel, {});
    translateMemo_->setExtraSelections({});
    return;
  }
  // Remembered in the list itself, so RefreshList can return to this string after a change of tab
  // or a rebuild.
  list->ptItemIndex = row;
  // Typing in the next string is a step of its own, even without a pause.
  workspace_.CloseTyping(*selection_.SelectedRoot());
  selection_.SetCurrentPointer(pointer);
  selection_.SetCurrentString(string);
  const bool lineBreaks = LineBreakDisplayFlag(selection_.SelectedRoot()->tpFlags);
  // The original is kept as bytes and has to be decoded with the pointer's first table, while the
  // translation is already text.
  originalMemo_->setPlainText(
      PaneText(DecodeString(*list, pointer->pnTable1, string->stOriginal, lineBreaks)));
  SetPanel(originalStatus_, kSizePanel, SizeText(string->stOriginal.size()));
  translateMemo_->setReadOnly(false);
  translateMemo_->setPlainText(PaneText(string->stNew));
  // Tracking starts only once the pane holds the new text; from here on a change counts as typing.
  memoTracking_ = true;
  ShowCheck(CheckPaneText(*pointer, string->stNew), string->stNew);
}

// Measures the current string again without refilling the panes, so the caret stays where it is.
// Without a current string it does nothing.
void TMainForm::ShowSizePanels() {
  const TString* string = selection_.CurrentString();
  const TPointer* pointer = selection_.CurrentPointer();
  if (!string || !pointer) return;
  SetPanel(originalStatus_, kSizePanel, SizeText(string->stOriginal.size()));
  ShowCheck(CheckPaneText(*pointer, string->stNew), string->stNew);
}

// Takes the text as an argument so that stored strings and text still being typed go through one
// check. It measures against the shown list, so the pointer has to be one of that list's; with no
// list or project the result is empty.
TTranslationCheck TMainForm::CheckPaneText(const TPointer& pointer,
                                           const std::u16string& text) const {
  const TPointerTable* list = selection_.ShownPtrTable();
  if (!list || !selection_.SelectedRoot()) return {};
  return CheckTranslation(*list, pointer, text,
                          LineBreakDisplayFlag(selection_.SelectedRoot()->tpFlags), EncodeMode());
}

void TMainForm::ShowCheck(const TTranslationCheck& check, const std::u16string& text) {
  // A check without a size blanks the panel rather than showing 0.
  SetPanel(translateStatus_, kTranslateSizePanel,
           check.size ? SizeText(static_cast<size_t>(*check.size)) : QString());
  SetPanel(listStatus_, kUncodablePanel,
           check.uncodable.empty()
               ? QString()
               : ToQString(FormatLanguageText(u"UncodableCount", u"Without a code: %d",
                                              {static_cast<int32_t>(check.uncodable.size())})));
  // Exactly the characters the insertion would leave out, on a red wave.
  QList<QTextEdit::ExtraSelection> marks;
  QTextCharFormat format;
  format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  format.setUnderlineColor(QColor(96, 0, 0));
  format.setBackground(kUncodableColour);
  format.setForeground(Qt::white);
  for (const size_t at : check.uncodable) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(translateMemo_->document());
    // The check counts in the core's text, where a line end is two characters, but the pane has
    // one. In "ab", CR LF, "cX" the X is at 5 in the core and at 4 in the pane.
    const int from = PaneIndexOfCore(text, static_cast<int32_t>(at));
    mark.cursor.setPosition(from);
    mark.cursor.setPosition(from + 1, QTextCursor::KeepAnchor);
    mark.format = format;
    marks.push_back(mark);
  }
  // Replaces the earlier marks as a whole, so an empty list takes them away.
  translateMemo_->setExtraSelections(marks);
}

void TMainForm::TranslateMemoChanged() {
  TString* string = selection_.CurrentString();
  TPointer* pointer = selection_.CurrentPointer();
  TPointerTable* list = selection_.ShownPtrTable();
  // Leaves when the text was set by code or there is no string to write to.
  if (!memoTracking_ || !string || !pointer || !list || !selection_.SelectedRoot()) return;
  const int row = CurrentStringRow();
  std::u16string text = CoreText(translateMemo_->toPlainText());
  // One encoding per keystroke serves the Size panel and the "String Size" variables.
  const TTranslationCheck check = CheckPaneText(*pointer, text);
  // A copy from before the edit, because recording the typing may change the pointer's variables.
  // The grid is rebuilt below only if they differ and this pointer is the node it shows.
  const std::string params = pointer->pnParamData;
  workspace_.TypeTranslation(
      *selection_.SelectedRoot(),
      FormatLanguageText(u"StepTyping", u"Typing in string %d of %s", {row + 1, list->ptName}),
      *list, *pointer, *string, text, check.size, MillisecondsNow());
  stringModel_->RowTextChanged(row);
  ShowCheck(check, text);
  if (pointer->pnParamData != params && selection_.SelectedData() == pointer)
    propertyGrid_->Rebuild();
}

void TMainForm::ResultListDoubleClick(const QModelIndex& index) {
  if (!index.isValid()) return;
  stringList_->clearSelection();
  const QString number = index.data().toString().section(QLatin1Char(' '), 0, 0);
  bool ok = false;
  const int n = number.toInt(&ok, 10);
  if (!ok) return;
  GotoLine(n);
}

void TMainForm::GotoLine(int line) {
  stringList_->clearSelection();
  // Numbers outside the list go to its nearest end.
  const int row = std::clamp(line - 1, 0, std::max(0, stringModel_->rowCount() - 1));
  const QModelIndex target = RevealRow(row);
  if (!target.isValid()) return;
  stringList_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  // Puts the row five before the target at the top, so the target has some context above it: view
  // row 20 scrolls to 15, and view row 3 to 0.
  stringList_->scrollTo(stringFilter_->index(std::max(0, target.row() - 5), 0),
                        QAbstractItemView::PositionAtTop);
  ShowCurrentString();
}

void TMainForm::MenuSearchGotoLineExecute() {
  bool ok = false;
  const QString text = QInputDialog::getText(
      this, LocalizedText(u"GotoLineTitle", u"Go to  line"),
      LocalizedText(u"GotoLinePrompt", u"Please type the line number"), QLineEdit::Normal, {}, &ok);
  if (!ok) {
    LocMessageDlg(LocalizedText(u"GotoLineCancelled", u"User cancelled the dialog"), mtCustom,
                  kButtonsOK);
    return;
  }
  // Text that is no number is reported, whereas a number out of range is accepted and left to
  // GotoLine to limit.
  const std::optional<int32_t> line = ReadNumberAsTyped(FromQString(text));
  if (!line) {
    stringList_->clearSelection();
    LocMessageDlg(
        ToQString(FormatLanguageText(u"GotoLineInvalid", u"'%s' is not a valid integer value",
                                     {FromQString(text)})),
        mtError, kButtonsOK);
    return;
  }
  GotoLine(*line);
}

std::vector<int> TMainForm::SelectedStringRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : stringList_->selectionModel()->selectedIndexes())
    rows.push_back(stringFilter_->mapToSource(index).row());
  // A selection comes in no fixed order; sorted, its front is the lowest row, which
  // ClearSelectedStrings names in the step.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TMainForm::ClearSelectedStrings() {
  TPointerTable* list = selection_.ShownPtrTable();
  if (!list) return;
  messageArea_->ClearAndHide();
  const std::vector<int> rows = SelectedStringRows();
  if (rows.empty() || !selection_.SelectedRoot()) return;
  // The change is made inside the callback given to EditStrings, so that the workspace can hold it
  // as one step however many rows are selected.
  workspace_.EditStrings(*selection_.SelectedRoot(),
                         StepOfStrings(StepName(TCommand::MenuEditClear), rows.front() + 1,
                                       static_cast<int32_t>(rows.size())),
                         [&] {
                           for (const int row : rows) {
                             TPointer* pointer = nullptr;
                             // These are rows of the list, so the filter has no say here. The
                             // cleared text depends on the second table of each string's own
                             // pointer.
                             if (TString* string = stringModel_->StringAt(row, &pointer))
                               string->stNew = ClearedTranslation(pointer->pnTable2);
                           }
                         });
  // Reloads the panes from the changed strings and leaves one row selected.
  RefreshList();
}

}  // namespace trelvan::ui
