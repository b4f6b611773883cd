#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/pointer_table.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// The fields of a pointer that list commands rework (positions, tables, references).
struct TPointerFields {
  int32_t pnPos = 0;
  int32_t pnPtr = 0;
  TTable* pnTable1 = nullptr;
  TTable* pnTable2 = nullptr;
  int32_t pnReference = 0;
  bool pnFixed = false;
  int32_t pnInsertPos = 0;
  int32_t pnInsertRef = 0;
  bool operator==(const TPointerFields&) const = default;
};

/// The pointer fields of a list before a command reworks them; afterwards, the step that takes
/// the command back, holding the pointers that changed alone. The command must keep the list's
/// pointers (it may change their fields only).
class TPointerFieldsSnapshot final {
 public:
  explicit TPointerFieldsSnapshot(const TPointerTable& list);
  /// Nil when no field changed.
  std::unique_ptr<TEditCommand> TakeChanges(std::u16string caption);

 private:
  std::vector<std::pair<TPointer*, TPointerFields>> pointers_;
};

/// The list's separate insertion fields put in or taken out (Toggle Insert Fields), as one step
/// made after the toggle from the fields as they were before it.
class TDestParamsStep final : public TEditCommand {
 public:
  TDestParamsStep(std::u16string caption, TPointerTable& list, std::unique_ptr<TDestParams> before)
      : caption_(std::move(caption)), list_(list), other_(std::move(before)) {}

  void Do() override { list_.ptDest.swap(other_); }
  void Undo() override { list_.ptDest.swap(other_); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override { return sizeof *this + sizeof(TDestParams); }

 private:
  std::u16string caption_;
  TPointerTable& list_;
  std::unique_ptr<TDestParams> other_;
};

}  // namespace trelvan
