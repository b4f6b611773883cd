/*
 * Steps sit in one row, which done_ splits into applied steps below it and undone steps from there
 * on. Perform applies a command and passes it to Record, which drops the undone steps, tries a
 * merge and otherwise appends. Undo and Redo call one step and move done_ across it, while
 * savedAt_ is the done_ value that matches the file.
 */
#include "workspace/edit_history.h"

#include <utility>

namespace trelvan {

void TEditHistory::Perform(std::unique_ptr<TEditCommand> command) {
  if (!command) return;
  command->Do();
  Record(std::move(command));
}

void TEditHistory::Record(std::unique_ptr<TEditCommand> command) {
  if (!command) return;
  DropRedoSteps();
  // Merging into the saved step would hide the saved state from Undo.
  const bool topIsSaved = savedAt_ && *savedAt_ == done_;
  if (mergeOpen_ && done_ > 0 && !topIsSaved) {
    TEditCommand& top = *steps_[done_ - 1];
    // Merging may change the size of the top step, so its old size is taken first and replaced in
    // the total.
    const size_t before = top.MemorySize();
    if (top.MergeWith(*command)) {
      memoryUse_ = memoryUse_ - before + top.MemorySize();
      DropOldestBeyondLimit();
      return;
    }
  }
  Append(std::move(command));
}

void TEditHistory::Append(std::unique_ptr<TEditCommand> command) {
  memoryUse_ += command->MemorySize();
  steps_.push_back(std::move(command));
  done_ = steps_.size();
  mergeOpen_ = true;
  DropOldestBeyondLimit();
}

bool TEditHistory::Undo() {
  if (!CanUndo()) return false;
  steps_[--done_]->Undo();
  mergeOpen_ = false;
  return true;
}

bool TEditHistory::Redo() {
  if (!CanRedo()) return false;
  steps_[done_++]->Do();
  mergeOpen_ = false;
  return true;
}

void TEditHistory::Forget() {
  const bool modified = IsModified();
  steps_.clear();
  done_ = 0;
  memoryUse_ = 0;
  mergeOpen_ = false;
  savedAt_ = modified ? std::nullopt : std::optional<size_t>(0);
}

void TEditHistory::DropRedoSteps() {
  // A save among the undone steps can no longer be reached, so the data counts as modified until
  // the next save.
  if (savedAt_ && *savedAt_ > done_) savedAt_.reset();
  while (steps_.size() > done_) {
    memoryUse_ -= steps_.back()->MemorySize();
    steps_.pop_back();
  }
}

void TEditHistory::DropOldestBeyondLimit() {
  // The newest step always stays, however large: it is what the user expects Undo to take back.
  while (memoryUse_ > memoryLimit_ && steps_.size() > 1 && done_ > 1) {
    memoryUse_ -= steps_.front()->MemorySize();
    steps_.pop_front();
    --done_;
    // Positions shift down with the dropped step: savedAt_ 3 becomes 2, while 0 becomes empty
    // because Undo can no longer go back that far.
    if (savedAt_) savedAt_ = *savedAt_ == 0 ? std::nullopt : std::optional<size_t>(*savedAt_ - 1);
  }
}

}  // namespace trelvan
