/*
 * Checks the exact order the insert sorts produce, because ties between equal strings decide where
 * text ends up. StringsOfLengths stores each string's starting position in Index, so comparing
 * indexes after StringSort reveals how ties were broken, which lengths alone would hide.
 * ReferenceSort is the yardstick for large arrays. BlockSort is held to literal lists, and the
 * last two tests follow the order on into TBestFit and a full insert run.
 */
#include "insert/best_fit.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "insert_test_support.h"

namespace trelvan {
namespace {

/// The quicksort exactly as the placement describes it, recursing into both parts.
template <typename T, typename Before, typename After, typename Same>
void ReferenceSort(std::vector<T>& a, int32_t lo, int32_t hi, Before before, After after,
                   Same same) {
  if (hi <= lo) return;
  // Copied rather than referenced, because the exchanges below can move the middle element while
  // it is still being compared against.
  const T pivot = a[(lo + hi) / 2];
  int32_t i = lo;
  int32_t j = hi;
  do {
    while (before(a[i], pivot)) ++i;
    while (after(a[j], pivot)) --j;
    if (i <= j) {
      // Elements of equal length stay put, yet both indexes still advance. For lengths 3, 5, 5 the
      // pivot is 5: positions 0 and 2 are exchanged, then i and j meet at 1 and the sort ends with
      // indexes 2, 1, 0.
      if (!same(a[i], a[j])) std::swap(a[i], a[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) ReferenceSort(a, lo, j, before, after, same);
  if (i < hi) ReferenceSort(a, i, hi, before, after, same);
}

std::vector<TTextStringInf> StringsOfLengths(const std::vector<int32_t>& lengths) {
  std::vector<TTextStringInf> strings(lengths.size());
  for (size_t i = 0; i < lengths.size(); ++i) {
    strings[i].SLen = lengths[i];
    strings[i].Index = int32_t(i);
  }
  return strings;
}

std::vector<int32_t> Indexes(const std::vector<TTextStringInf>& strings) {
  std::vector<int32_t> indexes;
  for (const auto& s : strings) indexes.push_back(s.Index);
  return indexes;
}

TEST(StringSort, EqualLengthsEndUpInTheOrderTheExchangesLeave) {
  // A stable sort would give 1, 2, 0; the exchange of 0 and 2 puts 2 first.
  auto strings = StringsOfLengths({3, 5, 5});
  StringSort(strings, 0, 2);
  EXPECT_EQ(Indexes(strings), (std::vector<int32_t>{2, 1, 0}));
}

TEST(StringSort, SameOrderAsTheRecursiveSchemeOnLargeArraysWithManyTies) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<int32_t> lengths(round < 10 ? 50 + round : 20000);
    // Lengths are drawn from 0 to this value, which runs from 1 to 55, so 20000 strings share at
    // most 56 lengths and ties are plentiful.
    const int distinct = 1 + round % 7 * 9;
    for (auto& len : lengths) len = std::uniform_int_distribution<int>(0, distinct)(rng);
    if (round == 19) std::sort(lengths.begin(), lengths.end());  // ascending: the worst order
    auto actual = StringsOfLengths(lengths);
    auto expected = actual;
    StringSort(actual, 0, int32_t(actual.size()) - 1);
    ReferenceSort(
        expected, 0, int32_t(expected.size()) - 1,
        [](const TTextStringInf& x, const TTextStringInf& p) { return x.SLen > p.SLen; },
        [](const TTextStringInf& x, const TTextStringInf& p) { return x.SLen < p.SLen; },
        [](const TTextStringInf& x, const TTextStringInf& y) { return x.SLen == y.SLen; });
    // Equal indexes mean the same permutation, ties included; the loop after it checks the
    // descending order without relying on the reference.
    ASSERT_EQ(Indexes(actual), Indexes(expected)) << "round " << round;
    for (size_t i = 1; i < actual.size(); ++i) ASSERT_GE(actual[i - 1].SLen, actual[i].SLen);
  }
}

TEST(BlockSort, AscendingByCountThenByStartAsUnsigned) {
  // Read as unsigned, -16 is 0xFFFFFFF0 and follows 0x100 among the blocks of count 4; a signed
  // comparison would put it first.
  std::vector<TTempBlock> blocks = {{0x300, 8}, {-16, 4}, {0x100, 4}, {0x200, 8}, {0x50, 2}};
  BlockSort(blocks, 0, int32_t(blocks.size()) - 1);
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {0x50, 2}, {0x100, 4}, {-16, 4}, {0x200, 8}, {0x300, 8}};
  ASSERT_EQ(blocks.size(), expected.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].tbStart, expected[i].first) << i;
    EXPECT_EQ(blocks[i].tbCount, expected[i].second) << i;
  }
}

TEST(BlockSort, SortsOnlyTheGivenRange) {
  std::vector<TTempBlock> blocks = {{0x10, 9}, {0x20, 7}, {0x30, 5}, {0x40, 3}};
  // Both bounds are inclusive. Block 0 has the largest count and would move to the end if the
  // range were ignored.
  BlockSort(blocks, 1, 3);
  EXPECT_EQ(blocks[0].tbCount, 9);
  EXPECT_EQ(blocks[1].tbCount, 3);
  EXPECT_EQ(blocks[3].tbCount, 7);
}

TEST(BestFit, AnExactFitIsTakenAtOnce) {
  TPointerTable table;
  table.SetPointerSize(2);
  table.ptSeekSame = true;
  auto strings = StringsOfLengths({10, 5});
  for (auto& s : strings) s.PtrTbl = &table;
  // Blocks of 10 and 50 bytes; the 5-byte string still waits. The 10-byte string leaves
  // nothing in the 10-byte block, which is taken without looking on for the waiting one.
  TBestFit fit({{0x500, 50}, {0x100, 10}}, strings);
  fit.FindSmallest();
  ASSERT_EQ(fit.SmallestIndex(), 1);
  EXPECT_EQ(fit.Allocate(0), 0x100);
  EXPECT_EQ(fit.Blocks()[0].tbCount, 0);
  EXPECT_EQ(fit.Allocate(1), 0x500);
}

TEST(InsertEngine, TheSortDecidesWhichOfTwoEqualStringsHoldsAShorterOne) {
  test::InsertFixture f;
  f.AddBlock(0x100, 0x20);
  TPointerTable* table = f.AddTable(u"T");
  TPointer* inner = f.AddPointer(table, 0x00, "XYZ");
  TPointer* first = f.AddPointer(table, 0x02, "ABXYZ");
  TPointer* second = f.AddPointer(table, 0x04, "XYZCD");
  EXPECT_TRUE(f.Run());
  // The sort puts the later of the two 5-byte strings first, so it is the container.
  EXPECT_EQ(second->pnPtr, 0x100);
  EXPECT_EQ(first->pnPtr, 0x105);
  // Both 5-byte strings hold "XYZ", but at offset 0 in the second and offset 2 in the first, so
  // sharing the second's address shows which one was chosen.
  EXPECT_EQ(inner->pnPtr, second->pnPtr);
}

}  // namespace
}  // namespace trelvan
