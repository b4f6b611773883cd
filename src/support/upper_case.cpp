#include "support/upper_case.h"

#include <unicode/ustring.h>

namespace trelvan {

std::u16string UpperCaseW(std::u16string_view text) {
  if (text.empty()) return {};
  // Upper-casing can lengthen the text (ß -> SS); retry once with the size ICU asks for.
  std::u16string result(text.size(), u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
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
  if (a == b) return true;
  return UpperCaseW(a) == UpperCaseW(b);
}

}  // namespace trelvan
