#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trelvan {

/// The outcome of the Add Pointers dialog's acceptance.
struct TAddPointersInput {
  bool accepted = false;
  int32_t start = 0;
  int32_t finish = 0;
  std::u16string error;  ///< the text of the error box when not accepted
};

/// Checks the start and finish texts of the Add Pointers dialog: each is a number as
/// ReadNumberAsTyped reads it; an empty finish means the start.
/// A decimal number outside the 32-bit range counts as invalid rather than being read as
/// another offset. On refusal `error` holds the message the dialog shows before staying open.
TAddPointersInput CheckAddPointersInput(std::u16string_view startText,
                                        std::u16string_view finishText);

}  // namespace trelvan
