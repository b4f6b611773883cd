/*
 * Makes undo steps for changes to string texts and pointer variable bytes. A step holds the other
 * version of what it changed and swaps it with the project's, so the same operation serves Do and
 * Undo. Bulk edits take a TStringsSnapshot first, edit, ask SameRecords and then TakeChanges;
 * typing makes a TTypingEdit for a keystroke, and later ones merge into it. The steps and the
 * snapshot keep raw pointers to records, so those records must stay alive and in place.
 */
#include "workspace/string_edits.h"

#include <utility>

namespace trelvan {
namespace {

size_t TextBytes(const TStringTexts& texts) {
  // Capacity is counted, not length, as it is what the buffers hold; the original is a byte string
  // and needs no factor.
  return sizeof texts + texts.original.capacity() + texts.translation.capacity() * sizeof(char16_t);
}

// Visits every pointer of the project in tree order.
template <typename Visit>
void ForEachPointer(const TProject& project, Visit visit) {
  for (TGroup& group : project.tpGroups)
    for (TPointerTable& list : group.grPtrTables)
      for (TPointer& pointer : list.ptPointers) visit(pointer);
}

// The records above pointers, in project order.
std::vector<const void*> OuterRecords(const TProject& project) {
  // Only addresses are gathered, so a later comparison finds added, removed or reordered records
  // without reading the old ones, which may be gone by then.
  std::vector<const void*> records;
  for (const TTable& table : project.tpTables) {
    records.push_back(&table);
    for (const TTableItems* chain : {&table.tbChars, &table.tbEnds, &table.tbBreaks})
      for (const TTableItem& entry : *chain) records.push_back(&entry);
  }
  for (const TGroup& group : project.tpGroups) {
    records.push_back(&group);
    for (const TBlock& block : group.grBlocks) records.push_back(&block);
    for (const TPointerTable& list : group.grPtrTables) records.push_back(&list);
  }
  return records;
}

}  // namespace

TStringsEdit::TStringsEdit(std::u16string caption, std::vector<TStringTexts> strings,
                           std::vector<TPointerParams> pointers)
    : caption_(std::move(caption)), strings_(std::move(strings)), pointers_(std::move(pointers)) {}

// Swapping is its own inverse, so calls must alternate between Do and Undo. The step is made after
// the edit and first holds the old texts; the first Undo leaves the new ones here for Do.
void TStringsEdit::Swap() {
  for (TStringTexts& texts : strings_) {
    texts.string->stOriginal.swap(texts.original);
    texts.string->stNew.swap(texts.translation);
  }
  for (TPointerParams& params : pointers_) params.pointer->pnParamData.swap(params.paramData);
}

size_t TStringsEdit::MemorySize() const {
  size_t bytes = sizeof *this + caption_.capacity() * sizeof(char16_t);
  for (const TStringTexts& texts : strings_) bytes += TextBytes(texts);
  for (const TPointerParams& params : pointers_)
    bytes += sizeof params + params.paramData.capacity();
  return bytes;
}

TTypingEdit::TTypingEdit(std::u16string caption, TString& string, std::u16string previous,
                         TPointer& pointer, std::string previousParams, int64_t atMs)
    : caption_(std::move(caption)),
      string_(&string),
      other_(std::move(previous)),
      pointer_(&pointer),
      otherParams_(std::move(previousParams)),
      lastAtMs_(atMs) {}

void TTypingEdit::Swap() {
  string_->stNew.swap(other_);
  pointer_->pnParamData.swap(otherParams_);
}

size_t TTypingEdit::MemorySize() const {
  return sizeof *this + (caption_.capacity() + other_.capacity()) * sizeof(char16_t) +
         otherParams_.capacity();
}

bool TTypingEdit::MergeWith(const TEditCommand& next) {
  const auto* typing = dynamic_cast<const TTypingEdit*>(&next);
  if (!typing || typing->string_ != string_) return false;
  // Each merge moves lastAtMs_ on, so the pause is measured from the latest keystroke, not the
  // first: keys at 0, 1400 and 2800 ms become one step, while one at 4301 ms starts another. A
  // clock that ran backwards also starts a new step.
  if (typing->lastAtMs_ - lastAtMs_ > kTypingPauseMs || typing->lastAtMs_ < lastAtMs_) return false;
  // This step keeps the text from before the first keystroke; the string holds the newest.
  lastAtMs_ = typing->lastAtMs_;
  return true;
}

// Strings and pointers are stored in the order ForEachPointer visits them; SameRecords relies on
// walking the project in that same order.
TStringsSnapshot::TStringsSnapshot(const TProject& project) : records_(OuterRecords(project)) {
  ForEachPointer(project, [this](TPointer& pointer) {
    pointers_.push_back({&pointer, pointer.pnParamData});
    for (TString& string : pointer.pnStrings)
      strings_.push_back({&string, string.stOriginal, string.stNew});
  });
}

bool TStringsSnapshot::SameRecords(const TProject& project) const {
  // The outer records go first; the walk below then compares addresses alone and never follows a
  // stored pointer, so it may run after records were freed.
  if (OuterRecords(project) != records_) return false;
  size_t pointerIndex = 0;
  size_t stringIndex = 0;
  bool same = true;
  ForEachPointer(project, [&](TPointer& pointer) {
    // A return leaves only this visit, not the walk, so the flag makes the remaining visits do
    // nothing.
    if (!same) return;
    if (pointerIndex >= pointers_.size() || pointers_[pointerIndex++].pointer != &pointer) {
      same = false;
      return;
    }
    for (TString& string : pointer.pnStrings) {
      if (stringIndex >= strings_.size() || strings_[stringIndex++].string != &string) {
        same = false;
        return;
      }
    }
  });
  // The walk finds extra or replaced records; the counts find those missing at the end. With 5
  // strings stored and 4 visited, stringIndex stops at 4 and the result is false.
  return same && pointerIndex == pointers_.size() && stringIndex == strings_.size();
}

// Reads through the stored pointers, hence the need for SameRecords beforehand. The old texts are
// moved into the step and the rest dropped, so a snapshot yields its changes only once.
std::unique_ptr<TStringsEdit> TStringsSnapshot::TakeChanges(std::u16string caption) {
  std::vector<TStringTexts> strings;
  for (TStringTexts& texts : strings_) {
    const TString& now = *texts.string;
    if (now.stOriginal == texts.original && now.stNew == texts.translation) continue;
    strings.push_back(std::move(texts));
  }
  std::vector<TPointerParams> pointers;
  for (TPointerParams& params : pointers_)
    if (params.pointer->pnParamData != params.paramData) pointers.push_back(std::move(params));
  strings_.clear();
  pointers_.clear();
  if (strings.empty() && pointers.empty()) return nullptr;
  return std::make_unique<TStringsEdit>(std::move(caption), std::move(strings),
                                        std::move(pointers));
}

}  // namespace trelvan
