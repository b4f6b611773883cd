/*
 * These factories build the undo steps for records leaving, joining or changing places in a
 * project's lists. Where other records may refer to the one removed, the addresses of those
 * pointers are gathered first, so the step can null them when the record goes out and set them
 * when it returns. Removals are made before the edit and applied by their first Do. Steps for
 * appended, taken and reordered records are made after the edit, so their first call is Undo.
 * RecordBytes prices removed and appended records when their step is made.
 */
#include "workspace/record_steps.h"

#include "tables/table_items.h"

namespace trelvan {
namespace {

template <typename T>
std::unique_ptr<TEditCommand> Removal(std::u16string caption, TRecordList<T>& list, T& record,
                                      std::vector<T**> references) {
  using TStep = TRecordPresenceStep<T>;
  return std::make_unique<TStep>(std::move(caption), list, record, TStep::TDirection::Removes,
                                 std::move(references), RecordBytes(record));
}

// Notes `slot` when it names `record`.
template <typename T>
void AddIfNaming(std::vector<T**>& references, T*& slot, const T* record) {
  // The address of the slot is kept, not its value, so the owner of the slot must stay at the same
  // address while the step lives.
  if (slot == record) references.push_back(&slot);
}

// A table entry keeps its codes and text; about 48 bytes more for the record itself.
constexpr size_t kTableEntryBytes = 64;

}  // namespace

// The search covers the lists of `group` itself too. Their slots stay valid while it is out, since
// the step holds the group instead of freeing it.
std::unique_ptr<TEditCommand> GroupRemoval(std::u16string caption, TProject& project,
                                           TGroup& group) {
  std::vector<TGroup**> references;
  for (TGroup& other : project.tpGroups)
    for (TPointerTable& list : other.grPtrTables)
      AddIfNaming(references, list.ptDictionary, &group);
  return Removal(std::move(caption), project.tpGroups, group, std::move(references));
}

// Five fields are searched: a group's dictionary table, a list's source and destination tables,
// and both tables of a pointer. A new field that points at a table must be added here, or it keeps
// its value while the table is out.
std::unique_ptr<TEditCommand> TableRemoval(std::u16string caption, TProject& project,
                                           TTable& table) {
  std::vector<TTable**> references;
  for (TGroup& group : project.tpGroups) {
    AddIfNaming(references, group.grDictTable, &table);
    for (TPointerTable& list : group.grPtrTables) {
      AddIfNaming(references, list.ptSrcTable, &table);
      AddIfNaming(references, list.ptDestTable, &table);
      for (TPointer& pointer : list.ptPointers) {
        AddIfNaming(references, pointer.pnTable1, &table);
        AddIfNaming(references, pointer.pnTable2, &table);
      }
    }
  }
  return Removal(std::move(caption), project.tpTables, table, std::move(references));
}

std::unique_ptr<TEditCommand> PtrTableRemoval(std::u16string caption, TGroup& group,
                                              TPointerTable& list) {
  std::vector<TPointerTable**> references;
  AddIfNaming(references, group.grActivePtrTable, &list);
  return Removal(std::move(caption), group.grPtrTables, list, std::move(references));
}

// The cursor is the one slot looked at; when it names another pointer, the step clears and
// restores nothing.
std::unique_ptr<TEditCommand> PointerRemoval(std::u16string caption, TPointerTable& list,
                                             TPointer& pointer) {
  std::vector<TPointer**> references;
  AddIfNaming(references, list.ptCursor, &pointer);
  return Removal(std::move(caption), list.ptPointers, pointer, std::move(references));
}

std::unique_ptr<TEditCommand> BlockRemoval(std::u16string caption, TBlocks& blocks, TBlock& block) {
  return Removal(std::move(caption), blocks, block, {});
}

namespace {

// Returns null for a negative `kept` or when the list has not grown. With `kept` 3 and five
// records, the loop adds up records 3 and 4, the ones Undo will take out.
template <typename T>
std::unique_ptr<TEditCommand> Appended(std::u16string caption, TRecordList<T>& list, int32_t kept,
                                       typename TAppendedRecordsStep<T>::TRelease release,
                                       std::function<void()> changed = {}) {
  if (kept < 0 || list.Count() <= kept) return nullptr;
  size_t bytes = 0;
  for (int32_t i = kept; i < list.Count(); ++i) bytes += RecordBytes(*list.ItemAt(i));
  return std::make_unique<TAppendedRecordsStep<T>>(std::move(caption), list, kept,
                                                   std::move(release), bytes, std::move(changed));
}

}  // namespace

std::unique_ptr<TEditCommand> AppendedTables(std::u16string caption, TProject& project,
                                             int32_t kept) {
  return Appended(std::move(caption), project.tpTables, kept, {});
}

std::unique_ptr<TEditCommand> AppendedGroups(std::u16string caption, TProject& project,
                                             int32_t kept) {
  return Appended(std::move(caption), project.tpGroups, kept, {});
}

std::unique_ptr<TEditCommand> AppendedRanges(std::u16string caption, TGroup& group, int32_t kept) {
  return Appended(std::move(caption), group.grBlocks, kept, {});
}

std::unique_ptr<TEditCommand> AppendedPtrTables(std::u16string caption, TGroup& group,
                                                int32_t kept) {
  // Runs just before a list is taken out, so the group does not keep an active list that has left
  // it. Redo does not select it again.
  return Appended(std::move(caption), group.grPtrTables, kept, [&group](TPointerTable& list) {
    if (group.grActivePtrTable == &list) group.grActivePtrTable = nullptr;
  });
}

std::unique_ptr<TEditCommand> AppendedPointers(std::u16string caption, TPointerTable& list,
                                               int32_t kept) {
  return Appended(std::move(caption), list.ptPointers, kept, [&list](TPointer& pointer) {
    if (list.ptCursor == &pointer) list.ptCursor = nullptr;
  });
}

namespace {

// Made after the ranges were taken, so it starts out holding the blocks. Undo moves them into
// their groups and Do fetches them back, found by address rather than by index.
class TTakenRangesStep final : public TEditCommand {
 public:
  TTakenRangesStep(std::u16string caption, std::vector<TTakenRange> ranges)
      : caption_(std::move(caption)), ranges_(std::move(ranges)) {
    // Undo empties each `block`, so the plain addresses are noted now for Do to use later.
    for (const TTakenRange& range : ranges_) records_.push_back(range.block.get());
  }

