// Text exchange: Cut, Copy and Paste of strings, tables and lists through the clipboard, Load
// From File, Add From File, Save To File, the source text commands and the CSV export. The core
// builds and reads the texts; the window picks the target, asks and shows the result.
#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTextCursor>

#include "exchange/bilingual_csv.h"
#include "exchange/bilingual_csv_import.h"
#include "exchange/text_file.h"
#include "frontend/exchange_file_names.h"
#include "frontend/exchange_step.h"
#include "frontend/text_exchange.h"
#include "loc/message_table.h"
#include "plugins/plugin_host.h"
#include "support/files.h"
#include "support/format.h"
#include "support/sinks.h"
#include "support/text_reader_writer.h"
#include "tables/tbl_file.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/localized_text.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"
#include "workspace/step_captions.h"

namespace trelvan::ui {
namespace {

using E = TExchangeElement;

// Captions and patterns alternate, separated by bars, and the first pair is the one offered first.
QString TextFilter() {
  return LocalizedText(u"TextFilesFilter", u"Text files (*.txt)|*.txt|Any files (*.*)|*.*");
}

QString TableFilter() {
  return LocalizedText(u"TablesFilter", u"TBL files (*.tbl)|*.tbl|Any files (*.*)|*.*");
}

// Gives callers a reference they can pass on without a null test: when no plug-ins are current,
// the empty static set stands in, and being static it outlives every call.
const TDLLs& Plugins() {
  static const TDLLs none;
  const TDLLs* plugins = CurrentPlugins();
  return plugins ? *plugins : none;
}

// The message must be one that takes the file name as its argument; load and save failures share
// this box and differ only in the index passed.
void ShowFileError(int32_t message, const QString& file) {
  LocMessageDlg(ToQString(FormatW(GetMessageText(message), {FromQString(file)})), mtError,
                kButtonsOK);
}

// A proposed name opens in the project's folder; the dialog keeps it from then on.
QString ProposedPath(const TProject& project, const std::u16string& name) {
  // The folder and the name are joined without a separator, so tpDirectory has to end in one:
  // "/work/" and "menu.txt" give "/work/menu.txt". An empty name stays empty, so the dialog is not
  // handed a bare folder as its file name.
  if (name.empty() || project.tpDirectory.empty()) return ToQString(name);
  return ToQString(project.tpDirectory + name);
}

}  // namespace

// The keyboard focus decides what a command works on, while project, group and list are filled in
// whatever has the focus. Commands take the target first, before any dialog opens, because a
// dialog takes the focus away and the target would then be lost.
TExchangeTarget TMainForm::ExchangeTarget() const {
  TExchangeTarget target;
  target.project = ShownProject();
  target.group = selection_.CurrentGroup();
  target.list = selection_.ShownPtrTable();
  QWidget* focus = QApplication::focusWidget();
  if (focus == translateMemo_) {
    target.element = E::TranslatePane;
    // The whole text of the pane is taken, not just the selected part.
    target.paneText = CoreText(translateMemo_->toPlainText());
  } else if (focus == originalMemo_) {
    target.element = E::SourcePane;
    target.paneText = CoreText(originalMemo_->toPlainText());
  } else if (focus == stringList_) {
    target.element = E::StringList;
    for (const int row : SelectedStringRows()) target.rows.push_back(row);
  } else if (focus == groupTabs_) {
    target.element = E::GroupTabs;
  } else if (focus == listTabs_) {
    target.element = E::ListTabs;
  } else if (focus == tree_) {
    target.element = E::Tree;
    target.node = TProjectTreeModel::RefOf(tree_->currentIndex());
  }
  return target;
}

// Detaches the grid, the string list and the current string and pointer from their records before
// an edit at the tree, which may remove those records. Whoever calls this must end with
// ShowExchange and released set to true, so that the views get their contents back.
void TMainForm::ReleaseStringViews() {
  propertyGrid_->Clear();
  stringModel_->SetPtrTable(nullptr);
  selection_.SetCurrentString(nullptr);
  selection_.SetCurrentPointer(nullptr);
}

// Refreshes as little as the change asks for. A structural change rebuilds around the node the
// result names, or around the current selection if it names none; changed translations need the
// list alone.
void TMainForm::ShowExchange(TProject* project, const TExchangeResult& result, bool released) {
  switch (result.change) {
    case TExchangeChange::Structure:
      return StructureChanged(project, result.select ? result.select : selection_.SelectedData());
    case TExchangeChange::Translations:
      return RefreshList();
    case TExchangeChange::None:
      // Nothing changed, but the released views are empty and have to be filled again.
      if (released) RefreshTree(IndexOfProject(project));
      return;
  }
}

void TMainForm::CopyStringData(bool cut) {
  const TExchangeTarget target = ExchangeTarget();
  if (target.element == E::None) return;
  messageArea_->ClearAndHide();
  // The question comes before the views are released and before the edit starts, so any answer but
  // Yes leaves everything as it was.
  if (cut && CutAsksConfirmation(target) &&
      LocMessageDlg(ToQString(GetMessageText(msg::ClearConfirm)), mtConfirmation, kButtonsYesNo) !=
          mrYes)
    return;
  const bool release = cut && target.element == E::Tree;
  if (release) ReleaseStringViews();
  TExchangeResult result;
  // The qualified name reaches the core function; unqualified, it would find this method. The
  // lambda fills result by reference, so both branches below can share it.
  const auto copy = [&] { result = trelvan::CopyStringData(target, cut); };
  // A cut changes the project and therefore runs inside EditStrings, under a caption naming its
  // target. A plain copy changes nothing and gets no step.
  if (cut && target.project)
    workspace_.EditStrings(*target.project,
                           ExchangeStepCaption(StepName(TCommand::MenuEditCut), target), copy);
  else
    copy();
  QGuiApplication::clipboard()->setText(ToQString(result.text));
  ShowExchange(target.project, result, release);
}

// The text comes from the caller, so this method does not read the clipboard itself. Unlike a
// copy, a paste cannot go on without a project.
void TMainForm::PasteStringData(const QString& text) {
  const TExchangeTarget target = ExchangeTarget();
  if (!target.project) return;
  messageArea_->ClearAndHide();
  const bool release = target.element == E::Tree;
  if (release) ReleaseStringViews();
  TExchangeResult result;
  workspace_.EditStrings(
      *target.project, ExchangeStepCaption(StepName(TCommand::MenuEditPaste), target),
      [&] { result = trelvan::PasteStringData(target, FromQString(text), {}, false, Plugins()); });
  ShowExchange(target.project, result, release);
}

void TMainForm::LoadFromFile(bool replace) {
  const TExchangeTarget target = ExchangeTarget();
  // With no current node there is nothing to load into, so the user is not asked for a file.
  if (target.element == E::Tree && !tree_->currentIndex().isValid()) return;
  const bool table = TakesTableFile(target);
  const QString file = fileDialogs_->OpenFileName(table ? TFileKind::Table : TFileKind::Text, {},
                                                  table ? TableFilter() : TextFilter());
  if (file.isEmpty()) return;
  messageArea_->ClearAndHide();
  // The translation pane is an editor, so its text is replaced there and not through EditStrings.
  // This branch also works without a project and reads the file as UTF-8 then.
  if (target.element == E::TranslatePane) {
    const uint32_t codePage = target.project ? target.project->GetCodePage() : kCodePageUtf8;
    const std::optional<std::u16string> text = ReadTextFile(FromQString(file), codePage);
    if (!text) return ShowFileError(msg::LoadFileError, file);
    // A text cursor edits the document even when the widget is read-only, so the state has to be
    // tested here.
    if (translateMemo_->isReadOnly()) return;
    // Through the cursor, so Undo brings the old text back.
    QTextCursor cursor(translateMemo_->document());
    // Selecting the whole document first makes the insertion replace the old text.
    cursor.select(QTextCursor::Document);
    cursor.insertText(PaneText(*text));
    return;
  }
  if (!target.project) return;
  const bool release = target.element == E::Tree;
  if (release) ReleaseStringViews();
  TExchangeResult result;
  bool loaded = false;
  const TCommand command = replace ? TCommand::MenuEditLoad : TCommand::MenuProjectItemsAddFromFile;
  workspace_.EditStrings(*target.project, ExchangeStepCaption(StepName(command), target), [&] {
    loaded = LoadStringData(target, FromQString(file), replace, Plugins(), result);
  });
  // A failed load still goes on to ShowExchange, since the views released for a tree target must
  // be filled again.
  if (!loaded) ShowFileError(msg::LoadFileError, file);
  ShowExchange(target.project, result, release);
}

// The proposal settles whether the target can be saved, the kind of file and the suggested name.
// It must imply a project, because target.project is used from there on without a test.
void TMainForm::SaveToFile() {
  const TExchangeTarget target = ExchangeTarget();
  const std::optional<TSaveProposal> proposal = SaveToFileProposal(target);
  if (!proposal) return;
  const bool table = proposal->kind == TExchangeFileKind::Table;
  const QString file = fileDialogs_->SaveFileName(
      table ? TFileKind::Table : TFileKind::Text, {}, table ? TableFilter() : TextFilter(),
      ProposedPath(*target.project, proposal->name),
      table ? QStringLiteral("tbl") : QStringLiteral("txt"));
  if (file.isEmpty()) return;
  // The saved text is the one a copy would put on the clipboard; it is built only once a file has
  // been chosen.
  const std::u16string text = trelvan::CopyStringData(target, false).text;
  if (!WriteTextFile(FromQString(file), text, target.project->GetCodePage()))
    ShowFileError(msg::SaveFileError, file);
}

// Needs a group as well as a project, since the source text is built from the target and not from
// the current edits in a pane.
void TMainForm::SaveSourceText() {
  const TExchangeTarget target = ExchangeTarget();
  if (!target.project || !target.group) return;
  messageArea_->ClearAndHide();
  const QString file = fileDialogs_->SaveFileName(
      TFileKind::Text, {}, TextFilter(), ProposedPath(*target.project, SourceTextFileName(target)),
      QStringLiteral("txt"));
  if (file.isEmpty()) return;
  if (!WriteTextFile(FromQString(file), SourceStringData(target), target.project->GetCodePage()))
    ShowFileError(msg::SaveFileError, file);
}

// Puts the same text on the clipboard that SaveSourceText writes to a file. The project does not
// change, so no step is recorded and no view refreshed.
void TMainForm::CopySourceText() {
  const TExchangeTarget target = ExchangeTarget();
  if (!target.project || !target.group) return;
  messageArea_->ClearAndHide();
  QGuiApplication::clipboard()->setText(ToQString(SourceStringData(target)));
}

void TMainForm::ExportBilingualCsv() {
  TProject* project = ShownProject();
  const TPointerTable* list = selection_.ShownPtrTable();
  if (!project || !list) return;
  messageArea_->ClearAndHide();
  const QString file = fileDialogs_->SaveFileName(
      TFileKind::Export, {},
      LocalizedText(u"CsvFilesFilter", u"CSV files (*.csv)|*.csv|Any files (*.*)|*.*"),
      ProposedPath(*project, FileNameOf(list->ptName) + u".csv"), QStringLiteral("csv"));
  if (file.isEmpty()) return;
  // A failed write returns here, so the closing message appears only after the file was written.
  if (!WriteBilingualCsv(ToFileSystemPath(FromQString(file)), BilingualRows(*project, *list)))
    return ShowFileError(msg::SaveFileError, file);
  LocMessageDlg(QStringLiteral("Done!"), mtCustom, kButtonsOK);
}

// Works in two phases: the whole file is matched against the list first, and the translations are
// stored only afterwards. An unreadable file thus changes nothing, while single refused rows do
// not hold back the others.
void TMainForm::ImportBilingualCsv() {
  TProject* project = ShownProject();
  TPointerTable* list = selection_.ShownPtrTable();
  if (!project || !list) return;
  messageArea_->ClearAndHide();
  const QString file = fileDialogs_->OpenFileName(
      TFileKind::Export, {},
      LocalizedText(u"CsvFilesFilter", u"CSV files (*.csv)|*.csv|Any files (*.*)|*.*"));
  if (file.isEmpty()) return;
  const std::optional<std::string> bytes = ReadTableFileBytes(FromQString(file));
  // A file that cannot be read and one that cannot be matched both leave this empty and share one
  // message.
  const std::optional<TCsvImport> import =
      bytes ? MatchBilingualCsv(*project, *list, *bytes) : std::nullopt;
  if (!import) {
    LocMessageDlg(LocalizedText(u"CsvUnreadable",
                                u"'%1' cannot be read as a bilingual CSV (UTF-8, with the "
                                u"columns Original and Translation); nothing was imported.")
                      .arg(file),
                  mtError, kButtonsOK);
    return;
  }
  // The matched rows point at strings of this list, so the list must not be rebuilt between
  // matching and this loop. One EditStrings call covers all rows, which keeps the import under a
  // single caption.
  workspace_.EditStrings(*project, StepOfList(StepName(TCommand::ImportCsv), *list), [&] {
    for (const TCsvTranslation& row : import->translations) row.string->stNew = row.translation;
  });
  RefreshList();
  // Each refused row is reported with its number and reason, after the accepted ones are already
  // in place.
  for (const TCsvRefusedRow& refused : import->refused)
    ReportMessage(mkWarning, file, -1, true,
                  ToQString(FormatLanguageText(u"CsvRowRefused", u"Row of string %d left out: %s.",
                                               {refused.row, refused.reason})));
  // With 40 matched and 2 refused rows this reads "Translations imported: 40; rows left out: 2".
  statusBar()->showMessage(
      ToQString(FormatLanguageText(u"CsvImported", u"Translations imported: %d; rows left out: %d",
                                   {static_cast<int32_t>(import->translations.size()),
                                    static_cast<int32_t>(import->refused.size())})));
}

}  // namespace trelvan::ui
