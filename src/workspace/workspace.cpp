/*
 * Runs edits on open projects and turns them into undo steps. An edit is compared with a snapshot
 * taken before it, or comes as a ready step; the step goes into the project's history, and Changed
 * then brings tpSaved in line and calls the listener. Histories and no-room marks are kept in maps
 * keyed by the project's address, so both must be dropped when a project goes away or is loaded
 * again.
 */
#include "workspace/workspace.h"

#include <utility>

#include "loc/message_table.h"
#include "model/project_lifecycle.h"
#include "workspace/basic_steps.h"
#include "workspace/string_edits.h"
#include "workspace/translation_edit.h"

namespace trelvan {

void TWorkspace::Release(TProject* project) {
  // The project is freed last: the selection and the recorded steps may still refer to its
  // strings, and a later project could get the same address and inherit stale entries.
  selection_.Forget(project);
  histories_.erase(project);
  withoutRoom_.erase(project);
  ReleaseProject(projects_, project);
}

void TWorkspace::ReleaseAll() {
  selection_.Clear();
  histories_.clear();
  withoutRoom_.clear();
  projects_ = TProjects();
}

TEditHistory& TWorkspace::History(TProject& project) {
  return histories_[&project];
}

const TEditHistory* TWorkspace::HistoryOf(const TProject& project) const {
  const auto found = histories_.find(&project);
  return found == histories_.end() ? nullptr : &found->second;
}

void TWorkspace::Changed(TProject& project) {
  // HistoryOf does not create an entry, so a project without a history keeps the tpSaved it has.
  const TEditHistory* history = HistoryOf(project);
  // A project without a history has had no edit since it was made or loaded.
  if (history) project.tpSaved = !history->IsModified();
  if (historyChanged_) historyChanged_(project);
}

bool TWorkspace::EditStrings(TProject& project, std::u16string caption,
                             const std::function<void()>& edit) {
  // Taken before the edit runs, as it is the only copy of the old texts and bytes to compare with.
  TStringsSnapshot snapshot(project);
  edit();
  // With other records than before, steps already recorded could refer to strings or pointers that
  // are gone, so the whole history goes.
  if (!snapshot.SameRecords(project)) {
    ChangedOutsideHistory(project);
    return true;
  }
  std::unique_ptr<TStringsEdit> step = snapshot.TakeChanges(std::move(caption));
  if (!step) return false;
  Record(project, std::move(step));
  return true;
}

bool TWorkspace::EditVariables(TProject& project, TPointerTable& list, std::u16string caption,
                               const std::function<void()>& edit) {
  TVariablesStep::TCopy variables = TVariablesStep::CopyOf(list.ptVariables);
  TStringsSnapshot snapshot(project);
  edit();
  if (!snapshot.SameRecords(project)) {
    ChangedOutsideHistory(project);
    return true;
  }
  // Up to two parts become one undo step. Both parts copy the caption; it is moved only into the
  // group, after its last other use.
  std::vector<std::unique_ptr<TEditCommand>> steps;
  if (!TVariablesStep::Same(list.ptVariables, variables))
    steps.push_back(
        std::make_unique<TVariablesStep>(caption, list.ptVariables, std::move(variables)));
  if (std::unique_ptr<TStringsEdit> bytes = snapshot.TakeChanges(caption))
    steps.push_back(std::move(bytes));
  if (steps.empty()) return false;
  Record(project, std::make_unique<TStepGroup>(std::move(caption), std::move(steps)));
  return true;
}

void TWorkspace::TypeTranslation(TProject& project, std::u16string caption,
                                 const TPointerTable& list, TPointer& pointer, TString& string,
                                 std::u16string text, std::optional<int32_t> encodedSize,
                                 int64_t atMs) {
  if (string.stNew == text) return;
  std::u16string previous = std::exchange(string.stNew, std::move(text));
  // Copied before the size variables are rewritten, so the step holds the bytes that belong to the
  // previous text.
  std::string previousParams = pointer.pnParamData;
  if (encodedSize) UpdateStringSizeVariables(list, pointer, *encodedSize);
  // Goes to the history directly: Record would close merging around the step, and each keystroke
  // would become its own undo step.
  History(project).Record(std::make_unique<TTypingEdit>(
      std::move(caption), string, std::move(previous), pointer, std::move(previousParams), atMs));
  Changed(project);
}

void TWorkspace::Perform(TProject& project, std::unique_ptr<TEditCommand> step) {
  if (!step) return;
  step->Do();
  Record(project, std::move(step));
}

void TWorkspace::Record(TProject& project, std::unique_ptr<TEditCommand> step) {
  if (!step) return;
  // Looks at the step while it is still owned here; after the move below the pointer is null.
  ForgetWithoutRoomIfRecordsChange(project, step.get());
  TEditHistory& history = History(project);
  // Closed before, so the step does not join the typing ahead of it, and again after, so later
  // typing does not join the step.
  history.CloseMerging();
  history.Record(std::move(step));
  history.CloseMerging();
  Changed(project);
}

void TWorkspace::ChangedOutsideHistory(TProject& project) {
  TEditHistory& history = History(project);
  history.Forget();
  // Must come before Changed, which copies the modified state into tpSaved.
  history.MarkModified();
  // Strings may have been freed, and new ones may take their places.
  withoutRoom_.erase(&project);
  Changed(project);
}

void TWorkspace::SetWithoutRoom(const TProject& project,
                                const std::vector<const TString*>& strings) {
  // An empty list still replaces the earlier marks, so no string of the project counts as without
  // room.
  auto& marks = withoutRoom_[&project];
  marks.clear();
  for (const TString* string : strings) marks.insert_or_assign(string, string->stNew);
}

bool TWorkspace::WithoutRoom(const TProject& project, const TString& string) const {
  const auto marks = withoutRoom_.find(&project);
  if (marks == withoutRoom_.end()) return false;
  const auto found = marks->second.find(&string);
  // The stored text is compared instead of being cleared on edits, so going back to the text that
  // did not fit, by typing or by undo, brings the mark back.
  return found != marks->second.end() && found->second == string.stNew;
}

void TWorkspace::ForgetWithoutRoomIfRecordsChange(const TProject& project,
                                                  const TEditCommand* step) {
  if (step && step->ChangesRecords()) withoutRoom_.erase(&project);
}

bool TWorkspace::Undo(TProject& project) {
  // Asked before the undo: the step may free marked strings, and afterwards NextUndo would name a
  // different step.
  ForgetWithoutRoomIfRecordsChange(project, NextUndo(project));
  if (!History(project).Undo()) return false;
  Changed(project);
  return true;
}

bool TWorkspace::Redo(TProject& project) {
  ForgetWithoutRoomIfRecordsChange(project, NextRedo(project));
  if (!History(project).Redo()) return false;
  Changed(project);
  return true;
}

const TEditCommand* TWorkspace::NextUndo(const TProject& project) const {
  const TEditHistory* history = HistoryOf(project);
  return history ? history->NextUndo() : nullptr;
}

const TEditCommand* TWorkspace::NextRedo(const TProject& project) const {
  const TEditHistory* history = HistoryOf(project);
  return history ? history->NextRedo() : nullptr;
}

bool TWorkspace::CanUndo(const TProject& project) const {
  const TEditHistory* history = HistoryOf(project);
  return history && history->CanUndo();
}

bool TWorkspace::CanRedo(const TProject& project) const {
  const TEditHistory* history = HistoryOf(project);
  return history && history->CanRedo();
}

std::u16string TWorkspace::UndoText(const TProject& project) const {
  const TEditHistory* history = HistoryOf(project);
  if (!history || !history->CanUndo()) return LanguageText(u"MenuEditUndo", u"Undo");
  return FormatLanguageText(u"UndoStep", u"Undo %s", {history->NextUndo()->Caption()});
}

std::u16string TWorkspace::RedoText(const TProject& project) const {
  const TEditHistory* history = HistoryOf(project);
  if (!history || !history->CanRedo()) return LanguageText(u"MenuEditRedo", u"Redo");
  return FormatLanguageText(u"RedoStep", u"Redo %s", {history->NextRedo()->Caption()});
}

void TWorkspace::CloseTyping(TProject& project) {
  // Looks the entry up instead of calling History, which would create an empty one.
  const auto found = histories_.find(&project);
  if (found != histories_.end()) found->second.CloseMerging();
}

void TWorkspace::Loaded(TProject& project) {
  histories_.erase(&project);
  withoutRoom_.erase(&project);
  // A saved project gets no entry here; its history is made by the first edit.
  if (!project.tpSaved) History(project).MarkModified();
}

void TWorkspace::MarkSaved(TProject& project) {
  History(project).MarkSaved();
  Changed(project);
}

}  // namespace trelvan
