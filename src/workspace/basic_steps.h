#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/pointer_table.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// One value of a record changed, as a step made after the change from the value before it.
template <typename T>
class TValueSwapStep final : public TEditCommand {
 public:
  /// `changesRecords`: the value decides what the views show of other records (a table link,
  /// the code page), so they are built again after Undo and Redo. `after` runs after each swap.
  TValueSwapStep(std::u16string caption, T& target, T before, bool changesRecords = false,
                 std::function<void()> after = {})
      : caption_(std::move(caption)),
        target_(target),
        other_(std::move(before)),
        changesRecords_(changesRecords),
        after_(std::move(after)) {}

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override { return sizeof *this + caption_.capacity() * 2; }
  bool ChangesRecords() const override { return changesRecords_; }

 private:
  std::u16string caption_;
  void Swap() {
    std::swap(target_, other_);
    if (after_) after_();
  }

  T& target_;
  T other_;
  bool changesRecords_;
  std::function<void()> after_;
};

/// Steps done as one: in order, and undone in the reverse order.
class TStepGroup final : public TEditCommand {
 public:
  TStepGroup(std::u16string caption, std::vector<std::unique_ptr<TEditCommand>> steps)
      : caption_(std::move(caption)), steps_(std::move(steps)) {}

  void Do() override {
    for (auto& step : steps_) step->Do();
  }
  void Undo() override {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) (*step)->Undo();
  }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override;
  bool ChangesRecords() const override;

 private:
  std::u16string caption_;
  std::vector<std::unique_ptr<TEditCommand>> steps_;
};

/// A list's near-pointer variables replaced, as a step made from a copy of them before.
class TVariablesStep final : public TEditCommand {
 public:
  struct TCopy {
    std::vector<TVariable> items;
    int32_t beforeBytes = 0;
    int32_t afterUsed = 0;
    int32_t beforeUsed = 0;
  };
  static TCopy CopyOf(const TVariables& variables);
  /// Whether the variables are still what `copy` holds.
  static bool Same(const TVariables& variables, const TCopy& copy);

  TVariablesStep(std::u16string caption, TVariables& variables, TCopy before)
      : caption_(std::move(caption)), variables_(variables), other_(std::move(before)) {}

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override;

 private:
  void Swap();

  std::u16string caption_;
  TVariables& variables_;
  TCopy other_;
};

}  // namespace trelvan
