#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/project.h"
#include "workspace/edit_history.h"
#include "workspace/selection.h"

namespace trelvan {

/// The open projects and an undo history for each. Every edit of a project's data goes through
/// here, as a step of its history or, where no step can take it back yet, as an edit that
/// forgets the history.
class TWorkspace final {
 public:
  /// Called after anything changed a project's history: a step done, undone, redone, merged,
  /// forgotten, or the project saved. tpSaved already follows the history.
  using THistoryChanged = std::function<void(TProject& project)>;

  TProjects& Projects() { return projects_; }
  const TProjects& Projects() const { return projects_; }
  void SetHistoryChanged(THistoryChanged listener) { historyChanged_ = std::move(listener); }
  /// What the translator has selected in the open projects.
  TSelection& Selection() { return selection_; }
  const TSelection& Selection() const { return selection_; }

  /// Frees the project and its history; the selection lets go of it first.
  void Release(TProject* project);
  /// Frees every project and history, and selects nothing.
  void ReleaseAll();

  /// Runs `edit`, which may change any string's texts and any pointer's variable bytes, and
  /// records what changed as one step named `caption`. An edit that also added, removed or
  /// moved strings or pointers cannot be taken back: the history is forgotten instead. Answers
  /// whether anything changed.
  bool EditStrings(TProject& project, std::u16string caption, const std::function<void()>& edit);
  /// Runs `edit`, which may replace the list's near-pointer variables and change any pointer's
  /// variable bytes, and records what changed as one step.
  bool EditVariables(TProject& project, TPointerTable& list, std::u16string caption,
                     const std::function<void()>& edit);
  /// A keystroke in a translation: `text` replaces the string's translation, and when
  /// `encodedSize` is given the list's "String Size" variables follow it. `atMs` is a steady
  /// clock reading; keystrokes of one string without a pause merge into one step.
  void TypeTranslation(TProject& project, std::u16string caption, const TPointerTable& list,
                       TPointer& pointer, TString& string, std::u16string text,
                       std::optional<int32_t> encodedSize, int64_t atMs);
  /// Applies `step` and records it as one step of its own.
  void Perform(TProject& project, std::unique_ptr<TEditCommand> step);
  /// Records `step`, whose edit is already applied, as one step of its own.
  void Record(TProject& project, std::unique_ptr<TEditCommand> step);
  /// An edit that no step takes back yet: the project is modified and its history forgotten.
  void ChangedOutsideHistory(TProject& project);

  bool Undo(TProject& project);
  bool Redo(TProject& project);
  /// The step Undo / Redo would take; nil when there is none.
  const TEditCommand* NextUndo(const TProject& project) const;
  const TEditCommand* NextRedo(const TProject& project) const;
  bool CanUndo(const TProject& project) const;
  bool CanRedo(const TProject& project) const;
  /// "Undo <step>" / "Redo <step>", or the bare command name when there is no step.
  std::u16string UndoText(const TProject& project) const;
  std::u16string RedoText(const TProject& project) const;
  /// Ends the typing step, so the next keystroke starts a step of its own.
  void CloseTyping(TProject& project);

  /// The project as it stands is what its file holds (after saving).
  void MarkSaved(TProject& project);
  /// The project was (re)loaded or made new: a fresh history, modified as tpSaved says.
  void Loaded(TProject& project);
  const TEditHistory* HistoryOf(const TProject& project) const;

  /// The strings of `project` that found no room in its last insertion, for this session; they
  /// replace the ones of the run before.
  void SetWithoutRoom(const TProject& project, const std::vector<const TString*>& strings);
  /// Whether `string` found no room in the last insertion and its translation is still the one
  /// that did not fit: an edit of the text clears the mark.
  bool WithoutRoom(const TProject& project, const TString& string) const;

 private:
  TEditHistory& History(TProject& project);
  /// A step that adds or removes records may free marked strings.
  void ForgetWithoutRoomIfRecordsChange(const TProject& project, const TEditCommand* step);
  void Changed(TProject& project);

  TProjects projects_;
  TSelection selection_;
  std::unordered_map<const TProject*, TEditHistory> histories_;
  /// Per project: each string without room and the translation that did not fit.
  std::unordered_map<const TProject*, std::unordered_map<const TString*, std::u16string>>
      withoutRoom_;
  THistoryChanged historyChanged_;
};

}  // namespace trelvan
