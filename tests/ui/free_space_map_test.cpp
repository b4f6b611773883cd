#include "ui/widgets/free_space_map.h"

#include <gtest/gtest.h>

namespace trelvan::ui {
namespace {

TEST(FreeSpaceMap, BarsAreToScaleWithTheLongestRangeAsWideAsTheMap) {
  TFreeSpaceMap map;
  map.resize(161, 100);
  map.SetBars({{QStringLiteral("a"), 3, 16},
               {QStringLiteral("b"), 8, 8},
               {QStringLiteral("c"), 0, 0},
               {QStringLiteral("d"), 20, 4}});
  const struct {
    size_t bar;
    std::pair<int, int> widths;
  } cases[] = {
      {0, {30, 130}},  // 10 pixels a byte
      {1, {80, 0}},    // full
      {2, {0, 1}},     // an empty range still shows
      {3, {40, 0}},    // more used than the range holds stays within it
      {9, {0, 0}},     // no such bar
  };
  for (const auto& c : cases) EXPECT_EQ(map.PartWidths(c.bar), c.widths) << c.bar;
}

}  // namespace
}  // namespace trelvan::ui
