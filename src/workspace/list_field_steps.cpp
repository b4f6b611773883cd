/*
 * Undo for commands that rework pointer fields is built from a snapshot. The snapshot stores each
 * pointer's address with its fields, and TakeChanges later compares them with the live pointers
 * and puts the differing ones into a step. The edit is already applied by then, so the step
 * belongs in TEditHistory::Record, and its first call is Undo.
 */
#include "workspace/list_field_steps.h"

namespace trelvan {
namespace {

TPointerFields FieldsOf(const TPointer& pointer) {
  // Values go in by position, in the order TPointerFields declares them.
  return {pointer.pnPos,       pointer.pnPtr,   pointer.pnTable1,    pointer.pnTable2,
          pointer.pnReference, pointer.pnFixed, pointer.pnInsertPos, pointer.pnInsertRef};
}

void Apply(TPointer& pointer, const TPointerFields& fields) {
  pointer.pnPos = fields.pnPos;
  pointer.pnPtr = fields.pnPtr;
  pointer.pnTable1 = fields.pnTable1;
  pointer.pnTable2 = fields.pnTable2;
  pointer.pnReference = fields.pnReference;
  pointer.pnFixed = fields.pnFixed;
  pointer.pnInsertPos = fields.pnInsertPos;
  pointer.pnInsertRef = fields.pnInsertRef;
}

// Holds the other side of each pointer's fields; Do and Undo both swap it in.
class TPointerFieldsStep final : public TEditCommand {
 public:
  TPointerFieldsStep(std::u16string caption,
                     std::vector<std::pair<TPointer*, TPointerFields>> other)
      : caption_(std::move(caption)), other_(std::move(other)) {}

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override {
    return sizeof *this + other_.capacity() * sizeof(other_.front());
  }

 private:
  void Swap() {
    for (auto& [pointer, fields] : other_) {
      // The live fields are copied before Apply overwrites them, then stored for the next swap
      // back.
      const TPointerFields now = FieldsOf(*pointer);
      Apply(*pointer, fields);
      fields = now;
    }
  }

  std::u16string caption_;
  std::vector<std::pair<TPointer*, TPointerFields>> other_;
};

}  // namespace

TPointerFieldsSnapshot::TPointerFieldsSnapshot(const TPointerTable& list) {
  pointers_.reserve(static_cast<size_t>(list.ptPointers.Count()));
  for (TPointer& pointer : list.ptPointers) pointers_.emplace_back(&pointer, FieldsOf(pointer));
}

std::unique_ptr<TEditCommand> TPointerFieldsSnapshot::TakeChanges(std::u16string caption) {
  std::vector<std::pair<TPointer*, TPointerFields>> changed;
  for (const auto& [pointer, fields] : pointers_)
    if (!(FieldsOf(*pointer) == fields)) changed.emplace_back(pointer, fields);
  // The snapshot serves once: a second call finds it empty and returns null.
  pointers_.clear();
  if (changed.empty()) return nullptr;
  return std::make_unique<TPointerFieldsStep>(std::move(caption), std::move(changed));
}

}  // namespace trelvan
