#pragma once

#include <cstddef>
#include <string>

namespace trelvan {

/// One edit of a project's data that can be taken back. A command is created once the edit is
/// known; the history calls Do to apply it and Undo to take it back, always alternately.
class TEditCommand {
 public:
  virtual ~TEditCommand() = default;

  virtual void Do() = 0;
  virtual void Undo() = 0;
  /// What the step did, as the Undo and Redo items name it ("Restore Source Text of group
  /// Script").
  virtual std::u16string Caption() const = 0;
  /// Bytes the command keeps alive, for the history's memory bound.
  virtual size_t MemorySize() const = 0;
  /// Whether the step adds, removes or moves records, so the views must be built again.
  virtual bool ChangesRecords() const { return false; }
  /// Takes the already applied `next` into this step when both are one edit to the user (typing
  /// in one string without a pause); true when it did.
  virtual bool MergeWith(const TEditCommand& next) {
    (void)next;
    return false;
  }
};

}  // namespace trelvan
