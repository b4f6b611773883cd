/*
 * Reads the bytes around each pointer again and carries the present ones over to the new layout.
 * Each index of a fresh block becomes a place relative to the pointer, and that place becomes an
 * index into the present block, so two blocks with different splits can be matched byte by byte.
 */
#include "pointers/near_data_reread.h"

#include <algorithm>
#include <optional>

#include "model/rom_image.h"
#include "pointers/pointer_arithmetic.h"

namespace trelvan {
namespace {

struct TSplit {
  int32_t after = 0;
  int32_t before = 0;
};

TSplit SplitOf(const TNearDataLayout& layout) {
  // The clamping matches that of the block reader, so the two sides add up to the interval and
  // neither is negative.
  const int32_t interval = std::max(layout.interval, 0);
  const int32_t before = std::clamp(layout.beforeBytes, 0, interval);
  return {interval - before, before};
}

// Where byte `index` of a block lies: after the pointer at `index` bytes behind its end, or
// before it at `distance` bytes (1 = the byte right before the pointer).
struct TPlace {
  bool before = false;
  int32_t offset = 0;
};

TPlace PlaceOf(size_t index, const TSplit& split) {
  const auto i = static_cast<int64_t>(index);
  if (i < split.after) return {false, static_cast<int32_t>(i)};
  // With 4 bytes after and 2 before, index 4 lies 2 bytes before the pointer and index 5 lies 1
  // byte before it.
  return {true, static_cast<int32_t>(split.before - (i - split.after))};
}

std::optional<size_t> IndexOf(const TPlace& place, const TSplit& split) {
  if (!place.before) {
    if (place.offset >= split.after) return std::nullopt;
    return static_cast<size_t>(place.offset);
  }
  // A place the other layout does not cover has no index; otherwise this reverses PlaceOf: with 4
  // after and 2 before, distance 1 gives 4 + 2 - 1 = 5.
  if (place.offset < 1 || place.offset > split.before) return std::nullopt;
  return static_cast<size_t>(split.after) + static_cast<size_t>(split.before - place.offset);
}

}  // namespace

TNearDataLayout NearDataLayoutOf(const TPointerTable& table) {
  return {table.ptInterval, table.ptVariables.vrBeforeBytes};
}

std::string OverlayNearData(const std::string& fresh, const TNearDataLayout& freshLayout,
                            const std::string& present, const TNearDataLayout& presentLayout) {
  const TSplit freshSplit = SplitOf(freshLayout);
  const TSplit presentSplit = SplitOf(presentLayout);
  std::string block = fresh;
  for (size_t i = 0; i < block.size(); ++i) {
    const std::optional<size_t> from = IndexOf(PlaceOf(i, freshSplit), presentSplit);
    // The present block can be shorter than its layout says, so the index is checked against its
    // real size.
    if (from && *from < present.size()) block[i] = present[*from];
  }
  return block;
}

bool RereadNearData(TProject& project, TPointerTable& table, const TNearDataLayout& previous) {
  if (table.ptPointers.Empty() || table.ptPointerSize < 1 || table.ptSplittedPtrs ||
      table.ptInterval <= 0)
    return false;
  TROMImageGuard image(project);
  if (!image.Load(true, u"", -1)) return false;
  const TNearDataLayout current = NearDataLayoutOf(table);
  for (TPointer& pointer : table.ptPointers) {
    const std::string fresh = ReadNearData(table, project.tpROM, pointer.pnPos);
    // Overlaying an empty block would give an empty one and lose the bytes the pointer holds now.
    if (fresh.empty()) continue;
    pointer.pnParamData = OverlayNearData(fresh, current, pointer.pnParamData, previous);
  }
  return true;
}

}  // namespace trelvan
