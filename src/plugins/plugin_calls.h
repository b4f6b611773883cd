#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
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

/// An exception escaped a plug-in export; what() names the plug-in file and the export.
class EPluginError final : public std::runtime_error {
 public:
  EPluginError(const std::u16string& plugin, const std::string& problem);
  /// The problem without the plug-in's name: "SetVariables raised an exception: ...".
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};

/// What the exception being handled says, after the export's name: "GetData raised an
/// exception: ...". Call it only inside a catch block.
std::string RaisedText(const char* exportName);

/// A checked answer of a plug-in: the copied value, or why the host refused it.
template <typename T>
struct TPluginAnswer final {
  std::optional<T> value;
  /// Why there is no value, starting with the export's name ("GetData returned the length
  /// -5"); empty with a value.
  std::string problem;
  /// The plug-in did answer, but the answer broke the rules and was thrown away.
  bool malformed = false;
};

/// "SetVariables": the image and parameters for the following calls. The image must stay
/// alive and in place until the next call or the end of the operation; the terminator chain
/// (`ends`, nil for none) is copied into the record, so the table may change meanwhile.
/// An image larger than the interface can describe is announced with the largest size.
/// Throws EPluginError.
void CallSetVariables(TDLL& dll, std::span<const uint8_t> rom, const TTableItems* ends,
                      int32_t maxCodes, int32_t align);

/// "GetStrings" at offset `x` with fixed length `size` (< 1: not fixed). The strings are
/// copied and the plug-in's list is given back through "DisposeStrings" at once. No value
/// when the plug-in gave no list, a malformed one (negative or oversized lengths, a count
/// that disagrees with the chain, bytes missing) or raised an exception.
TPluginAnswer<TByteStrings> CallGetStrings(const TDLL& dll, int32_t x, int32_t size);

/// "GetData" for the strings of one pointer; the bytes are copied and released through the
/// plug-in at once. No value when the plug-in returned a negative or oversized length, no
/// bytes for a positive length, or raised an exception; callers treat that as a failed pointer.
TPluginAnswer<std::string> CallGetData(const TDLL& dll, const TByteStrings& strings);

/// "NeedEnd" as a signed integer. Throws EPluginError.
int32_t CallNeedEnd(const TDLL& dll);
/// "GetMethod". Throws EPluginError.
TMethod CallGetMethod(const TDLL& dll);
/// "Description" as raw bytes; nothing when the export is missing, its result malformed, or it
/// raised an exception.
std::optional<std::string> CallDescription(const TDLL& dll);

}  // namespace trelvan
