// The DTE/MTE dictionary commands: the options dialog, generation (by the word search or the
// optimising builder) with its progress and words dialog, and Dictionary To TBL.
#include <QApplication>
#include <QLabel>
#include <QModelIndex>
#include <QScopeGuard>
#include <QStringList>
#include <vector>

#include "dict/dictionary_codes.h"
#include "dict/dictionary_options.h"
#include "dict/dictionary_run.h"
#include "dict/dictionary_text.h"
#include "dict/dictionary_words.h"
#include "dict/encoded_size.h"
#include "dict/optimal_dictionary.h"
#include "dict/word_search.h"
#include "loc/message_table.h"
#include "support/format.h"
#include "support/sinks.h"
#include "ui/dialogs/dictionary_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/word_search_relay.h"
#include "ui/dialogs/words_dialog.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/background_run.h"
#include "ui/support/localized_text.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "workspace/dictionary_steps.h"
#include "workspace/step_captions.h"
#include "workspace/table_content_edit.h"

namespace trelvan::ui {
namespace {

QString Message(int32_t index) {
  return ToQString(GetMessageText(index));
}

/// Closes the progress dialog and enables the window however the run ends.
class TProgressGuard final {
 public:
  TProgressGuard(TMyProgressDialog& progress, QWidget& form) : progress_(progress), form_(form) {}
  ~TProgressGuard() {
    // The dialog is finished and closed before the window takes input again.
    progress_.SetFinished(true);
    progress_.close();
    form_.setEnabled(true);
  }
  // A copy would run the destructor a second time and enable the window while the run is still
  // going on.
  TProgressGuard(const TProgressGuard&) = delete;
  TProgressGuard& operator=(const TProgressGuard&) = delete;

