#include "insert/best_fit.h"

#include <utility>

#include "pointers/pointer_arithmetic.h"

namespace trelvan {

namespace {

/// The middle-pivot quicksort both arrays use. `before(x, pivot)` keeps i moving,
/// `after(x, pivot)` keeps j moving, and elements for which `same` holds are not exchanged.
/// The larger part is handled by the loop so the stack stays shallow; the two parts are
/// disjoint, so the result is the same as sorting them in either order.
template <typename T, typename Before, typename After, typename Same>
void MiddlePivotSort(std::vector<T>& a, int32_t lo, int32_t hi, Before before, After after,
                     Same same) {
  while (hi > lo) {
    const T pivot = a[lo + (hi - lo) / 2];
    int32_t i = lo;
    int32_t j = hi;
    do {
      while (before(a[i], pivot)) ++i;
      while (after(a[j], pivot)) --j;
      if (i <= j) {
        if (!same(a[i], a[j])) std::swap(a[i], a[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) MiddlePivotSort(a, lo, j, before, after, same);
      lo = i;
    } else {
      if (i < hi) MiddlePivotSort(a, i, hi, before, after, same);
      hi = j;
    }
  }
}

bool BlockLess(const TTempBlock& x, const TTempBlock& y) {
  if (x.tbCount != y.tbCount) return x.tbCount < y.tbCount;
  return static_cast<uint32_t>(x.tbStart) < static_cast<uint32_t>(y.tbStart);
}

/// Room left in a block for a string of the given table once its start is aligned.
int64_t AlignedRoom(const TTempBlock& block, int32_t alignment) {
  return block.tbCount - (AlignUp(block.tbStart, alignment) - block.tbStart);
}

}  // namespace

void BlockSort(std::vector<TTempBlock>& blocks, int32_t lo, int32_t hi) {
  MiddlePivotSort(
      blocks, lo, hi, [](const TTempBlock& x, const TTempBlock& p) { return BlockLess(x, p); },
      [](const TTempBlock& x, const TTempBlock& p) { return BlockLess(p, x); },
      [](const TTempBlock& x, const TTempBlock& y) {
        return x.tbCount == y.tbCount && x.tbStart == y.tbStart;
      });
}

void StringSort(std::vector<TTextStringInf>& strings, int32_t lo, int32_t hi) {
  MiddlePivotSort(
      strings, lo, hi,
      [](const TTextStringInf& x, const TTextStringInf& p) { return x.SLen > p.SLen; },
      [](const TTextStringInf& x, const TTextStringInf& p) { return x.SLen < p.SLen; },
      [](const TTextStringInf& x, const TTextStringInf& y) { return x.SLen == y.SLen; });
}

bool IsSeekSameWithPointers(const TTextStringInf& string) {
  return string.PtrTbl->EffectivePtrSize() >= 1 && string.PtrTbl->ptSeekSame;
}

TBestFit::TBestFit(std::vector<TTempBlock> blocks, std::vector<TTextStringInf>& strings)
    : blocks_(std::move(blocks)), strings_(strings) {
  BlockSort(blocks_, 0, static_cast<int32_t>(blocks_.size()) - 1);
}

void TBestFit::MarkExactFits() {
  int32_t s = static_cast<int32_t>(strings_.size()) - 1;
  if (s < 0) return;
  for (const TTempBlock& block : blocks_) {
    do {
      TTextStringInf& e = strings_[s--];
      if (IsSeekSameWithPointers(e) &&
          AlignedRoom(block, e.PtrTbl->EffectiveAlignment()) == e.SLen) {
        e.MinSkip = true;
        break;
      }
    } while (s >= 0);
    if (s < 0) break;
  }
}

bool TBestFit::StillMatters(int32_t index) const {
  return !strings_[index].MinSkip && IsSeekSameWithPointers(strings_[index]);
}

void TBestFit::FindSmallest() {
  // Without any such string no block is ever skipped, so exact fits stay placeable.
  smallestIndex_ = -1;
  smallestLength_ = 0;
  for (int32_t k = static_cast<int32_t>(strings_.size()) - 1; k >= 0; --k) {
    if (StillMatters(k)) {
      smallestIndex_ = k;
      smallestLength_ = strings_[k].SLen;
      return;
    }
  }
}

int32_t TBestFit::Allocate(int32_t t) {
  const TTextStringInf& e = strings_[t];
  const int32_t alignment = e.PtrTbl->EffectiveAlignment();
  int64_t best = 0;
  int64_t bestStart = 0;
  int32_t bestBlock = -1;
  for (int32_t b = firstBlock_; b < static_cast<int32_t>(blocks_.size()); ++b) {
    const TTempBlock& block = blocks_[b];
    const int64_t s = AlignUp(block.tbStart, alignment);
    if (e.SLen + s > int64_t{block.tbStart} + block.tbCount) continue;
    const int64_t rest = block.tbCount - (e.SLen + (s - block.tbStart));
    if (rest <= 0 || smallestIndex_ <= t) return Take(b, s, rest, e.SLen);
    if (rest >= strings_[smallestIndex_].SLen) {
      // The smallest string still fits behind this one; look for the next smallest.
      do {
        --smallestIndex_;
      } while (smallestIndex_ > t && !StillMatters(smallestIndex_));
      return Take(b, s, rest, e.SLen);
    }
    if (rest > best) {
      best = rest;
      bestStart = s;
      bestBlock = b;
    }
  }
  return bestBlock < 0 ? -1 : Take(bestBlock, bestStart, best, e.SLen);
}

int32_t TBestFit::Take(int32_t block, int64_t start, int64_t rest, int32_t length) {
  blocks_[block].tbCount = static_cast<int32_t>(rest);
  blocks_[block].tbStart = static_cast<int32_t>(start + length);
  const auto count = static_cast<int32_t>(blocks_.size());
  BlockSort(blocks_, firstBlock_, count - 1);
  // The smallest length is the one found before placement began; it is not updated.
  while (firstBlock_ < count && blocks_[firstBlock_].tbCount < smallestLength_) ++firstBlock_;
  return static_cast<int32_t>(start);
}

}  // namespace trelvan
