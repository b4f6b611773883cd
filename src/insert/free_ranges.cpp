#include "insert/free_ranges.h"

#include "pointers/pointer_arithmetic.h"

namespace trelvan {

TFreeRanges::TFreeRanges(const TBlocks& groupBlocks)
    : groupBlocks_(groupBlocks), currentBlock_(groupBlocks.First()) {
  for (const TBlock& block : groupBlocks) ranges_.push_back({block.blStart, block.blCount});
}

void TFreeRanges::Reserve(int32_t a, int32_t n) {
  const int64_t end = int64_t{a} + n;
  for (Iterator r = ranges_.begin(); r != ranges_.end();) {
    const Iterator follower = std::next(r);
    const int64_t oldEnd = int64_t{r->start} + r->count;
    if (r->start <= a && a < oldEnd) {
      r->count = a - r->start;
      if (end <= oldEnd)
        ranges_.insert(follower, {static_cast<int32_t>(end), static_cast<int32_t>(oldEnd - end)});
      if (r->count == 0) {
        if (currentIsFree_ && currentFree_ == r) {
          currentFree_ = follower;
          currentIsFree_ = follower != ranges_.end();
        }
        ranges_.erase(r);
      }
    }
    r = follower;
  }
}

int32_t TFreeRanges::TakeFirstFit(int32_t length, int32_t alignment) {
  for (const TFreeRange& r : ranges_) {
    const int64_t at = AlignUp(r.start, alignment);
    if (at + length <= int64_t{r.start} + r.count) {
      Reserve(static_cast<int32_t>(at), length);
      return static_cast<int32_t>(at);
    }
  }
  return -1;
}

int32_t TFreeRanges::CurrentStart() const {
  if (currentIsFree_) return currentFree_->start;
  return currentBlock_ ? currentBlock_->blStart : 0;
}

int64_t TFreeRanges::CurrentEnd() const {
  if (currentIsFree_) return int64_t{currentFree_->start} + currentFree_->count;
  return currentBlock_ ? int64_t{currentBlock_->blStart} + currentBlock_->blCount : 0;
}

void TFreeRanges::CurrentToFirstFree() {
  currentBlock_ = nullptr;
  currentFree_ = ranges_.begin();
  currentIsFree_ = !ranges_.empty();
}

void TFreeRanges::CurrentToNext() {
  if (currentIsFree_) {
    ++currentFree_;
    currentIsFree_ = currentFree_ != ranges_.end();
  } else if (currentBlock_) {
    currentBlock_ = groupBlocks_.Next(currentBlock_);
  }
}

}  // namespace trelvan
