/*
 * Commands that work on a table's whole pointer list: laying out insertion positions, renewing
 * table links, switching the separate insertion settings on or off, and sorting. Layout follows
 * list order, so sorting first changes which position each pointer receives. Sorting also keeps
 * the selected string selected, by translating its index into the new order.
 */
#include "pointers/pointer_list_commands.h"

#include <vector>

#include "pointers/pointer_arithmetic.h"

namespace trelvan {
namespace {

// The quicksort the command has always used: the order of pointers with equal positions
// depends on it, so it is kept as it is rather than replaced by std::sort.
void QuickSort(std::vector<TPointer*>& items, int64_t lo, int64_t hi, bool descending) {
  if (lo >= hi) return;
  // The position is copied because swaps may move the pivot item. Scans stop at values equal to
  // it, which keeps them inside the range. For 30, 10, 20 ascending the pivot is 10: the first
  // pass gives 10, 30, 20 and the call for the right part 10, 20, 30.
  const int32_t pivot = items[(lo + hi) / 2]->pnPos;
  int64_t i = lo;
  int64_t j = hi;
  do {
    if (descending) {
      while (items[i]->pnPos > pivot) ++i;
      while (items[j]->pnPos < pivot) --j;
    } else {
      while (items[i]->pnPos < pivot) ++i;
      while (items[j]->pnPos > pivot) --j;
    }
    if (i <= j) {
      if (items[i]->pnPos != items[j]->pnPos) std::swap(items[i], items[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) QuickSort(items, lo, j, descending);
  if (i < hi) QuickSort(items, i, hi, descending);
}

}  // namespace

// The first pointer keeps its insertion position and anchors the rest: from 4096 with step 2 the
// next ones get 4098 and 4100. With neither pointers nor a fixed length there is no constant step,
// so nothing is changed and false is returned.
bool FixPointersPositions(TPointerTable& table) {
  if (table.EffectivePtrSize() <= 0 && table.EffectiveStrLen() <= 0) return false;
  const uint32_t step = static_cast<uint32_t>(InsertionStep(table));
  const int32_t reference = table.EffectiveReference();
  const TPointer* previous = nullptr;
  for (TPointer& pointer : table.ptPointers) {
    // Positions wrap like all pointer arithmetic instead of overflowing.
    if (previous)
      pointer.pnInsertPos =
          static_cast<int32_t>(static_cast<uint32_t>(previous->pnInsertPos) + step);
    pointer.pnInsertRef = reference;
    previous = &pointer;
  }
  return true;
}

// Overwrites both links of every pointer, including any that differed from the table's own.
void ResetTableLinks(TPointerTable& table) {
  for (TPointer& pointer : table.ptPointers) {
    pointer.pnTable1 = table.ptSrcTable;
    pointer.pnTable2 = table.ptDestTable;
  }
}

// Switching off discards the insertion values. Switching on starts again from the source fields,
// so values edited earlier do not come back.
void ToggleInsertionFields(TPointerTable& table) {
  if (table.ptDest) {
    table.ptDest.reset();
    return;
  }
  auto dest = std::make_unique<TDestParams>();
  dest->ptDestReference = table.ptReference;
  dest->ptDestPtrSize = table.ptPointerSize;
  dest->ptDestStrLen = table.ptStringLength;
  dest->ptDestAlignment = table.ptAlignment;
  dest->ptDestCharSize = table.ptCharSize;
  dest->ptDestShiftLeft = table.ptShiftLeft;
  dest->ptDestAutoPtrStart = table.ptAutoPtrStart;
  dest->ptDestSplittedPtrs = table.ptSplittedPtrs;
  dest->ptDestSNESlorom = table.ptSNESlorom;
  table.ptDest = std::move(dest);
}

void SortPointers(TPointerTable& table, bool descending) {
  std::vector<TPointer*> items;
  items.reserve(table.ptPointers.Count());
  // Find the pointer of the selected string and the string's place among its strings.
  const TPointer* selected = nullptr;
  // ptItemIndex counts strings across all pointers. With 2 and 3 strings, index 3 is string 1 of
  // the second pointer; if that pointer sorts to the front, the index becomes 1.
  int64_t inPointer = 0;
  int64_t number = 0;
  for (TPointer& pointer : table.ptPointers) {
    items.push_back(&pointer);
    const int64_t count = pointer.pnStrings.Count();
    if (!selected && table.ptItemIndex >= number && table.ptItemIndex < number + count) {
      selected = &pointer;
      inPointer = table.ptItemIndex - number;
    }
    number += count;
  }
  QuickSort(items, 0, static_cast<int64_t>(items.size()) - 1, descending);
  table.ptPointers.Reorder(items);
  // An index that matched no string, such as -1 or one past the end, becomes -1.
  if (!selected) {
    table.ptItemIndex = -1;
    return;
  }
  // Adds up the strings now standing before the selected pointer. It is recognized by address, so
  // Reorder must leave the pointer objects where they are.
  number = 0;
  for (const TPointer* pointer : items) {
    if (pointer == selected) break;
    number += pointer->pnStrings.Count();
  }
  table.ptItemIndex = static_cast<int32_t>(number + inPointer);
}

}  // namespace trelvan
