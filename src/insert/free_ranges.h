#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "model/group.h"

namespace trelvan {

/// One piece of free space of the destination image.
struct TFreeRange {
  int32_t start = 0;
  int32_t count = 0;
};

/// The free space of one insertion run, copied from a group's insert ranges and cut down as
/// room is taken, with the "current range" that text-direct pointer tables fill in turn.
/// The current range starts as the first insert range of the group; once an entry is placed it
/// moves into this list, and CurrentToNext follows whichever list holds it.
///
/// The list is cut into chunks of a few dozen ranges, each knowing the largest count and the span
/// of its ranges, so placing a string looks only into chunks that can take it instead of walking
/// a list that grows with every string placed.
class TFreeRanges final {
 public:
  explicit TFreeRanges(const TBlocks& groupBlocks);

  /// Takes [a, a + n) out of every range whose span holds a: the range keeps its part before
  /// a; when a + n is not past its end the rest follows it as a new range (possibly empty).
  /// A range left empty is removed. An `a` inside no range changes nothing.
  void Reserve(int32_t a, int32_t n);

  /// First fit: the first range whose start rounded up to `alignment` leaves room for
  /// `length` bytes; that place is reserved and returned. -1 when no range has room.
  int32_t TakeFirstFit(int32_t length, int32_t alignment);

  /// The ranges in list order.
  std::vector<TFreeRange> Ranges() const;

  bool HasCurrent() const { return currentBlock_ || currentIsFree_; }
  int32_t CurrentStart() const;
  int64_t CurrentEnd() const;
  /// The current range becomes the first range of this list (none when it is empty).
  void CurrentToFirstFree();
  /// The current range becomes the record after it in its own list (none after the last).
  void CurrentToNext();

 private:
  struct TChunk;
  struct TNode {
    TFreeRange range;
    std::list<TChunk>::iterator chunk;
  };
  using Iterator = std::list<TNode>::iterator;
  struct TChunk {
    std::vector<Iterator> nodes;  ///< in list order
    int32_t maxCount = 0;
    int64_t minStart = 0;  ///< span of the non-empty ranges: only they can hold a start
    int64_t maxEnd = 0;
  };
  using ChunkIterator = std::list<TChunk>::iterator;

  /// Cuts range `at` of `chunk` for a reservation of [a, end); returns where looking goes on
  /// in the chunk.
  size_t Cut(ChunkIterator chunk, size_t at, int32_t a, int64_t end);
  void Refresh(TChunk& chunk);
  /// Splits a chunk that grew too large; drops one that became empty.
  void Rebalance(ChunkIterator chunk);

  const TBlocks& groupBlocks_;
  std::list<TNode> ranges_;
  std::list<TChunk> chunks_;
  const TBlock* currentBlock_ = nullptr;  ///< the current range while it is a group record
  Iterator currentFree_;                  ///< the current range once it is one of ours
  bool currentIsFree_ = false;
};

}  // namespace trelvan
