#pragma once

#include <filesystem>
#include <string_view>

namespace trelvan {

/// Writes `bytes` to `path` through a temporary file in the same folder, which replaces the old
/// file only once it is complete and on disk. On false any old file is untouched and no
/// temporary file is left behind. A new file gets the usual permissions; a replaced one keeps
/// its own. A file without any write permission is not replaced.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace trelvan
