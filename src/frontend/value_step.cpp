/*
 * Turns a grid edit into an undo step. CheckValueAsStep copies the field's value, lets CheckValue
 * write the new one and, if something changed, records a step built around the copy. The edit has
 * thus already happened when the step is made, and the step starts out holding the old value.
 * Fields behind a pointer get a TValueSwapStep of the pointed-to type, fields reached through get
 * and set a TAccessStep.
 */
#include "frontend/value_step.h"

#include <memory>
#include <string>
#include <variant>

#include "loc/message_table.h"
#include "workspace/basic_steps.h"

namespace trelvan {
namespace {

// A value reached through code (checked setters, near-pointer bytes): swapped through them.
class TAccessStep final : public TEditCommand {
 public:
  // `before` is the value from before the edit, so the first swap undoes it. The copied accessors
  // are called on each swap, so whatever they refer to must live as long as the step.
  TAccessStep(std::u16string caption, TIntAccess access, int32_t before)
      : caption_(std::move(caption)), access_(std::move(access)), other_(before) {}

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override { return sizeof *this; }

 private:
  // One exchange serves both directions: with 7 in the field and 5 in other_, the first call
  // leaves 5 and 7, the next 7 and 5 again. If the setter throws, other_ keeps its value because
  // it is assigned last.
  void Swap() {
    const int32_t now = access_.get();
    access_.set(other_);
    other_ = now;
  }

  std::u16string caption_;
  TIntAccess access_;
  int32_t other_;
};

// What the row's field holds now, of the field's own type.
using TStoredValue = std::variant<std::monostate, int32_t, bool, std::u16string, TTable*, TGroup*>;

TStoredValue StoredValue(const TValueField& field) {
  return std::visit(
      [](const auto& target) -> TStoredValue {
        using TTarget = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<TTarget, std::monostate>)
          return std::monostate{};
        else if constexpr (std::is_same_v<TTarget, TIntAccess>)
          return target.get();
        else
          return *target;
      },
      field);
}

// `before` must come from StoredValue on this same field; with another alternative std::get
// throws.
std::unique_ptr<TEditCommand> StepOf(std::u16string caption, const TValue& row,
                                     TStoredValue before) {
  return std::visit(
      [&](const auto& target) -> std::unique_ptr<TEditCommand> {
        using TTarget = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<TTarget, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<TTarget, TIntAccess>) {
          return std::make_unique<TAccessStep>(std::move(caption), target,
                                               std::get<int32_t>(before));
        } else {
          using TStored = std::remove_pointer_t<TTarget>;
          return std::make_unique<TValueSwapStep<TStored>>(std::move(caption), *target,
                                                           std::get<TStored>(std::move(before)),
                                                           row.AffectsStrings);
        }
      },
      row.Field);
}

}  // namespace

TValueCheck CheckValueAsStep(TWorkspace& workspace, TProject& project, const TValue& row,
                             std::u16string_view text) {
  // Must be copied before CheckValue, which overwrites the field.
  TStoredValue before = StoredValue(row.Field);
  const TValueCheck result = CheckValue(row, text);
  if (!result.changed) return result;
  // Built after the check, so ValueText already gives the new value.
  const std::u16string caption =
      FormatLanguageText(u"StepOfValue", u"%s: %s", {row.Key, ValueText(row)});
  workspace.Record(project, StepOf(caption, row, std::move(before)));
  return result;
}

}  // namespace trelvan
