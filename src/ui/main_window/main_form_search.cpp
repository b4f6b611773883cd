// Find, Find And Replace, Find Next and the Filter of the find dialog.
#include <QListView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabBar>
#include <QTextCursor>

#include "frontend/text_search.h"
#include "loc/message_table.h"
#include "model/string_codec.h"
#include "support/format.h"
#include "ui/dialogs/search_dialogs.h"
#include "ui/main_window/main_form.h"
#include "ui/models/string_list_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"

namespace trelvan::ui {
namespace {

// Turns the line breaks of the stored text into those of a text pane, which shortens it: "a\r\nb"
// goes from four characters to three. Positions therefore differ between the two forms.
QString PaneForm(const std::u16string& text) {
  return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Whatever is not one of the three named answers counts as Cancel, so an unexpected result can
// never cause a replacement.
TReplaceAnswer AnswerOf(int32_t result) {
  switch (result) {
    case mrYes:
      return TReplaceAnswer::Yes;
    case mrNo:
      return TReplaceAnswer::No;
    case mrYesToAll:
      return TReplaceAnswer::YesToAll;
    default:
      return TReplaceAnswer::Cancel;
  }
}

}  // namespace

// Created on first use and then kept, so the filter signal is connected once and the dialog keeps
// its state between searches. The window is its parent and deletes it.
TSearchTextDialog* TMainForm::SearchDialog() {
  if (!searchDialog_) {
    searchDialog_ = new TSearchTextDialog(searchHistories_, this);
    connect(searchDialog_, &TSearchTextDialog::filterRequested, this, &TMainForm::FilterStrings);
  }
  return searchDialog_;
}

TReplaceTextDialog* TMainForm::ReplaceDialog() {
  if (!replaceDialog_) replaceDialog_ = new TReplaceTextDialog(searchHistories_, this);
  return replaceDialog_;
}

void TMainForm::MenuSearchFindActionExecute() {
  if (translateMemo_->isReadOnly()) return;
  TSearchTextDialog* dialog = SearchDialog();
  if (!dialog->Execute()) return;
  // Set before the search below starts. Otherwise Find Next would come straight back to this
  // dialog.
  search_.CanSearch = true;
  search_.Replace = false;
  search_.SearchString = FromQString(dialog->SearchString());
  search_.ReplaceString.clear();
  search_.Options =
      (dialog->CaseSensitive() ? soMatchCase : 0) | (dialog->SourceText() ? soOriginal : 0);
  MenuSearchFindNextActionExecute();
}

void TMainForm::MenuSearchFindReplaceActionExecute() {
  TReplaceTextDialog* dialog = ReplaceDialog();
  if (!dialog->Execute()) return;
  search_.CanSearch = true;
  search_.Replace = true;
  search_.ReplaceAll = dialog->ReplaceAllChosen();
  search_.SearchString = FromQString(dialog->SearchString());
  search_.ReplaceString = FromQString(dialog->ReplaceString());
  // The option for the source text is left out, so a replacing run works on translations only.
  search_.Options = (dialog->CaseSensitive() ? soMatchCase : 0) | (dialog->Prompt() ? soPromt : 0);
  MenuSearchFindNextActionExecute();
}

// Gives the stored form of the source text, which search offsets refer to, and not the text of the
// pane. Without a list, string or pointer the result is empty.
std::u16string TMainForm::CurrentSourceText() const {
  const TPointerTable* list = selection_.ShownPtrTable();
  const TString* string = selection_.CurrentString();
  if (!list || !string || !selection_.CurrentPointer()) return {};
  return DecodeString(*list, selection_.CurrentPointer()->pnTable1, string->stOriginal,
                      LineBreakDisplayFlag(selection_.SelectedRoot()->tpFlags));
}

// Runs one search from the cursor onwards, for Find, Find And Replace and Find Next alike. Without
// an earlier search it opens the find dialog, which calls back here once it has set the search up.
// FindNext does the walking and reports through the events, which move the selection, ask the user
// and note what has become stale.
void TMainForm::MenuSearchFindNextActionExecute() {
  TProject* project = selection_.SelectedRoot();
  if (!project || translateMemo_->isReadOnly()) return;
  if (!search_.CanSearch) return MenuSearchFindActionExecute();

  // The walk starts behind the selection of the pane it searches.
  const bool source = !search_.Replace && (search_.Options & soOriginal) != 0;
  // Without a current string the start stays null with offset 0, and FindNext has to choose where
  // to begin.
  TSearchStart start{selection_.CurrentString(), 0};
  if (selection_.CurrentString()) {
    const QPlainTextEdit* pane = source ? originalMemo_ : translateMemo_;
    const std::u16string text = source ? CurrentSourceText() : selection_.CurrentString()->stNew;
    // The end of the selection is used because the last hit is still selected, and starting at its
    // beginning would find it again. The position is converted to the stored form: in "ab\r\ncd"
    // the pane has c at 3, the stored text at 4.
    start.from = CoreIndexOfPane(text, pane->textCursor().selectionEnd());
  }

  bool gridStale = false;
  TSearchEvents events;
  events.show = [this](const TSearchShow& show) { ShowSearchHit(show); };
  events.ask = [this](const TSearchShow&) { return AskReplace(); };
  // A replacement changes the stored string and not the pane. The pane is only marked stale here
  // and is renewed by the next hit or at the end of the run.
  events.replaced = [&](const TSearchPlace& place) {
    if (place.string == selection_.CurrentString()) searchPaneStale_ = true;
    if (place.ptrTable == selection_.ShownPtrTable())
      stringModel_->RowTextChanged(place.stringIndex);
    // Only noted, so that a run with many replacements rebuilds the grid once, after the search.
    if (selection_.SelectedData() == place.pointer) gridStale = true;
  };
  TFindNextResult result;
  const auto find = [&] { result = FindNext(*project, search_, start, events, EncodeMode()); };
  // Every replacement of one run is one step.
  if (search_.Replace)
    workspace_.EditStrings(*project, StepName(TCommand::MenuSearchFindReplace), find);
  else
    find();
  if (result.replacements > 0 && gridStale) propertyGrid_->Rebuild();
  if (search_.Replace)
    statusBar()->showMessage(ToQString(
        FormatLanguageText(u"ReplacedCount", u"Replacements made: %d", {result.replacements})));
  else if (result.wrapped)
    statusBar()->showMessage(ToQString(LanguageText(
        u"SearchWrapped", u"Reached the end of the project; searched on from its start")));
  else
    statusBar()->clearMessage();  // an earlier wrap no longer applies
  // The last replacement may have no further hit to refresh the pane, so that is made up for here.
  if (searchPaneStale_) {
    searchPaneStale_ = false;
    ShowCurrentString();
  }
  if (result.end == TFindNextEnd::NotFound)
    LocMessageDlg(ToQString(GetMessageText(msg::SearchTextNotFound)), mtInformation, kButtonsOK);
}

// Moves from group to list to row, in that order, because the list index counts within the group
// and the row within the list. An index that already fits is left alone to avoid needless reloads.
void TMainForm::ShowSearchHit(const TSearchShow& show) {
  const TSearchPlace& place = show.place;
  if (groupTabs_->currentIndex() != place.groupIndex) groupTabs_->setCurrentIndex(place.groupIndex);
  if (listTabs_->currentIndex() != place.ptrTableIndex)
    listTabs_->setCurrentIndex(place.ptrTableIndex);
  // The open string keeps its pane (and its undo steps) unless a replacement changed it.
  if (selection_.CurrentString() != place.string || searchPaneStale_)
    SelectOnlyRow(place.stringIndex);
  searchPaneStale_ = false;
  // If the row did not become current, the pane holds another text and the hit's offsets would
  // mark the wrong place.
  if (selection_.CurrentString() != place.string) return;

  QPlainTextEdit* pane = show.source ? static_cast<QPlainTextEdit*>(originalMemo_) : translateMemo_;
  const std::u16string text = show.source ? CurrentSourceText() : place.string->stNew;
  QTextCursor cursor = pane->textCursor();
  cursor.setPosition(PaneIndexOfCore(text, show.start));
  // Both ends are converted separately because a line break inside the hit shortens it: "b\r\nc"
  // is four characters in the store and three in the pane.
  cursor.setPosition(PaneIndexOfCore(text, show.start + show.length), QTextCursor::KeepAnchor);
  pane->setTextCursor(cursor);
  pane->setFocus();
}

TReplaceAnswer TMainForm::AskReplace() {
  TLocMessageForm* box = CreateLocMessageDialog(
      ToQString(FormatW(GetMessageText(msg::TextReplaceConfirm), {search_.SearchString})),
      mtConfirmation, kButtonsYesNoCancelYesToAll);
  // Over the lower left corner of the string list, so the hit in the panes stays visible.
  const QWidget* view = stringList_->viewport();
  const QPoint bottomLeft = view->mapToGlobal(QPoint(0, view->height()));
  // Screen coordinates grow downwards, so the box's height is taken off to make its lower edge
  // meet the lower edge of the list.
  box->move(bottomLeft.x(), bottomLeft.y() - box->height());
  return AnswerOf(ShowLocMessageForm(box));
}

// Collects the matching strings of the shown list for the results. With no list the loop never
// runs, and the results are emptied.
void TMainForm::FilterStrings(const QString& text, bool caseSensitive, bool sourceText) {
  const TPointerTable* list = selection_.ShownPtrTable();
  const std::u16string what = FromQString(text);
  QStringList lines;
  for (int row = 0; list && row < stringModel_->rowCount(); ++row) {
    TPointer* pointer = nullptr;
    const TString* string = stringModel_->StringAt(row, &pointer);
    if (!string) continue;
    const QString line = StringListLine(row, *string);
    // Here the whole row line is compared, so whatever the row shows besides the translation can
    // match too.
    if (!sourceText) {
      if (FilterContains(FromQString(line), what, caseSensitive)) lines.append(line);
      continue;
    }
    const std::u16string source =
        DecodeString(*list, pointer->pnTable1, string->stOriginal,
                     LineBreakDisplayFlag(selection_.SelectedRoot()->tpFlags));
    // Only the source text is compared. The result takes the row line up to its first space and
    // puts the source behind it, so a line beginning with "12 " gives "12 " and the source.
    if (FilterContains(source, what, caseSensitive))
      lines.append(line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + PaneForm(source));
  }
  resultModel_->setStringList(lines);
}

}  // namespace trelvan::ui
