#pragma once

#include <cstdint>
#include <string>

#include "model/pointer_table.h"
#include "model/project.h"

namespace trelvan {

/// How a list's near-pointer blocks are laid out: `interval` bytes, the first
/// interval - beforeBytes taken from behind the pointer, the rest from before it.
struct TNearDataLayout {
  int32_t interval = 0;
  int32_t beforeBytes = 0;
};

/// The layout the list reads its blocks with now; take it before the variables change.
TNearDataLayout NearDataLayoutOf(const TPointerTable& table);

/// `fresh` (a block just read with `freshLayout`) with every byte that `present` (a block read
/// with `presentLayout`) holds for the same place around the pointer put over it, so edited
/// values survive and a moved split between the sides takes the right ROM bytes.
std::string OverlayNearData(const std::string& fresh, const TNearDataLayout& freshLayout,
                            const std::string& present, const TNearDataLayout& presentLayout);

/// After the variables of `table` were changed: loads the project's source ROM and gives every
/// pointer the block read at its pnPos with the new layout, overlaid with its present bytes
/// laid out by `previous`. A pointer whose block does not lie inside the image keeps its data.
/// Nothing is loaded for a list without pointers, or without near data (no pointers, split
/// pointers, no interval). Returns true when the pointers were read again; a failed load is
/// reported by the loader and leaves every pointer as it was. The image is released at the end.
bool RereadNearData(TProject& project, TPointerTable& table, const TNearDataLayout& previous);

}  // namespace trelvan
