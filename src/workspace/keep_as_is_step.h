#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/pointer_table.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// The "keep as is" mark set on or taken off some strings. Each string keeps its own mark
/// from before, so Undo gives back a mixed selection exactly as it was.
class TKeepAsIsStep final : public TEditCommand {
 public:
  /// The step that marks every one of `strings`, or unmarks them all when each is marked
  /// already; nil without strings.
  static std::unique_ptr<TKeepAsIsStep> Toggle(std::u16string caption,
                                               std::vector<TString*> strings);

  void Do() override;
  void Undo() override;
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override;
  /// The mark the step gives.
  bool Marks() const { return mark_; }

 private:
  TKeepAsIsStep(std::u16string caption, std::vector<TString*> strings, bool mark);

  std::u16string caption_;
  std::vector<TString*> strings_;
  std::vector<bool> before_;
  bool mark_;
};

}  // namespace trelvan
