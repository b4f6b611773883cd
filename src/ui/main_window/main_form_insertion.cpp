// Recalculate And Insert (one group) and Recalculate And Insert All: the window's side of the
// insertion run, with the progress and result dialogs.
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <vector>

#include "app/group_insertion.h"
#include "loc/message_table.h"
#include "model/rom_image.h"
#include "support/format.h"
#include "support/sinks.h"
#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"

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

TInsertionHooks ProgressHooks(TMyProgressDialog& progress, QStringList& resultLines) {
  TInsertionHooks hooks;
  hooks.groupStarted = [&progress](const std::u16string& name, int32_t total) {
    progress.GroupStarted(ToQString(name), total);
  };
  hooks.ptrTableStarted = [&progress](const std::u16string& name, int32_t total) {
    progress.PtrTableStarted(ToQString(name), total);
  };
  hooks.ptrTableProgress = [&progress](int32_t step) {
    progress.ShowWhenHidden();
    progress.SetPtrTableProgress(progress.PtrTableProgress() + step);
  };
  hooks.groupProgress = [&progress](int32_t step) {
    progress.ShowWhenHidden();
    progress.SetGroupProgress(progress.GroupProgress() + step);
  };
  hooks.notEnoughSpace = [&resultLines](const std::u16string& name, int32_t missingBytes) {
    resultLines << ToQString(NotEnoughSpaceMessage(name, missingBytes));
  };
  return hooks;
}

}  // namespace

void TMainForm::InsertText(bool allGroups) {
  TProject* project = ShownProject();
  if (!project || (!allGroups && !selection_.currentGroup)) return;
  messageArea_->ClearAndHide();
  std::vector<TGroup*> groups;
  if (allGroups) {
    groups = AllGroups(*project);
    if (groups.empty()) {
      CheckFileName(u"tpDestinationROM", project->tpDestinationROM, false);
      return;
    }
  } else {
    TGroup* group = selection_.currentGroup;
    const QModelIndex node = tree_->currentIndex();
    if (QApplication::focusWidget() == tree_ && node.isValid() &&
        TProjectTreeModel::KindOf(node) == TNodeKind::Group && selection_.selectedGroup)
      group = selection_.selectedGroup;
    groups.push_back(group);
  }
  // The run may drop ranges outside the image; the grid must not keep rows into them.
  propertyGrid_->CheckValues();
  propertyGrid_->Clear();

  auto* progress = findChild<TMyProgressDialog*>();
  if (!progress) progress = new TMyProgressDialog(settings_.insertProgressAutoClose, this);
  progress->SetFormToEnable(this);
  progress->Prepare(allGroups, ToQString(project->tpFileName), static_cast<int>(groups.size()));
  QStringList resultLines;
  TInsertRunListener listener;
  listener.note = [this](const std::u16string& line) {
    ReportMessage(mkWarning, {}, -1, true, ToQString(line));
  };
  // Called for every string placed: the name is converted only when it changes.
  std::u16string shownPtrTable;
  listener.showPtrTable = [progress, &shownPtrTable](const std::u16string& name) {
    if (name != shownPtrTable) {
      shownPtrTable = name;
      progress->ShowPtrTableName(ToQString(name));
    }
    progress->KeepAlive();
  };
  if (allGroups)
    listener.groupDone = [progress] {
      progress->ShowWhenHidden();
      progress->SetProjectProgress(progress->ProjectProgress() + 1);
    };

  TInsertRunResult result;
  setEnabled(false);  // the progress updates let events through; nothing may change the project
  progress->setEnabled(true);  // a child window would follow the form
  {
    const THooksGuard hooks(ProgressHooks(*progress, resultLines));
    try {
      result = InsertGroups(*project, groups, TInsertOptions{EncodeMode()}, false, listener);
    } catch (...) {
      progress->SetFinished(true);
      progress->close();
      setEnabled(true);
      throw;
    }
  }
  progress->SetFinished(true);

  const bool loaded = result.status != TInsertStatus::NotLoaded &&
                      result.status != TInsertStatus::DestinationIsSource;
  if (loaded) SetSaved(project, false);
  const bool allInserted = result.status == TInsertStatus::AllInserted;
  if (!allInserted || settings_.insertProgressAutoClose) progress->close();
  if (progress->isHidden()) setEnabled(true);

  if (result.status == TInsertStatus::WriteFailed)
    LocMessageDlg(ToQString(FormatMessageText(msg::SaveFileError, {project->tpDestinationROM})),
                  mtError, kButtonsOK);
  else if (!result.message.empty())
    LocMessageDlg(ToQString(result.message), mtError, kButtonsOK);
  if (!resultLines.isEmpty()) {
    TInsertResultDialog dialog(this);
    dialog.SetLines(resultLines);
    ShowInsertResult(dialog);
  }
  if (loaded) RefreshTree(IndexOfProject(project));
}

}  // namespace trelvan::ui
