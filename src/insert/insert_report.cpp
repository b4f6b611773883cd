/*
 * Measures how many bytes of each insert range the text covers, by merging the written spans first
 * and then intersecting every range with them.
 */
#include "insert/insert_report.h"

#include <algorithm>

namespace trelvan {

std::vector<TRangeUse> RangeUses(const TBlocks& ranges, TOccupied occupied) {
  // Merged into disjoint spans, so bytes written twice count once.
  std::sort(occupied.begin(), occupied.end());
  TOccupied merged;
  for (const auto& [start, length] : occupied) {
    if (length <= 0) continue;
    // Touching spans join too: (10,4) and (12,6) become (10,8), of which a range of 8 bytes at 8
    // counts min(16,18) - max(8,10) = 6.
    if (!merged.empty() && start <= merged.back().first + merged.back().second)
      merged.back().second = std::max(merged.back().second, start + length - merged.back().first);
    else
      merged.emplace_back(start, length);
  }
  std::vector<TRangeUse> uses;
  for (const TBlock& block : ranges) {
    TRangeUse use{block.blStart, std::max(block.blCount, 0), 0};
    const int64_t first = use.start;
    const int64_t end = first + use.count;
    int64_t used = 0;
    for (const auto& [start, length] : merged)
      used += std::max<int64_t>(0, std::min(end, start + length) - std::max(first, start));
    use.used = static_cast<int32_t>(used);
    uses.push_back(use);
  }
  return uses;
}

}  // namespace trelvan
