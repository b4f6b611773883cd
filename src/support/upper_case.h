#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trelvan {

/// Full Unicode upper-casing (root locale), so "straße" becomes "STRASSE".
std::u16string UpperCaseW(std::u16string_view text);
/// Equality ignoring case, both sides upper-cased as above.
bool SameTextW(std::u16string_view a, std::u16string_view b);

/// One-to-one upper case of every code unit outside the surrogates ("я" -> "Я", "ß" stays).
/// Built once; lookups through it keep a text's length, so indexes stay valid.
const std::array<char16_t, 0x10000>& UpperCaseUnits();
/// The code unit at `index` upper-cased one-to-one: a surrogate pair is mapped as its code
/// point, so both halves change together; a lone surrogate stays as it is.
char16_t UpperCaseUnitAt(std::u16string_view text, size_t index);

}  // namespace trelvan
