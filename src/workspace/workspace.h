#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/project.h"
#include "workspace/edit_history.h"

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

  /// Frees the project and its history.
  void Release(TProject* project);
  /// Frees every project and history.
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

 private:
  TEditHistory& History(TProject& project);
  void Changed(TProject& project);

  TProjects projects_;
  std::unordered_map<const TProject*, TEditHistory> histories_;
  THistoryChanged historyChanged_;
};

}  // namespace trelvan
