#pragma once

#include <cstdint>
#include <memory>

#include "model/group.h"

namespace trelvan {

/// A range an edit took out of its group (the insertion drops those outside the image), held
/// so that a step can put it back at `index`, its place before anything was taken out.
struct TTakenRange {
  TGroup* group = nullptr;
  int32_t index = 0;
  std::unique_ptr<TBlock> block;
};

}  // namespace trelvan
