#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/project.h"
#include "support/record_list.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// A record of a list put in or taken out as one step. While it is out, the step holds it
/// instead of freeing it, so the steps before this one still find their strings in it when it
/// comes back; the references to it that the project held (`references`) are cleared while it is
/// out and set again when it is back.
template <typename T>
class TRecordPresenceStep final : public TEditCommand {
 public:
  enum class TDirection { Removes, Adds };

  TRecordPresenceStep(std::u16string caption, TRecordList<T>& list, T& record, TDirection direction,
                      std::vector<T**> references, size_t bytes)
      : caption_(std::move(caption)),
        list_(list),
        record_(&record),
        index_(list.IndexOf(&record)),
        direction_(direction),
        references_(std::move(references)),
        bytes_(bytes) {}

  void Do() override { direction_ == TDirection::Removes ? TakeOut() : PutBack(); }
  void Undo() override { direction_ == TDirection::Removes ? PutBack() : TakeOut(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override { return sizeof *this + bytes_; }
  bool ChangesRecords() const override { return true; }

 private:
  void TakeOut() {
    index_ = list_.IndexOf(record_);
    for (T** slot : references_) *slot = nullptr;
    held_ = list_.Extract(record_);
  }
  void PutBack() {
    list_.Insert(index_, std::move(held_));
    for (T** slot : references_) *slot = record_;
  }

  std::u16string caption_;
  TRecordList<T>& list_;
  T* record_;
  int32_t index_;
  TDirection direction_;
  std::vector<T**> references_;
  size_t bytes_;
  std::unique_ptr<T> held_;
};

/// A new order of a list's records (moved up or down, sorted) as one step.
template <typename T>
class TReorderStep final : public TEditCommand {
 public:
  TReorderStep(std::u16string caption, TRecordList<T>& list, std::vector<T*> before)
      : caption_(std::move(caption)),
        list_(list),
        before_(std::move(before)),
        after_(list.Records()) {}

  void Do() override { list_.Reorder(after_); }
  void Undo() override { list_.Reorder(before_); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override {
    return sizeof *this + (before_.capacity() + after_.capacity()) * sizeof(T*);
  }
  bool ChangesRecords() const override { return true; }
  bool Changed() const { return before_ != after_; }

 private:
  std::u16string caption_;
  TRecordList<T>& list_;
  std::vector<T*> before_;
  std::vector<T*> after_;
};

// Removal steps that know which references each kind of record has in a project. Each is made
// before the record is removed; performing it removes the record.
std::unique_ptr<TEditCommand> GroupRemoval(std::u16string caption, TProject& project,
                                           TGroup& group);
std::unique_ptr<TEditCommand> TableRemoval(std::u16string caption, TProject& project,
                                           TTable& table);
std::unique_ptr<TEditCommand> PtrTableRemoval(std::u16string caption, TGroup& group,
                                              TPointerTable& list);
std::unique_ptr<TEditCommand> PointerRemoval(std::u16string caption, TPointerTable& list,
                                             TPointer& pointer);
std::unique_ptr<TEditCommand> BlockRemoval(std::u16string caption, TBlocks& blocks, TBlock& block);

/// Bytes a record keeps alive with all it owns, roughly, for the history's memory bound.
size_t RecordBytes(const TPointer& pointer);
size_t RecordBytes(const TPointerTable& list);
size_t RecordBytes(const TGroup& group);
size_t RecordBytes(const TTable& table);
size_t RecordBytes(const TBlock& block);

}  // namespace trelvan
