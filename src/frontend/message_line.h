#pragma once

#include <cstdint>
#include <string>

namespace trelvan {

/// The line of the message area for a report: "source (Line number n): text" and its shorter
/// forms, with "[Kind] " in front for every kind but 0. The kind and line-number texts come
/// from the message table in the current language.
std::u16string FormatMessageLine(int32_t kind, const std::u16string& source, int32_t line,
                                 const std::u16string& text);

/// The name of a message kind (1..4), empty for 0 and unknown kinds.
std::u16string MessageKindName(int32_t kind);

}  // namespace trelvan
