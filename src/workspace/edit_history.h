#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

#include "workspace/edit_command.h"

namespace trelvan {

/// The undo history of one project: the steps done, the steps undone that can be redone, and
/// the place of the last save. Bounded by the memory its steps keep; the oldest go first.
class TEditHistory final {
 public:
  static constexpr size_t kDefaultMemoryLimit = size_t{64} << 20;

  explicit TEditHistory(size_t memoryLimit = kDefaultMemoryLimit) : memoryLimit_(memoryLimit) {}

  /// Applies the command and records it as the newest step; the undone steps are dropped.
  void Perform(std::unique_ptr<TEditCommand> command);
  /// Records a command whose edit is already applied.
  void Record(std::unique_ptr<TEditCommand> command);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  /// The step Undo / Redo would take; nil when there is none.
  const TEditCommand* NextUndo() const { return CanUndo() ? steps_[done_ - 1].get() : nullptr; }
  const TEditCommand* NextRedo() const { return CanRedo() ? steps_[done_].get() : nullptr; }
  bool Undo();
  bool Redo();

  /// Whether the data differs from what was last saved (or loaded).
  bool IsModified() const { return !savedAt_ || *savedAt_ != done_; }
  /// The data as it stands is what the file holds.
  void MarkSaved() { savedAt_ = done_; }
  /// The data no longer matches the file, whatever the steps say.
  void MarkModified() { savedAt_.reset(); }
  /// Forgets every step; whether the data is modified stays as it was.
  void Forget();
  /// Ends the step that typing would merge into, so the next edit starts a step of its own.
  void CloseMerging() { mergeOpen_ = false; }

  size_t StepCount() const { return steps_.size(); }
  size_t MemoryUse() const { return memoryUse_; }

 private:
  void Append(std::unique_ptr<TEditCommand> command);
  void DropRedoSteps();
  void DropOldestBeyondLimit();

  std::deque<std::unique_ptr<TEditCommand>> steps_;
  size_t done_ = 0;  ///< steps_[0, done_) are applied
  std::optional<size_t> savedAt_ = size_t{0};
  size_t memoryUse_ = 0;
  size_t memoryLimit_;
  bool mergeOpen_ = false;
};

}  // namespace trelvan
