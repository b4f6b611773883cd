// Recalculate And Insert (one group) and Recalculate And Insert All: the window's side of the
// insertion run, with the progress and result dialogs.
#include <QApplication>
#include <QListView>
#include <QMetaObject>
#include <QScopeGuard>
#include <QStringList>
#include <vector>

#include "jobs/group_insertion.h"
#include "jobs/insert_report_lines.h"
#include "loc/message_table.h"
#include "model/rom_image.h"
#include "support/format.h"
#include "support/sinks.h"
#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/progress_relay.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/background_run.h"
#include "ui/support/localized_text.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "workspace/record_steps.h"

namespace trelvan::ui {
namespace {

/// Puts the previous insertion hooks back however the run ends.
class THooksGuard final {
 public:
  explicit THooksGuard(TInsertionHooks hooks) : previous_(SetInsertionHooks(std::move(hooks))) {}
  ~THooksGuard() { SetInsertionHooks(std::move(previous_)); }
  THooksGuard(const THooksGuard&) = delete;
  THooksGuard& operator=(const THooksGuard&) = delete;

 private:
  TInsertionHooks previous_;
};

}  // namespace

void TMainForm::InsertText(bool allGroups) {
  TProject* project = ShownProject();
  if (!project || (!allGroups && !selection_.CurrentGroup())) return;
  messageArea_->ClearAndHide();
  std::vector<TGroup*> groups;
  if (allGroups) {
    groups = AllGroups(*project);
    if (groups.empty()) {
      CheckFileName(u"tpDestinationROM", project->tpDestinationROM, false);
      return;
    }
  } else {
    TGroup* group = selection_.CurrentGroup();
    const QModelIndex node = tree_->currentIndex();
    if (QApplication::focusWidget() == tree_ && node.isValid() &&
        TProjectTreeModel::KindOf(node) == TNodeKind::Group && selection_.SelectedGroup())
      group = selection_.SelectedGroup();
    groups.push_back(group);
  }
  // The run may drop ranges outside the image; the grid must not keep rows into them.
  propertyGrid_->CheckValues();
  propertyGrid_->Clear();

  auto* progress = findChild<TMyProgressDialog*>();
  if (!progress) progress = new TMyProgressDialog(settings_.insertProgressAutoClose, this);
  progress->SetFormToEnable(this);
  progress->Prepare(allGroups, ToQString(project->tpFileName), static_cast<int>(groups.size()),
                    false);
  // The engine runs on a worker thread while this one repaints the progress. The form takes no
  // input, the views over the project do not repaint (they would read the pointers being
  // rewritten), and the form's timers see insertionRunning_.
  TProgressRelay relay;
  TInsertRunListener listener;
  listener.note = [this](const std::u16string& line) {
    QMetaObject::invokeMethod(
        this, [this, text = ToQString(line)] { ReportMessage(mkWarning, {}, -1, true, text); },
        Qt::QueuedConnection);
  };
  listener.showPtrTable = relay.ShowPtrTable();
  if (allGroups) listener.groupDone = relay.GroupDone();
  listener.groupReport = relay.GroupReport();
  listener.cancelled = relay.Cancelled();
  const QMetaObject::Connection cancel =
      connect(progress, &TMyProgressDialog::cancelRequested, this, [&relay] { relay.Cancel(); });
  // The relay ends with this call, however it ends.
  const auto disconnectCancel = qScopeGuard([cancel] { QObject::disconnect(cancel); });
  const TInsertOptions options{EncodeMode()};

  TInsertRunResult result;
  insertionRunning_ = true;
  tree_->viewport()->setUpdatesEnabled(false);
  stringList_->viewport()->setUpdatesEnabled(false);
  setEnabled(false);
  progress->setEnabled(true);  // a child window would follow the form
  progress->StartRun();
  const auto endRun = [&] {
    relay.ShowIn(*progress);
    progress->SetFinished(true);
    insertionRunning_ = false;
    tree_->viewport()->setUpdatesEnabled(true);
    stringList_->viewport()->setUpdatesEnabled(true);
  };
  {
    const THooksGuard hooks(relay.Hooks());
    try {
      RunInBackground([&] { result = InsertGroups(*project, groups, options, false, listener); },
                      [&] { relay.ShowIn(*progress); }, kProgressTickMs);
    } catch (...) {
      endRun();
      progress->close();
      setEnabled(true);
      throw;
    }
  }
  endRun();
  const QStringList resultLines = relay.ResultLines();

  const bool loaded = result.status != TInsertStatus::NotLoaded &&
                      result.status != TInsertStatus::DestinationIsSource;
  // The ROM stays written; what the run changed in the project is one step of its history.
  if (loaded)
    workspace_.Record(*project,
                      TakenRangesStep(StepName(allGroups ? TCommand::MenuProjectTextInsert
                                                         : TCommand::MenuProjectGroupTextInsert),
                                      std::move(result.droppedRanges)));
  const bool allInserted = result.status == TInsertStatus::AllInserted;
  if (!allInserted || settings_.insertProgressAutoClose) progress->close();
  if (progress->isHidden()) setEnabled(true);

  if (result.status == TInsertStatus::Cancelled)
    ReportMessage(mkInformation, {}, -1, true,
                  LocalizedText(u"InsertCancelled",
                                u"The insertion was cancelled; the ROM was not written."));
  if (result.status == TInsertStatus::WriteFailed)
    LocMessageDlg(ToQString(FormatMessageText(msg::SaveFileError, {project->tpDestinationROM})),
                  mtError, kButtonsOK);
  else if (!result.message.empty())
    LocMessageDlg(ToQString(result.message), mtError, kButtonsOK);
  TInsertResultDialog dialog(this);
  dialog.SetLines(resultLines);
  // The reports come in the order the groups ran.
  const std::vector<TGroupInsertReport> reports = relay.Reports();
  if (result.status == TInsertStatus::AllInserted || result.status == TInsertStatus::TextDidNotFit)
    RememberWithoutRoom(*project, groups, reports);
  std::vector<TFreeSpaceBar> bars;
  for (const TGroupInsertReport& report : reports)
    for (const TRangeUse& range : report.ranges)
      bars.push_back({ToQString(RangeUseLine(report.groupName, range)), range.used, range.count});
  dialog.SetFreeSpace(std::move(bars));
  for (size_t i = 0; i < reports.size() && i < groups.size(); ++i) {
    const int group = project->tpGroups.IndexOf(groups[i]);
    for (const TStringWithoutRoom& failed : reports[i].withoutRoom)
      dialog.AddString(ToQString(NoRoomLine(failed)), group, failed.string.listIndex,
                       failed.string.number);
    for (const TUnwritableString& string : reports[i].unwritable)
      dialog.AddString(ToQString(NoCodeLine(string)), group, string.string.listIndex,
                       string.string.number);
  }
  connect(&dialog, &TInsertResultDialog::stringChosen, this,
          [this, project](int group, int list, int number) {
            if (ShownProject() != project) return;
            groupTabs_->setCurrentIndex(group);
            listTabs_->setCurrentIndex(list);
            GotoLine(number);
          });
  if (!resultLines.isEmpty() || dialog.StringCount() > 0) ShowInsertResult(dialog);
  if (loaded) RefreshTree(IndexOfProject(project));
}

}  // namespace trelvan::ui
