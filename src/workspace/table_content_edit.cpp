/*
 * Lets an edit rewrite a table's entries on copies while the original entry records are kept
 * aside. TTableContentEdit swaps the copies in when it is made, the caller then edits the table,
 * and Finish either hands the originals to an undo step or puts them back. Destroying it without
 * Finish also puts them back. The table is held by reference throughout, so it must outlive both
 * the edit and the step.
 */
#include "workspace/table_content_edit.h"

#include <utility>

#include "tables/table_items.h"

namespace trelvan {
namespace {

void SwapChains(TTable& a, TTable& b) {
  std::swap(a.tbChars, b.tbChars);
  std::swap(a.tbEnds, b.tbEnds);
  std::swap(a.tbBreaks, b.tbBreaks);
  // The statistics belong to the chains, so both tables need them brought up to date after the
  // exchange.
  UpdateTableStats(a);
  UpdateTableStats(b);
}

TTableItems CopyOf(const TTableItems& chain) {
  TTableItems copy;
  for (const TTableItem& item : chain) copy.Add(std::make_unique<TTableItem>(item));
  return copy;
}

bool SameEntries(const TTableItems& a, const TTableItems& b) {
  // Comparing the counts first keeps the index valid in both chains. Entries are compared by
  // content and position, since copies never share an address with their originals.
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TTableItem& x = *a.ItemAt(i);
    const TTableItem& y = *b.ItemAt(i);
    if (x.tiCodes != y.tiCodes || x.tiString != y.tiString || x.tiState != y.tiState) return false;
  }
  return true;
}

bool SameEntries(const TTable& a, const TTable& b) {
  return SameEntries(a.tbChars, b.tbChars) && SameEntries(a.tbEnds, b.tbEnds) &&
         SameEntries(a.tbBreaks, b.tbBreaks);
}

/// Swaps the table's chains with the ones it holds; Do and Undo are the same swap.
class TTableChainsStep final : public TEditCommand {
 public:
  TTableChainsStep(std::u16string caption, TTable& table, std::unique_ptr<TTable> other)
      : caption_(std::move(caption)), table_(table), other_(std::move(other)) {}

  void Do() override { SwapChains(table_, *other_); }
  void Undo() override { SwapChains(table_, *other_); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override {
    // Counts only the chains held aside here; those in the table belong to the project. The sum
    // changes with each swap when the two sides differ in size.
    size_t size = sizeof(*this) + caption_.size() * sizeof(char16_t);
    for (const TTableItems* chain : {&other_->tbChars, &other_->tbEnds, &other_->tbBreaks})
      for (const TTableItem& item : *chain)
        size += sizeof(item) + item.tiCodes.size() + item.tiString.size() * sizeof(char16_t);
    return size;
  }
  // A swap puts other entry objects into the table, so addresses of its entries taken before no
  // longer lead to what it contains.
  bool ChangesRecords() const override { return true; }

 private:
  std::u16string caption_;
  TTable& table_;
  std::unique_ptr<TTable> other_;
};

}  // namespace

TTableContentEdit::TTableContentEdit(TTable& table)
    : table_(table), original_(std::make_unique<TTable>()) {
  original_->tbChars = CopyOf(table.tbChars);
  original_->tbEnds = CopyOf(table.tbEnds);
  original_->tbBreaks = CopyOf(table.tbBreaks);
  SwapChains(table_, *original_);  // the table now works on the copies
}

TTableContentEdit::~TTableContentEdit() {
  // Finish empties original_, so this swap happens only for an edit that was abandoned, for
  // instance by an exception or an early return.
  if (original_) SwapChains(table_, *original_);
}

std::unique_ptr<TEditCommand> TTableContentEdit::Finish(std::u16string caption) {
  if (!original_) return nullptr;
  // Taking the originals out first leaves the destructor nothing to swap, whichever way this ends.
  std::unique_ptr<TTable> original = std::move(original_);
  if (SameEntries(table_, *original)) {
    // Nothing differs, so the table gets its own records back and the copies are freed on return.
    // Older steps that name those records stay usable.
    SwapChains(table_, *original);
    return nullptr;
  }
  // The step holds the originals now: Undo swaps them back in.
  return std::make_unique<TTableChainsStep>(std::move(caption), table_, std::move(original));
}

}  // namespace trelvan
