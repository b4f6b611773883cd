#include "insert/free_ranges.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace trelvan {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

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
  EXPECT_EQ(free.TakeFirstFit(4, 2), 202);  // 101 rounds to 102: only 3 bytes left there
  EXPECT_EQ(free.TakeFirstFit(3, 2), 102);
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
  free.CurrentToNext();
  EXPECT_FALSE(free.HasCurrent());
}

TEST(FreeRanges, RemovingTheCurrentRangeMakesItsOldSuccessorCurrent) {
  const TBlocks blocks = MakeBlocks({{100, 8}, {200, 8}});
  TFreeRanges free(blocks);
  free.CurrentToFirstFree();
  free.Reserve(100, 4);  // the range becomes [100, 100) and goes; [104, 108) is inserted
  ASSERT_TRUE(free.HasCurrent());
  EXPECT_EQ(free.CurrentStart(), 200);
}

TEST(FreeRanges, NoCurrentRangeWithoutInsertRanges) {
  const TBlocks blocks;
  TFreeRanges free(blocks);
  EXPECT_FALSE(free.HasCurrent());
  EXPECT_EQ(free.TakeFirstFit(0, 1), -1);
}

}  // namespace
}  // namespace trelvan
