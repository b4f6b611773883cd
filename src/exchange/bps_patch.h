#pragma once

#include <string>
#include <string_view>

namespace trelvan {

/// The BPS patch that turns `source` into `target`, of any sizes: no metadata, and the CRC32 of
/// the source, the target and the patch at the end. Unchanged bytes are read from the source in
/// place; copies from elsewhere in the source or from earlier in the target (runs of one byte
/// among them) are taken where they are shorter than the bytes themselves.
std::string MakeBpsPatch(std::string_view source, std::string_view target);

}  // namespace trelvan
