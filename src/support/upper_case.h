#pragma once

#include <string>
#include <string_view>

namespace trelvan {

/// Full Unicode upper-casing (root locale), so "straße" becomes "STRASSE".
std::u16string UpperCaseW(std::u16string_view text);
/// Equality ignoring case, both sides upper-cased as above.
bool SameTextW(std::u16string_view a, std::u16string_view b);

}  // namespace trelvan
