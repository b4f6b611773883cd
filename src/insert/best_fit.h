#pragma once

#include <cstdint>
#include <vector>

#include "model/pointer_table.h"

namespace trelvan {

/// A free block of the best-fit placement.
struct TTempBlock {
  int32_t tbStart = 0;
  int32_t tbCount = 0;
};

/// What the placement knows about the data of one pointer.
struct TTextStringInf {
  int32_t Node = 0;   ///< index of the pointer's data in the run's data list
  int32_t Copy = -1;  ///< index in the string array of a longer string holding these bytes
  TPointerTable* PtrTbl = nullptr;
  TPointer* Ptr = nullptr;
  int32_t SLen = 0;      ///< slot length: the room the data needs
  int32_t Index = 0;     ///< global index of the pointer in its group
  int32_t CopyOfs = 0;   ///< offset of these bytes inside Copy's bytes
  bool MinSkip = false;  ///< exactly fills a free block; ignored when looking for the smallest
};

// Both sorts are the same middle-pivot quicksort with exchanges skipped between equal keys.
// The order they leave equal keys in is part of the behaviour: it decides which of two equal
// strings contains the other and which of two equal blocks is taken, so they are not to be
// replaced by another sort.

/// Ascending by count, ties ascending by start compared as unsigned numbers, on [lo, hi].
void BlockSort(std::vector<TTempBlock>& blocks, int32_t lo, int32_t hi);
/// Descending by slot length, on [lo, hi].
void StringSort(std::vector<TTextStringInf>& strings, int32_t lo, int32_t hi);

/// Whether a string takes part in the sorted placement: its table has (effective) pointers
/// and reuses identical strings.
bool IsSeekSameWithPointers(const TTextStringInf& string);

/// Best-fit placement of the strings of seek-same tables into the free blocks, longest first.
/// Holds the block array (sorted on creation) and works on the run's sorted string array.
class TBestFit final {
 public:
  TBestFit(std::vector<TTempBlock> blocks, std::vector<TTextStringInf>& strings);

  /// Marks, block by block, the first string (from the shortest up) that exactly fills it.
  void MarkExactFits();
  /// Finds the shortest string still to be placed; with none, every block stays usable.
  void FindSmallest();
  /// Room for string t: its offset, or -1 when no block has room. The block it came from
  /// shrinks, and the bytes skipped for alignment are lost.
  int32_t Allocate(int32_t t);

  const std::vector<TTempBlock>& Blocks() const { return blocks_; }
  int32_t SmallestIndex() const { return smallestIndex_; }
  int32_t FirstBlock() const { return firstBlock_; }

 private:
  bool StillMatters(int32_t index) const;
  int32_t Take(int32_t block, int64_t start, int64_t rest, int32_t length);

  std::vector<TTempBlock> blocks_;
  std::vector<TTextStringInf>& strings_;
  int32_t firstBlock_ = 0;
  int32_t smallestIndex_ = -1;
  int32_t smallestLength_ = 0;
};

}  // namespace trelvan
