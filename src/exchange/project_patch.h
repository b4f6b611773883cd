#pragma once

#include <string>

#include "model/project.h"

namespace trelvan {

/// Writes the patch from the project's source ROM file to its destination ROM file, as they
/// are on disk, to `patchFile` (WritePatchFile: IPS or BPS by the extension). False with a
/// message in `error` when either ROM cannot be read or the patch cannot be written. `warning`
/// as in WritePatchFile.
bool CreateProjectPatch(const TProject& project, const std::u16string& patchFile,
                        std::u16string& error, std::u16string* warning = nullptr);

}  // namespace trelvan
