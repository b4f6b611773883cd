#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trelvan {

enum TPatchFormat : uint8_t {
  pfUnknown = 0,
  pfIps = 1,
  pfBps = 2,
};

/// The format a patch file name asks for by its extension: ".ips" or ".bps", in any case.
TPatchFormat PatchFormatOf(std::u16string_view fileName);

/// The line that explains an unknown extension of `fileName`.
std::u16string UnknownPatchFormatText(std::u16string_view fileName);

/// Writes the patch that turns `source` into `target` to `patchFile`, as IPS or BPS by its
/// extension, through a temporary file: on failure any old file of that name is left whole.
/// False with a message in `error` for an unknown extension, differences IPS cannot express,
/// or a failed write.
bool WritePatchFile(const std::u16string& patchFile, std::string_view source,
                    std::string_view target, std::u16string& error);

}  // namespace trelvan
