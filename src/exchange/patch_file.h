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

/// The line that warns that an IPS patch also shortens the ROM, in the interface language.
std::u16string IpsTruncationText();

/// Writes the patch that turns `source` into `target` to `patchFile`, as IPS or BPS by its
/// extension, through a temporary file: on failure any old file of that name is left whole.
/// False with a message in `error` for an unknown extension, differences IPS cannot express,
/// or a failed write. A written patch that some patchers may not apply whole (an IPS patch
/// with a truncation record) puts IpsTruncationText in `warning` when it is given, else
/// empties it.
bool WritePatchFile(const std::u16string& patchFile, std::string_view source,
                    std::string_view target, std::u16string& error,
                    std::u16string* warning = nullptr);

}  // namespace trelvan
