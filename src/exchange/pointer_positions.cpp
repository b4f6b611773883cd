#include "exchange/pointer_positions.h"

#include <algorithm>
#include <vector>

#include "pointers/pointer_arithmetic.h"
#include "support/format.h"

namespace trelvan {
namespace {

// Without pointers or a fixed length the strings themselves decide where the next one starts,
// so a range would not read back as the same positions: such lists give no runs.
int64_t RunStep(const TPointerTable& list) {
  if (list.ptPointerSize < 1 && list.ptStringLength < 1) return 0;
  return std::max<int64_t>(PointerStep(list), 1);
}

std::u16string Hex(int32_t position) {
  return FormatW(u"%.8x", {position});
}

}  // namespace

std::u16string PointerPositionsText(const TPointerTable& list) {
  const int64_t step = RunStep(list);
  std::u16string text;
  const TPointer* first = nullptr;
  const TPointer* last = nullptr;
  const auto endRun = [&] {
    if (!first) return;
    text += Hex(first->pnPos);
    if (last != first) {
      text += u'-';
      text += Hex(last->pnPos);
    }
    text += u"\r\n";
  };
  for (const TPointer& pointer : list.ptPointers) {
    if (first && step > 0 && static_cast<int64_t>(pointer.pnPos) == last->pnPos + step) {
      last = &pointer;
      continue;
    }
    endRun();
    first = last = &pointer;
  }
  endRun();
  return text;
}

}  // namespace trelvan
