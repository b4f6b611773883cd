#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/project.h"
#include "model/taken_range.h"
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

  /// `after` runs after each Do and Undo (a table recomputes what its entries decide).
  TRecordPresenceStep(std::u16string caption, TRecordList<T>& list, T& record, TDirection direction,
                      std::vector<T**> references, size_t bytes, std::function<void()> after = {})
      : caption_(std::move(caption)),
        list_(list),
        record_(&record),
        index_(list.IndexOf(&record)),
        direction_(direction),
        references_(std::move(references)),
        bytes_(bytes),
        after_(std::move(after)) {}

  void Do() override {
    direction_ == TDirection::Removes ? TakeOut() : PutBack();
    if (after_) after_();
  }
  void Undo() override {
    direction_ == TDirection::Removes ? PutBack() : TakeOut();
    if (after_) after_();
  }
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
  std::function<void()> after_;
  std::unique_ptr<T> held_;
};

/// A new order of a list's records (moved up or down, sorted) as one step.
template <typename T>
class TReorderStep final : public TEditCommand {
 public:
  /// `changed` runs after each Do and Undo.
  TReorderStep(std::u16string caption, TRecordList<T>& list, std::vector<T*> before,
               std::function<void()> changed = {})
      : caption_(std::move(caption)),
        list_(list),
        before_(std::move(before)),
        after_(list.Records()),
        changed_(std::move(changed)) {}

  void Do() override {
    list_.Reorder(after_);
    if (changed_) changed_();
  }
  void Undo() override {
    list_.Reorder(before_);
    if (changed_) changed_();
  }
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
  std::function<void()> changed_;
};

/// Records an edit appended to a list, as one step: Undo takes them out and holds them, Redo
/// appends them again. `release` clears what the window pointed at in a record taken out.
template <typename T>
class TAppendedRecordsStep final : public TEditCommand {
 public:
  using TRelease = std::function<void(T&)>;

  /// `kept`: how many records the list had before the edit. `changed` runs after each Do and
  /// Undo.
  TAppendedRecordsStep(std::u16string caption, TRecordList<T>& list, int32_t kept, TRelease release,
                       size_t bytes, std::function<void()> changed = {})
      : caption_(std::move(caption)),
        list_(list),
        kept_(kept),
        release_(std::move(release)),
        bytes_(bytes),
        changed_(std::move(changed)) {}

  void Do() override {
    for (std::unique_ptr<T>& record : held_) list_.Add(std::move(record));
    held_.clear();
    if (changed_) changed_();
  }
  void Undo() override {
    while (list_.Count() > kept_) {
      T* last = list_.Last();
      if (release_) release_(*last);
      held_.insert(held_.begin(), list_.Extract(last));
    }
    if (changed_) changed_();
  }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override { return sizeof *this + bytes_; }
  bool ChangesRecords() const override { return true; }

 private:
  std::u16string caption_;
  TRecordList<T>& list_;
  int32_t kept_;
  TRelease release_;
  size_t bytes_;
  std::function<void()> changed_;
  std::vector<std::unique_ptr<T>> held_;
};

// Steps for records appended to the lists of a project (`kept` as above); nil when the list
// has no more records than it kept.
std::unique_ptr<TEditCommand> AppendedTables(std::u16string caption, TProject& project,
                                             int32_t kept);
std::unique_ptr<TEditCommand> AppendedGroups(std::u16string caption, TProject& project,
                                             int32_t kept);
std::unique_ptr<TEditCommand> AppendedRanges(std::u16string caption, TGroup& group, int32_t kept);
std::unique_ptr<TEditCommand> AppendedPtrTables(std::u16string caption, TGroup& group,
                                                int32_t kept);
std::unique_ptr<TEditCommand> AppendedPointers(std::u16string caption, TPointerTable& list,
                                               int32_t kept);
/// Entries appended to a chain of `table`; the table's lookup follows Undo and Redo.
std::unique_ptr<TEditCommand> AppendedTableEntries(std::u16string caption, TTable& table,
                                                   TTableItems& chain, int32_t kept);

/// The step for an edit that took `ranges` out (in list order): Undo puts them back, Redo takes
/// them out again. Without ranges it changes nothing and only marks the edit in the history.
std::unique_ptr<TEditCommand> TakenRangesStep(std::u16string caption,
                                              std::vector<TTakenRange> ranges);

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
std::unique_ptr<TEditCommand> TableEntryRemoval(std::u16string caption, TTable& table,
                                                TTableItems& chain, TTableItem& entry);
/// A chain of `table` put in a new order (`before` is the old one).
std::unique_ptr<TEditCommand> TableEntriesReorder(std::u16string caption, TTable& table,
                                                  TTableItems& chain,
                                                  std::vector<TTableItem*> before);

/// Bytes a record keeps alive with all it owns, roughly, for the history's memory bound.
size_t RecordBytes(const TPointer& pointer);
size_t RecordBytes(const TPointerTable& list);
size_t RecordBytes(const TGroup& group);
size_t RecordBytes(const TTable& table);
size_t RecordBytes(const TBlock& block);
size_t RecordBytes(const TTableItem& entry);

}  // namespace trelvan
