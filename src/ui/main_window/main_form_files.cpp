// Opening, saving and closing projects, the project tabs and the recent files.
#include <QAction>
#include <QFileInfo>
#include <QStringListModel>
#include <QTabBar>

#include "exchange/project_file.h"
#include "loc/message_table.h"
#include "model/project_lifecycle.h"
#include "project/project_archive.h"
#include "support/format.h"
#include "support/paths.h"
#include "support/sinks.h"
#include "support/upper_case.h"
#include "ui/main_window/file_name_questions.h"
#include "ui/main_window/main_actions.h"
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

namespace trelvan::ui {
namespace {

QString FormatMessage(int32_t index, const std::u16string& argument) {
  return ToQString(FormatMessageText(index, {argument}));
}

}  // namespace

// The result also serves as the tab index, because RefreshProjectTabs adds the tabs in the order
// of this list.
int TMainForm::IndexOfProject(const TProject* project) const {
  return workspace_.Projects().IndexOf(project);
}

// Detaches the views that show the project and hands it to the workspace last, so that no view is
// left reading it. Callers must not use the pointer afterwards.
void TMainForm::ReleaseProject(TProject* project) {
  // A copy under way for the fit meter reads its project a step at a time.
  if (fitMeter_) fitMeter_->Clear();
  if (propertyGrid_->Project() == project) propertyGrid_->Clear();
  selection_.Forget(project);
  if (treeModel_->Project() == project) treeModel_->SetProject(nullptr);
  // Has to follow Forget: the model knows its table but not the project, and a current group that
  // is now null tells that the shown table went with it.
  if (stringModel_->PtrTable() && stringModel_->PtrTable()->ptGroup &&
      selection_.CurrentGroup() == nullptr)
    stringModel_->SetPtrTable(nullptr);
  workspace_.Release(project);
}

void TMainForm::OpenFile(const QString& fileName) {
  OpenFiles({fileName});
}

// Handles the files one by one: a project already open is reloaded in place after a question, any
// other gets a new record. A file that fails or is declined does not stop the rest.
void TMainForm::OpenFiles(const QStringList& files) {
  // Reading a project may call the plug-ins a trial run is calling.
  const TFitMeter::THold fitMeterHold(*fitMeter_);
  messageArea_->ClearAndHide();
  for (qsizetype i = 0; i < files.size(); ++i) {
    const std::u16string fileName = FromQString(files[i]);
    TProject* project = nullptr;
    // Compares full paths, so that one file does not end up in two records.
    for (TProject& open : workspace_.Projects()) {
      if (SameTextW(ProjectPath(open), fileName)) project = &open;
    }
    if (project) {
      if (LocMessageDlg(FormatMessage(msg::ProjectReloadConfirm, fileName), mtConfirmation,
                        kButtonsYesNo) != mrYes)
        continue;
      // The record keeps its place in the list; the views let go of its old contents first.
      if (propertyGrid_->Project() == project) propertyGrid_->Clear();
      selection_.Forget(project);
      treeModel_->SetProject(nullptr);
      stringModel_->SetPtrTable(nullptr);
      ResetProject(*project);
    } else {
      project = workspace_.Projects().Add();
    }
    if (!ReadProjectFile(*project, fileName, MessageListLoadHooks(fileNameQuestions_.get()))) {
      ReportMessage(mkError, {}, -1, files.size() > 1, FormatMessage(msg::LoadFileError, fileName));
      // This also drops a project whose reload failed, since its old contents were cleared before
      // reading.
      ReleaseProject(project);
      RefreshProjectTabs(projectTabs_->currentIndex());
      continue;
    }
    workspace_.Loaded(*project);
    AddRecent(files[i]);
    if (!project->tpSaved) allSaved_ = false;
    // Only the last file is brought to the front; the tabs of the earlier ones appear with the
    // same rebuild.
    if (i + 1 == files.size()) {
      selection_.SetSelectedData(project);
      RefreshProjectTabs(IndexOfProject(project));
    }
  }
  // Catches a last file that was declined. With B open, picking A and then B and refusing the
  // reload leaves one tab for two projects; the rebuild then selects index 1.
  if (projectTabs_->count() != workspace_.Projects().Count())
    RefreshProjectTabs(workspace_.Projects().Count() - 1);
}

// Returns true only when the archive was written; a cancelled dialog and a failed write both give
// false, and the closing methods rely on that to keep the project open.
bool TMainForm::SaveProject(TProject* project) {
  if (!project) return false;
  propertyGrid_->CheckValues();
  messageArea_->ClearAndHide();
  bool chosen = false;
  if (!project->tpHasFile) {
    std::u16string proposed = ProjectPath(*project);
    // The comparison ignores case, so "game.TPX" is kept while "game.prj" is proposed as
    // "game.tpx".
    if (UpperCaseW(ExtractFileExt(proposed)) != u".TPX")
      proposed = ChangeFileExt(proposed, u".tpx");
    const QString file = fileDialogs_->SaveFileName(
        TFileKind::Project, {},
        LocalizedText(u"ProjectSaveFilter", u"Trelvan 7 Project (*.tpx)|*.tpx"),
        ToQString(proposed), QStringLiteral("tpx"));
    if (file.isEmpty()) return false;
    const std::u16string name = FromQString(file);
    // The archive writer receives only the project, so the chosen path must be stored in it before
    // writing.
    project->tpDirectory = ExtractFilePath(name);
    project->tpFileName = ExtractFileName(name);
    project->tpHasFile = true;
    chosen = true;
  }
  const bool written = WriteProjectArchive(*project);
  // A failed write marks the project as changed, so it still counts as unsaved.
  SetSaved(project, written);
  if (written && chosen) AddRecent(ToQString(ProjectPath(*project)));
  // The flag is only lowered here; raising it is left to AllSavedCheck.
  if (allSaved_) {
    for (const TProject& open : workspace_.Projects())
      if (!open.tpSaved) allSaved_ = false;
  }
  return written;
}

// Clearing tpHasFile is what makes SaveProject ask for a name. If the dialog is cancelled or the
// write fails, the flag gets its former value back.
void TMainForm::SaveProjectAs(TProject* project) {
  if (!project) return;
  const bool hadFile = project->tpHasFile;
  project->tpHasFile = false;
  if (!SaveProject(project)) project->tpHasFile = hadFile;
  AllSavedCheck();
}

void TMainForm::SaveAll() {
  for (TProject& project : workspace_.Projects()) SaveProject(&project);
  allSaved_ = true;
  // Recounts from the projects themselves, so one whose save failed or was cancelled still shows
  // as unsaved.
  AllSavedCheck();
}

void TMainForm::CloseProject() {
  TProject* project = ShownProject();
  if (!project) return;
  propertyGrid_->CheckValues();
  bool close = project->tpSaved;
  if (!close) {
    const int32_t answer =
        LocMessageDlg(FormatMessage(msg::ProjectCloseConfirm, ProjectCaption(*project)),
                      mtConfirmation, kButtonsYesNoCancel);
    // Yes closes only if the save succeeds, No closes without saving, and Cancel keeps the project
    // open.
    close = (answer == mrYes && SaveProject(project)) || answer == mrNo;
  }
  if (close) {
    ReleaseProject(project);
    int index = projectTabs_->currentIndex();
    // Keeps the index inside the shortened list: closing the last of three tabs turns 2 into 1,
    // and closing the only one gives -1, no tab.
    if (index >= workspace_.Projects().Count()) index = workspace_.Projects().Count() - 1;
    selection_.Clear();
    RefreshProjectTabs(index);
    if (workspace_.Projects().Empty()) valuePalette_->hide();
  }
  resultModel_->setStringList({});
  AllSavedCheck();
}

// Asks about every unsaved project before releasing any. Cancel or a failed save returns false
// with all projects still open, though those answered with Yes before it are saved by then.
bool TMainForm::CloseAll() {
  propertyGrid_->CheckValues();
  for (TProject& project : workspace_.Projects()) {
    if (project.tpSaved) continue;
    const int32_t answer =
        LocMessageDlg(FormatMessage(msg::ProjectCloseConfirm, ProjectCaption(project)),
                      mtConfirmation, kButtonsYesNoCancel);
    // Nothing is released yet, so a later Cancel still keeps this project.
    if (answer == mrNo) continue;
    if (answer != mrYes || !SaveProject(&project)) return false;
  }
  allSaved_ = true;
  // The selection and the views let go of their records before ReleaseAll takes the projects away.
  selection_.Clear();
  propertyGrid_->Clear();
  treeModel_->SetProject(nullptr);
  stringModel_->SetPtrTable(nullptr);
  workspace_.ReleaseAll();
  valuePalette_->hide();
  RefreshProjectTabs(-1);
  resultModel_->setStringList({});
  return true;
}

void TMainForm::SetSaved(TProject* project, bool saved) {
  if (!project) return;
  if (saved)
    workspace_.MarkSaved(*project);
  else
    workspace_.ChangedOutsideHistory(*project);
}

void TMainForm::ShowSavedMark(TProject& project) {
  AllSavedCheck();
  // Every keystroke lands here; only a change of the mark touches the views.
  const bool saved = project.tpSaved;
  // The mark must be built as in RefreshProjectTabs, or the comparison below would see a change
  // each time.
  const QString caption =
      (saved ? QString() : QStringLiteral("[*]")) + ToQString(project.tpFileName);
  // A project can be in the list before its tab exists, as while several files are being opened.
  const int index = IndexOfProject(&project);
  if (index < 0 || index >= projectTabs_->count() || projectTabs_->tabText(index) == caption)
    return;
  projectTabs_->setTabText(index, caption);
  if (treeModel_->Project() == &project) treeModel_->ProjectCaptionChanged();
}

// With no project open the result is true.
void TMainForm::AllSavedCheck() {
  allSaved_ = true;
  for (const TProject& project : workspace_.Projects())
    if (!project.tpSaved) allSaved_ = false;
}

void TMainForm::AddRecent(const QString& fileName) {
  if (recentFiles_.Add(FromQString(fileName))) UpdateRecentFileItems();
}

QStringList TMainForm::RecentFiles() const {
  QStringList files;
  for (const std::u16string& file : recentFiles_.Items()) files << ToQString(file);
  return files;
}

// The menu entries are a fixed set that is reused: those beyond the list are hidden, not deleted.
void TMainForm::UpdateRecentFileItems() {
  const auto& items = recentFiles_.Items();
  for (size_t i = 0; i < recentItems_.size(); ++i) {
    QAction* item = recentItems_[i];
    if (i >= items.size()) {
      item->setVisible(false);
      continue;
    }
    const QString path = ToQString(items[i]);
    // Numbers start at 1 and the ampersand makes the digit a menu shortcut. The path is filled in
    // last, so a "%1" inside it stays as it is.
    item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    item->setData(path);
    item->setVisible(true);
  }
  recentSeparator_->setVisible(!items.empty());
}

void TMainForm::RefreshProjectTabs(int projectIndex) {
  {
    // Removing and adding tabs would signal a change of the current tab for half-built states; the
    // block ends before the tree is refreshed.
    const QSignalBlocker blocker(projectTabs_);
    while (projectTabs_->count() > 0) projectTabs_->removeTab(0);
    for (const TProject& project : workspace_.Projects())
      projectTabs_->addTab((project.tpSaved ? QString() : QStringLiteral("[*]")) +
                           ToQString(project.tpFileName));
    // An index past the end selects no tab, as may happen after a project was removed.
    projectTabs_->setCurrentIndex(projectIndex < workspace_.Projects().Count() ? projectIndex : -1);
  }
  // Called directly because the blocked signals could not announce the new current tab.
  RefreshTree(projectTabs_->currentIndex());
}

}  // namespace trelvan::ui
