/*
 * Upper-cases text through ICU in two ways. Whole strings use the full mapping, which may change
 * the length and underlies SameTextW. The table and UpperCaseUnitAt map unit by unit and keep the
 * length.
 */
#include "support/upper_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace trelvan {

std::u16string UpperCaseW(std::u16string_view text) {
  if (text.empty()) return {};
  // Upper-casing can lengthen the text (ß -> SS); retry once with the size ICU asks for.
  std::u16string result(text.size(), u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale name is ICU's root locale, so results do not depend on the user's language.
    const int32_t length =
        u_strToUpper(result.data(), static_cast<int32_t>(result.size()), text.data(),
                     static_cast<int32_t>(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      result.assign(static_cast<size_t>(length), u'\0');
      continue;
    }
    if (U_FAILURE(status)) return std::u16string(text);
    result.resize(static_cast<size_t>(length));
    return result;
  }
  return std::u16string(text);
}

bool SameTextW(std::u16string_view a, std::u16string_view b) {
  // Spares equal texts two conversions; otherwise "straße" matches "STRASSE".
  if (a == b) return true;
  return UpperCaseW(a) == UpperCaseW(b);
}

const std::array<char16_t, 0x10000>& UpperCaseUnits() {
  static const std::array<char16_t, 0x10000> table = [] {
    std::array<char16_t, 0x10000> units{};
    for (UChar32 unit = 0; unit < 0x10000; ++unit) {
      const UChar32 upper = u_toupper(unit);
      // Units without a one-unit upper case, surrogates included, map to themselves.
      const bool oneUnit = !U16_IS_SURROGATE(unit) && upper <= 0xFFFF && !U16_IS_SURROGATE(upper);
      units[static_cast<size_t>(unit)] = static_cast<char16_t>(oneUnit ? upper : unit);
    }
    return units;
  }();
  return table;
}

char16_t UpperCaseUnitAt(std::u16string_view text, size_t index) {
  const char16_t unit = text[index];
  if (!U16_IS_SURROGATE(unit)) return UpperCaseUnits()[unit];
  const bool lead = U16_IS_LEAD(unit);
  const size_t leadAt = lead ? index : index - 1;
  // `leadAt` wraps for a trail at index 0, so that test must come first.
  if ((!lead && index == 0) || leadAt + 1 >= text.size() || !U16_IS_LEAD(text[leadAt]) ||
      !U16_IS_TRAIL(text[leadAt + 1]))
    return unit;
  const UChar32 upper = u_toupper(U16_GET_SUPPLEMENTARY(text[leadAt], text[leadAt + 1]));
  if (upper <= 0xFFFF) return unit;  // would change the text's length
  // For D801 DC28 the pair becomes D801 DC00, and `index` picks the half.
  return static_cast<char16_t>(lead ? U16_LEAD(upper) : U16_TRAIL(upper));
}

}  // namespace trelvan
