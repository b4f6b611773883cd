#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plugins/plugin_host.h"
#include "tables/table.h"

namespace trelvan {

/// Byte strings as they cross the plug-in boundary.
using TByteStrings = std::vector<std::string>;

/// Limits beyond which a plug-in result counts as nonsense.
inline constexpr int32_t kMaxPluginStringCount = 1 << 20;
inline constexpr int32_t kMaxPluginBytes = 1 << 26;

/// "SetVariables": the image and parameters for the following calls. The image must stay
/// alive and in place until the next call or the end of the operation; the terminator chain
/// (`ends`, nil for none) is copied into the record, so the table may change meanwhile.
/// An image larger than the interface can describe is announced with the largest size.
void CallSetVariables(TDLL& dll, std::span<const uint8_t> rom, const TTableItems* ends,
                      int32_t maxCodes, int32_t align);

/// "GetStrings" at offset `x` with fixed length `size` (< 1: not fixed). The strings are
/// copied and the plug-in's list is given back through "DisposeStrings" at once. Nothing
/// when the plug-in gave no list or a malformed one (negative or oversized lengths, a count
/// that disagrees with the chain, bytes missing).
std::optional<TByteStrings> CallGetStrings(const TDLL& dll, int32_t x, int32_t size);

/// "GetData" for the strings of one pointer; the bytes are copied and released through the
/// plug-in at once. Nothing when the plug-in returned a negative or oversized length, or no
/// bytes for a positive length; callers treat that as a failed pointer.
std::optional<std::string> CallGetData(const TDLL& dll, const TByteStrings& strings);

/// "NeedEnd" as a signed integer.
int32_t CallNeedEnd(const TDLL& dll);
/// "GetMethod".
TMethod CallGetMethod(const TDLL& dll);
/// "Description" as raw bytes; nothing when the export is missing or its result malformed.
std::optional<std::string> CallDescription(const TDLL& dll);

}  // namespace trelvan
