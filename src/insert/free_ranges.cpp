/*
 * Keeps the free space of an insertion run as a list of ranges, with an index of chunks over it so
 * that searches can skip whole stretches. TakeFirstFit finds a place and hands it to Reserve,
 * which trims the ranges through Cut and then brings the chunk up to date with Refresh and
 * Rebalance. Chunks follow list order, so scanning them in turn gives a true first fit. A separate
 * cursor starts on the group's own records and moves into the list on CurrentToFirstFree.
 */
#include "insert/free_ranges.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "pointers/pointer_arithmetic.h"

namespace trelvan {

namespace {

// The constructor fills chunks up to this size and Rebalance splits at twice it, so both halves of
// a split hold at least 64 ranges.
constexpr size_t kChunkSize = 64;

}  // namespace

TFreeRanges::TFreeRanges(const TBlocks& groupBlocks)
    : groupBlocks_(groupBlocks), currentBlock_(groupBlocks.First()) {
  for (const TBlock& block : groupBlocks) {
    if (chunks_.empty() || chunks_.back().nodes.size() == kChunkSize) chunks_.emplace_back();
    const auto chunk = std::prev(chunks_.end());
    chunk->nodes.push_back(ranges_.insert(ranges_.end(), {{block.blStart, block.blCount}, chunk}));
  }
  for (TChunk& chunk : chunks_) Refresh(chunk);
}

std::vector<TFreeRange> TFreeRanges::Ranges() const {
  std::vector<TFreeRange> ranges;
  ranges.reserve(ranges_.size());
  for (const TNode& node : ranges_) ranges.push_back(node.range);
  return ranges;
}

void TFreeRanges::Refresh(TChunk& chunk) {
  chunk.maxCount = 0;
  chunk.minStart = INT64_MAX;
  chunk.maxEnd = INT64_MIN;
  for (const Iterator& node : chunk.nodes) {
    const TFreeRange& r = node->range;
    chunk.maxCount = std::max(chunk.maxCount, r.count);
    // An empty range still counts as a node but holds no address; a chunk of only such ranges
    // keeps minStart at INT64_MAX, so Reserve passes it by.
    if (r.count <= 0) continue;
    chunk.minStart = std::min<int64_t>(chunk.minStart, r.start);
    chunk.maxEnd = std::max(chunk.maxEnd, int64_t{r.start} + r.count);
  }
}

void TFreeRanges::Rebalance(ChunkIterator chunk) {
  if (chunk->nodes.empty()) {
    chunks_.erase(chunk);
    return;
  }
  if (chunk->nodes.size() < 2 * kChunkSize) return;
  const auto second = chunks_.emplace(std::next(chunk));
  const auto half = chunk->nodes.begin() + static_cast<std::ptrdiff_t>(kChunkSize);
  second->nodes.assign(half, chunk->nodes.end());
  chunk->nodes.erase(half, chunk->nodes.end());
  for (const Iterator& node : second->nodes) node->chunk = second;
  Refresh(*chunk);
  Refresh(*second);
}

// With a range at 100 of 50 bytes, a = 110 and end = 130 leave 10 bytes at 100 and add a range of
// 20 bytes at 130. An end past the range only shortens it.
size_t TFreeRanges::Cut(ChunkIterator chunk, size_t at, int32_t a, int64_t end) {
  const Iterator r = chunk->nodes[at];
  const Iterator follower = std::next(r);
  const int64_t oldEnd = int64_t{r->range.start} + r->range.count;
  r->range.count = a - r->range.start;
  size_t next = at + 1;
  if (end <= oldEnd) {
    const Iterator piece = ranges_.insert(
        follower, {{static_cast<int32_t>(end), static_cast<int32_t>(oldEnd - end)}, chunk});
    chunk->nodes.insert(chunk->nodes.begin() + static_cast<std::ptrdiff_t>(next), piece);
    ++next;  // the new range is not looked at again
  }
  if (r->range.count == 0) {
    // The cursor has to leave the node before the erase below, which would invalidate it.
    if (currentIsFree_ && currentFree_ == r) {
      currentFree_ = follower;
      currentIsFree_ = follower != ranges_.end();
    }
    ranges_.erase(r);
    chunk->nodes.erase(chunk->nodes.begin() + static_cast<std::ptrdiff_t>(at));
    --next;
  }
  return next;
}

void TFreeRanges::Reserve(int32_t a, int32_t n) {
  const int64_t end = int64_t{a} + n;
  for (ChunkIterator chunk = chunks_.begin(); chunk != chunks_.end();) {
    // Taken before the cuts, since Rebalance may erase this chunk or put a split-off half behind
    // it whose ranges were already looked at.
    const ChunkIterator following = std::next(chunk);
    if (chunk->minStart <= a && a < chunk->maxEnd) {
      for (size_t i = 0; i < chunk->nodes.size();) {
        const TFreeRange& r = chunk->nodes[i]->range;
        if (r.start <= a && a < int64_t{r.start} + r.count)
          i = Cut(chunk, i, a, end);
        else
          ++i;
      }
      Refresh(*chunk);
      Rebalance(chunk);
    }
    chunk = following;
  }
}

int32_t TFreeRanges::TakeFirstFit(int32_t length, int32_t alignment) {
  for (const TChunk& chunk : chunks_) {
    // Only a quick rejection: alignment can still use up the room. A range at 101 of 20 bytes
    // takes 16 bytes aligned to 4 at 104, but not 18.
    if (chunk.maxCount < length) continue;
    for (const Iterator& node : chunk.nodes) {
      const TFreeRange& r = node->range;
      const int64_t at = AlignUp(r.start, alignment);
      if (at + length <= int64_t{r.start} + r.count) {
        Reserve(static_cast<int32_t>(at), length);
        // The search must end here, as Reserve may have erased the node and chunk being walked.
        return static_cast<int32_t>(at);
      }
    }
  }
  return -1;
}

int32_t TFreeRanges::CurrentStart() const {
  if (currentIsFree_) return currentFree_->range.start;
  return currentBlock_ ? currentBlock_->blStart : 0;
}

int64_t TFreeRanges::CurrentEnd() const {
  if (currentIsFree_) return int64_t{currentFree_->range.start} + currentFree_->range.count;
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
