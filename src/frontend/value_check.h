#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/value_rows.h"
#include "loc/number_text.h"

namespace trelvan {

/// Reads a number typed into a property row: "h"/"H" and 1 to 8 hexadecimal digits, the same
/// digits followed by "h"/"H", or a signed 32-bit integer as the usual integer conversion reads
/// it (leading blanks and a sign allowed; "$" or "0x" in front of hexadecimal digits). Only the
/// failure of this reading is flagged: hexError for the "h" form, decimalError for everything else.
TNumberTextResult ReadTypedNumber(std::u16string_view text);

/// What writing a typed value into a row came to.
struct TValueCheck {
  bool accepted = true;  ///< false: refused with `message`, the model untouched
  bool changed = false;  ///< the stored value differs from before; the project is modified
  std::u16string message;
};

/// Checks `text` against the row's type, bounds or pick list and stores it when it passes and
/// differs from the stored value. Rows that cannot be edited take nothing and report no error.
TValueCheck CheckValue(const TValue& row, std::u16string_view text);

}  // namespace trelvan
