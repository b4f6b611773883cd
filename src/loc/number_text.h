#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelvan {

/// The word form for `count` under the three-form plural rule: `one` for 1, 21, 101, ...,
/// `few` for 2-4, 22-24, ..., `many` for everything else, the teens included.
std::u16string PluralForm(int64_t count, std::u16string_view one, std::u16string_view many,
                          std::u16string_view few);

/// True for "h"/"H" and 1 to 8 hexadecimal digits, or 1 to 10 decimal digits without sign.
bool IsNumberText(std::u16string_view text);
/// Like IsNumberText, but the decimal form may carry one leading "-".
bool IsSignedNumberText(std::u16string_view text);

/// The value of a typed number and how reading it went.
struct TNumberTextResult {
  int32_t value = 0;
  bool decimalError = false;  // the text is no signed 32-bit decimal number
  bool hexError = false;      // the text starts with "h" but is no 1-8 digit hexadecimal number
};

/// Reads a typed number: "" gives 0 with the decimal error; "h"/"H" and 1 to 8 hexadecimal
/// digits give their value (8 digits fill all 32 bits, so "hFFFFFFFF" is -1); anything else is
/// read as an optionally signed decimal number in the 32-bit range. A failed reading gives 0.
/// The decimal flag stays lowered after a hexadecimal reading, the hexadecimal flag after a
/// decimal one; callers look at the flag of the form they asked for.
TNumberTextResult ReadNumberText(std::u16string_view text);

/// ReadNumberText, leaving the outcome in the two program-wide flags below for callers that
/// check them after the call. The decimal flag is set by every call; the hexadecimal flag only
/// by texts that start with "h"/"H".
int32_t ParseNumberText(std::u16string_view text);
/// The flags of the last ParseNumberText call.
bool NumberTextDecimalError();
bool NumberTextHexError();

/// A number as people type it, with an optional sign: decimal digits, or hexadecimal as
/// "$0100", "0x0100", "h0100" or "0100h" (1 to 8 digits, which fill all 32 bits, so
/// "$FFFFFFFF" is -1). Blanks around it are allowed. Nothing for anything else or a decimal
/// number outside the 32-bit range.
std::optional<int32_t> ReadNumberAsTyped(std::u16string_view text);

/// The forms ReadNumberAsTyped takes, for the hints of the fields that use it.
inline constexpr char16_t kNumberFormsHint[] =
    u"Decimal, or hexadecimal as $0100, 0x0100, h0100 or 0100h";

/// The smallest multiple of `multiple` that is not below `value`; `value` itself when
/// `multiple` is below 2.
int64_t RoundUpTo(int64_t value, int64_t multiple);

}  // namespace trelvan