  void Do() override {
    for (size_t i = 0; i < ranges_.size(); ++i)
      ranges_[i].block = ranges_[i].group->grBlocks.Extract(records_[i]);
  }
  // With A B C D and B, C taken from places 1 and 2, inserting B at 1 gives A B D and then C at 2
  // gives A B C D. The reverse order would put C after D.
  void Undo() override {
    // In list order, each goes back to the place it had before the first was taken.
    for (TTakenRange& range : ranges_)
      range.group->grBlocks.Insert(range.index, std::move(range.block));
  }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override {
    return sizeof *this + ranges_.size() * (sizeof(TTakenRange) + sizeof(TBlock));
  }
  bool ChangesRecords() const override { return !ranges_.empty(); }

 private:
  std::u16string caption_;
  std::vector<TTakenRange> ranges_;
  std::vector<const TBlock*> records_;
};

}  // namespace

std::unique_ptr<TEditCommand> TakenRangesStep(std::u16string caption,
                                              std::vector<TTakenRange> ranges) {
  return std::make_unique<TTakenRangesStep>(std::move(caption), std::move(ranges));
}

std::unique_ptr<TEditCommand> AppendedTableEntries(std::u16string caption, TTable& table,
                                                   TTableItems& chain, int32_t kept) {
  return Appended(std::move(caption), chain, kept, {}, [&table] { UpdateTableStats(table); });
}

std::unique_ptr<TEditCommand> TableEntryRemoval(std::u16string caption, TTable& table,
                                                TTableItems& chain, TTableItem& entry) {
  using TStep = TRecordPresenceStep<TTableItem>;
  // Built directly because Removal has no parameter for the callback that recomputes the table
  // after each change.
  return std::make_unique<TStep>(std::move(caption), chain, entry, TStep::TDirection::Removes,
                                 std::vector<TTableItem**>{}, RecordBytes(entry),
                                 [&table] { UpdateTableStats(table); });
}

// `chain` must already be in its new order, since TReorderStep reads that order from the list when
// it is made.
std::unique_ptr<TEditCommand> TableEntriesReorder(std::u16string caption, TTable& table,
                                                  TTableItems& chain,
                                                  std::vector<TTableItem*> before) {
  return std::make_unique<TReorderStep<TTableItem>>(std::move(caption), chain, std::move(before),
                                                    [&table] { UpdateTableStats(table); });
}

size_t RecordBytes(const TTableItem& entry) {
  return sizeof entry + entry.tiCodes.capacity() + entry.tiString.capacity() * sizeof(char16_t);
}

size_t RecordBytes(const TPointer& pointer) {
  size_t bytes = sizeof pointer + pointer.pnParamData.capacity();
  for (const TString& string : pointer.pnStrings)
    bytes +=
        sizeof string + string.stOriginal.capacity() + string.stNew.capacity() * sizeof(char16_t);
  return bytes;
}

size_t RecordBytes(const TPointerTable& list) {
  size_t bytes = sizeof list;
  for (const TPointer& pointer : list.ptPointers) bytes += RecordBytes(pointer);
  return bytes;
}

size_t RecordBytes(const TGroup& group) {
  size_t bytes = sizeof group + group.grBlocks.Count() * sizeof(TBlock);
  for (const TPointerTable& list : group.grPtrTables) bytes += RecordBytes(list);
  return bytes;
}

// Entries are counted rather than walked, at a flat size each: 200, 3 and 1 entries add 204 * 64 =
// 13056 bytes.
size_t RecordBytes(const TTable& table) {
  const auto entries =
      static_cast<size_t>(table.tbCharCount() + table.tbEndCount() + table.tbBreakCount());
  return sizeof table + entries * kTableEntryBytes;
}

size_t RecordBytes(const TBlock& block) {
  return sizeof block;
}

}  // namespace trelvan