 private:
  // Both are references, so the dialog and the window must outlive the guard. They do, since the
  // window owns the dialog as its child and the guard lives within a single call.
  TMyProgressDialog& progress_;
  QWidget& form_;
};

// Builds the comparison shown above the words. The size without a dictionary is taken from the
// searched result alone, because both results are measured on the same gathered text.
QString SizesText(const TDictionarySizes& searched, const TDictionarySizes& optimal) {
  const auto line = [](std::u16string_view key, std::u16string_view english,
                       const TDictionarySizes& sizes) {
    // Each arg() fills the lowest numbered place still left, so the calls must keep this order:
    // 900 bytes of text and 60 of words go to %1 and %2, and the saving to %3. A translation may
    // place the numbers in another order.
    return LocalizedText(key, english).arg(sizes.text).arg(sizes.words).arg(sizes.Saved());
  };
  return LocalizedText(u"DictSizesPlain", u"Text without a dictionary: %1 bytes")
             .arg(searched.plain) +
         QLatin1Char('\n') +
         line(u"DictSizesGenerated", u"With the generated words: %1 + %2 bytes of words, %3 saved",
              searched) +
         QLatin1Char('\n') +
         line(u"DictSizesOptimised", u"With the optimised words: %1 + %2 bytes of words, %3 saved",
              optimal);
}

// The last text serves every value not tested before it, None included, so this may be called only
// once a problem is known.
QString OptionsProblemText(TDictOptionsProblem problem, const TGroup& group) {
  if (problem == TDictOptionsProblem::WordLength)
    return LocalizedText(u"DictBadWordLength",
                         u"The maximal word length of this dictionary (%1) must be 2 to 64. Set "
                         u"it in the DTE/MTE Dictionary options.")
        .arg(group.grDictMaxWordLen);
  // The first number is the slots of the dictionary and the second its codes: with 300 slots and
  // 256 codes the text names 300 strings and 256 different codes.
  if (problem == TDictOptionsProblem::TooManyCodes)
    return LocalizedText(u"DictTooManyCodes",
                         u"This dictionary has %1 strings, but its code size and first bytes "
                         u"give only %2 different codes, so codes would repeat and words "
                         u"overwrite each other. Choose a larger code size in the DTE/MTE "
                         u"Dictionary options.")
        .arg(DictionarySlotCount(group))
        .arg(DictionaryCodeCount(group));
  return LocalizedText(u"DictEmptyCode",
                       u"The code size of this dictionary (%1) must be 1 to 4 when no first "
                       u"bytes are set. Set it in the DTE/MTE Dictionary options.")
      .arg(group.grDictCodeSize);
}

}  // namespace

// The dictionary commands find their group here. The kind of the current tree node is tested
// first, so a group held by the selection does not count while the tree stands on some other kind
// of node, such as a table. The accepted kinds are the group itself and the nodes of its ranges,
// lists and pointers.
TGroup* TMainForm::SelectedDictionaryGroup() const {
  const QModelIndex node = tree_->currentIndex();
  if (!node.isValid()) return nullptr;
  switch (TProjectTreeModel::KindOf(node)) {
    case TNodeKind::Group:
    case TNodeKind::InsertRangesFolder:
    case TNodeKind::PointerListsFolder:
    case TNodeKind::PointerList:
    case TNodeKind::Pointer:
      break;
    default:
      return nullptr;
  }
  TGroup* group = selection_.SelectedGroup();
  // An ordinary group gives null just as no group does, so callers need only one check.
  return group && group->grIsDictionary ? group : nullptr;
}

void TMainForm::DictionaryOptions() {
  messageArea_->ClearAndHide();
  TProject* project = ShownProject();
  TGroup* group = SelectedDictionaryGroup();
  if (!project || !group) return;
  // The entry for no table takes place 0, which moves every table up by one: the table with index
  // 2 in the project is entry 3. The + 1 below and the - 1 after the dialog convert between the
  // two and have to change together.
  QStringList list{LocalizedText(u"DictionaryDialogNone", u"[None]")};
  for (const TTable& table : project->tpTables) list << ToQString(table.tbName);
  TDictionaryDialog dialog(this);
  const bool ok = dialog.Execute(list, group->grDictFirstBytes,
                                 project->tpTables.IndexOf(group->grDictTable) + 1,
                                 CodeSizeEntry(group->grDictCodeSize, group->grDictBigEndian),
                                 group->grDictCodeOrigin, group->grDictMaxWordLen);
  if (!ok) return;
  // The old settings must be copied before the first assignment below, since the step needs them
  // to go back. A cancelled dialog has returned by now, so it leaves no step in the history.
  TDictSettings before = DictSettingsOf(*group);
  {
    group->grDictTable = project->tpTables.ItemAt(dialog.TableIndex() - 1);
    group->grDictFirstBytes = dialog.FirstBytes();
    group->grDictCodeOrigin = dialog.CountOrigin();
    group->grDictMaxWordLen = dialog.MaxWordLen();
    // The dialog offers code size and byte order as a single entry. CodeSizeEntry makes it from
    // the two fields and CodeSizeOfEntry takes it apart again, so both fields must be set from the
    // same choice.
    const TCodeSizeChoice size = CodeSizeOfEntry(dialog.CodeSizeEntry());
    group->grDictCodeSize = size.codeSize;
    group->grDictBigEndian = size.bigEndian;
  }
  workspace_.Record(
      *project,
      DictSettingsStep(StepOfGroup(StepName(TCommand::MenuProjectGroupDictOptions), *group), *group,
                       std::move(before)));
}

// Both commands work out both dictionaries, because the words dialog compares their sizes; the
// flag decides which one is offered and may be written. The group is not changed until that dialog
// is accepted, so a cancel at any point before leaves it as it was.
void TMainForm::GenerateDictionary(bool optimal) {
  messageArea_->ClearAndHide();
  TProject* project = ShownProject();
  TGroup* group = SelectedDictionaryGroup();
  if (!project || !group) return;
  TDictionaryRun run;
  // Nothing to do ends the command silently, while a bad word length is explained. Only Ready goes
  // on with the gathered text, the threshold and the slot count in run.
  switch (PrepareDictionaryRun(*project, *group, run)) {
    case TDictionaryRunStart::Nothing:
      return;
    case TDictionaryRunStart::BadWordLength:
      LocMessageDlg(OptionsProblemText(TDictOptionsProblem::WordLength, *group), mtError,
                    kButtonsOK);
      return;
    case TDictionaryRunStart::Ready:
      break;
  }

  // The dialog is a child of the window and is kept after a run, so later runs find and prepare
  // the same one.
  auto* progress = findChild<TMyProgressDialog*>();
  if (!progress) progress = new TMyProgressDialog(settings_.insertProgressAutoClose, this);
  progress->SetFormToEnable(this);
  progress->Prepare(false, {}, 0, false);
  progress->ProjectLabel()->show();
  progress->GroupStarted(Message(msg::WordSearching), static_cast<int>(run.gathered.text.size()));
  progress->PtrTableStarted(Message(msg::SameWordsSearching),
                            static_cast<int>(run.gathered.text.size()));

  // The search runs on a worker thread while this one shows its progress and takes Cancel.
  TWordSearchRelay relay;
  const QMetaObject::Connection cancel =
      connect(progress, &TMyProgressDialog::cancelRequested, this, [&relay] { relay.Cancel(); });
  // The connected lambda refers to the relay on this stack. Locals are destroyed in reverse order,
  // so this guard, declared after the relay, cuts the connection while the relay still exists.
  // Without it, the dialog, which outlives this call, could reach a dead relay in a later run.
  const auto disconnectCancel = qScopeGuard([cancel] { QObject::disconnect(cancel); });
  TWordSearchCallbacks callbacks = relay.Callbacks();
  if (optimal) {
    // For the comparison the search stops at the slot count, as a quick answer would.
    callbacks.wordFound = {};
    // The plain search reports no words in this mode, so the words passed to the relay come from
    // the optimising builder alone.
    callbacks.stopAtSlots = [] { return true; };
  } else {
    // The search calls this on the worker thread, but a message box may be shown only on the
    // thread of the window.
    callbacks.stopAtSlots = [this] {
      bool stop = false;
      // The blocking connection holds the worker until the question is answered, which also keeps
      // the reference to stop valid. Called from the window's own thread it would wait for itself
      // forever.
      QMetaObject::invokeMethod(
          this,
          [&stop] {
            stop = LocMessageDlg(Message(msg::MaxWordsStopConfirm), mtConfirmation,
                                 kButtonsYesNo) == mrYes;
          },
          Qt::BlockingQueuedConnection);
      return stop;
    };
  }

  std::vector<TDictWord> searched;
  std::vector<TDictWord> optimised;
  setEnabled(false);  // nothing may change the project while the worker reads it
  // Disabling the window disables its children too, the progress dialog among them. It has to be
  // enabled again after that, or Cancel could not be pressed.
  progress->setEnabled(true);
  progress->StartRun();
  {
    // The inner block ends the guard before any result is shown, so the window is enabled again
    // when the words dialog opens over it.
    const TProgressGuard guard(*progress, *this);
    RunInBackground(
        [&] {
          // The dictionary that was asked for is worked out first and is the one whose words are
          // reported. The other follows for the comparison only; when it is the optimised one, it
          // gets an empty callback.
          if (optimal)
            optimised = BuildOptimalDictionary(run.gathered.text, run.maxWordLen, run.threshold,
                                               run.slotCount, relay.WordFound(), relay.Cancelled());
          searched = SearchWords(run.gathered.text, run.maxWordLen, run.threshold, run.slotCount,
                                 callbacks);
          // The found words are put in order before they are measured and shown, so both uses see
          // the same sequence.
          OrderByWeight(searched);
          if (!optimal)
            optimised = BuildOptimalDictionary(run.gathered.text, run.maxWordLen, run.threshold,
                                               run.slotCount, {}, relay.Cancelled());
        },
        [&] { relay.ShowIn(*progress); }, kProgressTickMs);
  }
  // A cancelled run may have left either list incomplete, so both are dropped, even if one had
  // been finished.
  if (relay.WasCancelled()) {
    ReportMessage(mkInformation, {}, -1, true,
                  LocalizedText(u"DictionaryCancelled",
                                u"The dictionary search was cancelled; nothing was changed."));
    return;
  }

  // The threshold is one more than the bytes of a code: a threshold of 3 means codes of 2 bytes.
  const int32_t codeBytes = run.threshold - 1;
  TWordsDialog dialog(this);
  // Both lists must be measured before SetWords, which moves one of them away.
  dialog.SetSizesText(
      SizesText(MeasureDictionary(run.gathered, searched, run.slotCount, codeBytes),
                MeasureDictionary(run.gathered, optimised, run.slotCount, codeBytes)));
  dialog.SetWords(optimal ? std::move(optimised) : std::move(searched));
  if (!dialog.Execute()) return;
  // The words are taken from the dialog, not from the search, so changes made there count. Writing
  // them inside the callback keeps the whole replacement under one step, named after the command
  // that was chosen.
  workspace_.EditStrings(*project,
                         StepOfGroup(StepName(optimal ? TCommand::MenuProjectGroupDictOptimise
                                                      : TCommand::MenuProjectGroupDictGenerate),
                                     *group),
                         [&] { WriteDictionaryWords(*project, *group, dialog.Words()); });
  // The string list needs reading again only when it is showing this group.
  if (selection_.CurrentGroup() == group) RefreshList();
}

void TMainForm::DictionaryToTable() {
  messageArea_->ClearAndHide();
  TProject* project = ShownProject();
  TGroup* group = SelectedDictionaryGroup();
  if (!project || !group || !group->grDictTable) return;
  // The edit is opened on the table before anything can change it, and Finish makes the step from
  // it at the end. Opened later, it would already meet the changed content.
  TTableContentEdit edit(*group->grDictTable);
  // This first call does not allow replacing characters. The qualified name is needed because the
  // method of the same name hides the free function.
  TDictToTableResult result = trelvan::DictionaryToTable(*project, *group);
  if (result.problem != TDictOptionsProblem::None) {
    LocMessageDlg(OptionsProblemText(result.problem, *group), mtError, kButtonsOK);
    return;
  }
  if (!result.replaced.empty()) {
    const QString question =
        LocalizedText(u"DictReplacesCharacters",
                      u"The dictionary codes are codes of %1 characters of the table, which "
                      u"would be replaced by words or removed: %2. Replace them?")
            .arg(result.replaced.size())
            .arg(ToQString(ReplacedCharactersText(result.replaced, 20)));
    if (LocMessageDlg(question, mtWarning, kButtonsYesNo) != mrYes) return;
    // The second call, with replacing allowed, also replaces the first result, so the refused
    // words reported below belong to the run that was carried through.
    result = trelvan::DictionaryToTable(*project, *group, true);
  }
  // Refused words do not end the command: the user is told their number and the rest of the change
  // is still recorded.
  if (result.refused > 0)
    LocMessageDlg(LocalizedText(u"DictRefusedWords",
                                u"%1 dictionary words hold the character U+FFFD or half of a "
                                u"character outside the BMP, which a TBL file cannot keep; they "
                                u"were not put into the table.")
                      .arg(result.refused),
                  mtWarning, kButtonsOK);
  std::unique_ptr<TEditCommand> step =
      edit.Finish(StepOfGroup(StepName(TCommand::MenuProjectGroupDictToTable), *group));
  // Without a step there is nothing to record, and the selection and the tree stay where they are.
  if (!step) return;
  workspace_.Record(*project, std::move(step));
  // The table is selected before the tree is refreshed, so the refresh already finds it as the
  // selected item.
  selection_.SetSelectedData(group->grDictTable);
  RefreshTree(IndexOfProject(project));
}

}  // namespace trelvan::ui
