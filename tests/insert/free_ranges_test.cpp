/*
 * Checks how free ranges are cut, handed out and walked, including the empty ranges that cutting
 * leaves in the list. Reserve removes a stretch from the ranges holding its start, TakeFirstFit
 * finds an aligned place and uses it up, and a current range moves on separately. That current
 * range follows the original blocks until CurrentToFirstFree switches it to the free list. Fixed
 * cases give the expected lists, and a long random run compares TFreeRanges with a plain std::list
 * model.
 */
#include "insert/free_ranges.h"

#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <random>
#include <utility>
#include <vector>

#include "pointers/pointer_arithmetic.h"

namespace trelvan {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Keeps the list order and the empty ranges, so comparisons notice both.
Ranges Of(const TFreeRanges& free) {
  Ranges out;
  for (const TFreeRange& r : free.Ranges()) out.push_back({r.start, r.count});
  return out;
}

TBlocks MakeBlocks(const Ranges& ranges) {
  TBlocks blocks;
  for (auto [start, count] : ranges) {
    TBlock* b = blocks.Add();
    b->blStart = start;
    b->blCount = count;
  }
  return blocks;
}

struct ReserveCase {
  const char* name;
  Ranges before;
  int32_t at;
  int32_t length;
  Ranges after;
};

class Reserve : public ::testing::TestWithParam<ReserveCase> {};

TEST_P(Reserve, CutsTheRangesHoldingTheStart) {
  const ReserveCase& c = GetParam();
  const TBlocks blocks = MakeBlocks(c.before);
  TFreeRanges free(blocks);
  free.Reserve(c.at, c.length);
  EXPECT_EQ(Of(free), c.after);
}

// In the overlapping case 112 lies in [100, 120) and in [110, 130), so both are cut: the first
// into 12 and 6 bytes, the second into 2 and 16. When the reserved stretch runs past the end of a
// range, as with 110 to 140 in [100, 120), nothing is left behind it and no rest is inserted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reserve,
    ::testing::Values(ReserveCase{"Middle", {{100, 20}}, 105, 4, {{100, 5}, {109, 11}}},
                      ReserveCase{"Start", {{100, 20}}, 100, 4, {{104, 16}}},
                      // Taking the end leaves an empty range behind: it stays in the list.
                      ReserveCase{"End", {{100, 20}}, 116, 4, {{100, 16}, {120, 0}}},
                      ReserveCase{"Whole", {{100, 20}, {200, 5}}, 100, 20, {{120, 0}, {200, 5}}},
                      ReserveCase{"PastTheEnd", {{100, 20}}, 110, 30, {{100, 10}}},
                      ReserveCase{"Outside", {{100, 20}}, 50, 4, {{100, 20}}},
                      ReserveCase{"OverlappingRanges",
                                  {{100, 20}, {110, 20}},
                                  112,
                                  2,
                                  {{100, 12}, {114, 6}, {110, 2}, {114, 16}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeRanges, FirstFitTakesTheFirstRangeWithRoomAfterAlignment) {
  const TBlocks blocks = MakeBlocks({{101, 4}, {201, 10}});
  TFreeRanges free(blocks);
  // In the second range 201 rounds up to 202, and 202 to 206 fits before its end at 211. One byte
  // is lost in front and stays as a range of its own.
  EXPECT_EQ(free.TakeFirstFit(4, 2), 202);  // 101 rounds to 102: only 3 bytes left there
  EXPECT_EQ(free.TakeFirstFit(3, 2), 102);
  // The longest range left has 5 bytes, so the call fails with -1 and changes nothing.
  EXPECT_EQ(free.TakeFirstFit(9, 1), -1);
  EXPECT_EQ(Of(free), (Ranges{{101, 1}, {105, 0}, {201, 1}, {206, 5}}));
}

TEST(FreeRanges, CurrentRangeMovesFromTheGroupListToTheFreeList) {
  const TBlocks blocks = MakeBlocks({{100, 8}, {200, 8}, {300, 8}});
  TFreeRanges free(blocks);
  ASSERT_TRUE(free.HasCurrent());
  EXPECT_EQ(free.CurrentStart(), 100);
  free.CurrentToNext();  // still a group record: follows the group's list
  EXPECT_EQ(free.CurrentStart(), 200);

  free.Reserve(200, 8);  // the free copy of the second range is used up
  free.CurrentToFirstFree();
  EXPECT_EQ(free.CurrentStart(), 100);
  EXPECT_EQ(free.CurrentEnd(), 108);
  free.CurrentToNext();  // now follows the free list, where an empty range was left
  EXPECT_EQ(free.CurrentStart(), 208);
  EXPECT_EQ(free.CurrentEnd(), 208);
  free.CurrentToNext();
  EXPECT_EQ(free.CurrentStart(), 300);
  // Stepping past the last range leaves no current one.
  free.CurrentToNext();
  EXPECT_FALSE(free.HasCurrent());
}

TEST(FreeRanges, RemovingTheCurrentRangeMakesItsOldSuccessorCurrent) {
  const TBlocks blocks = MakeBlocks({{100, 8}, {200, 8}});
  TFreeRanges free(blocks);
  free.CurrentToFirstFree();
  free.Reserve(100, 4);  // the range becomes [100, 100) and goes; [104, 108) is inserted
  ASSERT_TRUE(free.HasCurrent());
  // The rest [104, 108) now stands before the range at 200 but is skipped, because the successor
  // is the one from before the cut.
  EXPECT_EQ(free.CurrentStart(), 200);
}

/// The free list as a plain list walked from the front on every call, as placement is defined;
/// the chunked one must cut and place exactly like it.
class ReferenceFreeRanges {
 public:
  explicit ReferenceFreeRanges(const Ranges& ranges) {
    for (auto [start, count] : ranges) ranges_.push_back({start, count});
  }

  void Reserve(int32_t a, int32_t n) {
    // Ends are computed in 64 bits, as start plus length can exceed the 32-bit range.
    const int64_t end = int64_t{a} + n;
    for (auto r = ranges_.begin(); r != ranges_.end();) {
      // Fetched before anything is inserted or erased: the loop then survives the erasing of r and
      // does not visit the rest it has just inserted.
      const auto follower = std::next(r);
      const int64_t oldEnd = int64_t{r->start} + r->count;
      // The end is exclusive, so an empty range never matches. A length of 0 still splits:
      // reserving 0 bytes at 105 in [100, 120) gives [100, 105) and [105, 120).
      if (r->start <= a && a < oldEnd) {
        r->count = a - r->start;
        // Equality counts, so using a range up to its end inserts an empty range there.
        if (end <= oldEnd) ranges_.insert(follower, {int32_t(end), int32_t(oldEnd - end)});
        if (r->count == 0) {
          // The current position must move before the erase, which invalidates its iterator. The
          // flag is tested first because the iterator may not point to a range.
          if (hasCurrent_ && current_ == r) {
            current_ = follower;
            hasCurrent_ = follower != ranges_.end();
          }
          ranges_.erase(r);
        }
      }
      r = follower;
    }
  }

  int32_t TakeFirstFit(int32_t length, int32_t alignment) {
    for (const TFreeRange& r : ranges_) {
      const int64_t at = AlignUp(r.start, alignment);
      // A length of 0 fits even an empty range if its start is aligned; Reserve then finds nothing
      // to cut there.
      if (at + length <= int64_t{r.start} + r.count) {
        // Cuts each range holding this address, not just r, and may erase r, so the loop must not
        // continue afterwards.
        Reserve(int32_t(at), length);
        return int32_t(at);
      }
    }
    return -1;
  }

  void CurrentToFirstFree() {
    current_ = ranges_.begin();
    hasCurrent_ = !ranges_.empty();
  }
  void CurrentToNext() {
    if (!hasCurrent_) return;
    ++current_;
    hasCurrent_ = current_ != ranges_.end();
  }
  bool HasCurrent() const { return hasCurrent_; }
  std::pair<int32_t, int64_t> Current() const {
    return {current_->start, int64_t{current_->start} + current_->count};
  }
  Ranges All() const {
    Ranges out;
    for (const TFreeRange& r : ranges_) out.push_back({r.start, r.count});
    return out;
  }

 private:
  std::list<TFreeRange> ranges_;
  // Meaningful only while hasCurrent_ is true. List iterators survive insertions and the erasing
  // of other elements, so cuts elsewhere leave it valid.
  std::list<TFreeRange>::iterator current_;
  bool hasCurrent_ = false;
};

TEST(FreeRanges, CutsAndPlacesLikeTheListWalkedFromTheFront) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Up to a few hundred ranges (several chunks), mostly apart, some overlapping, odd starts.
    Ranges original;
    int32_t at = uniform(0, 3);
    const int count = uniform(1, 400);
    for (int i = 0; i < count; ++i) {
      const int32_t length = uniform(0, 40);
      original.push_back({at, length});
      // About one time in four the next range starts inside or at the edge of the last one, which
      // creates the overlaps; otherwise a gap of 0 to 5 bytes follows.
      at += uniform(0, 3) == 0 ? -uniform(0, length) : length + uniform(0, 5);
      if (at < 0) at = 0;
    }
    const TBlocks blocks = MakeBlocks(original);
    TFreeRanges free(blocks);
    ReferenceFreeRanges reference(original);
    // The model has no counterpart for walking the original blocks, so stepping and comparing the
    // current range wait until both sides have switched to the free list.
    bool currentIsFree = false;
    for (int step = 0; step < 3000; ++step) {
      switch (uniform(0, 9)) {
        case 0:
        case 1:
        case 2: {
          // Reaches a little below zero and past the last generated address, so some calls hit no
          // range.
          const int32_t a = uniform(-2, at + 4);
          const int32_t n = uniform(0, 12);
          free.Reserve(a, n);
          reference.Reserve(a, n);
          break;
        }
        case 3:
          free.CurrentToFirstFree();
          reference.CurrentToFirstFree();
          currentIsFree = true;
          break;
        case 4:
          if (currentIsFree) {
            free.CurrentToNext();
            reference.CurrentToNext();
          }
          break;
        default: {
          const int32_t length = uniform(0, 24);
          const int32_t alignment = 1 << uniform(0, 2);
          ASSERT_EQ(free.TakeFirstFit(length, alignment), reference.TakeFirstFit(length, alignment))
              << "step " << step;
        }
      }
      if (currentIsFree) {
        ASSERT_EQ(free.HasCurrent(), reference.HasCurrent()) << "step " << step;
        if (reference.HasCurrent()) {
          ASSERT_EQ(free.CurrentStart(), reference.Current().first) << "step " << step;
          ASSERT_EQ(free.CurrentEnd(), reference.Current().second) << "step " << step;
        }
      }
      // The full lists are compared every 50 steps to save time; the placements and the current
      // range are checked as they occur.
      if (step % 50 == 0) {
        ASSERT_EQ(Of(free), reference.All()) << "step " << step;
      }
    }
    EXPECT_EQ(Of(free), reference.All());
  }
}

TEST(FreeRanges, NoCurrentRangeWithoutInsertRanges) {
  const TBlocks blocks;
  TFreeRanges free(blocks);
  EXPECT_FALSE(free.HasCurrent());
  // With no range at all, even a length of 0 has no place.
  EXPECT_EQ(free.TakeFirstFit(0, 1), -1);
}

}  // namespace
}  // namespace trelvan
