#pragma once

#include <string>

#include "model/project.h"
#include "project/load_hooks.h"

namespace trelvan {

/// Whether `fileName` is read by the legacy importer: a ".tpj" file, in any letter case.
bool IsLegacyProjectFile(const std::u16string& fileName);

/// Reads a project file into a fresh project: a ".tpj" file (any letter case) through the
/// legacy importer, any other file as a project archive. Sets tpDirectory and tpFileName from
/// `fileName`. Problems are reported through `hooks`, whose questions are asked about missing
/// files. On false the project has been reset to its defaults.
bool ReadProjectFile(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks);

/// Appends a new project to `projects` and reads `fileName` into it. On failure the project is
/// removed and released again, so no half-read project stays in the list, and nil is returned.
TProject* OpenProjectFile(TProjects& projects, const std::u16string& fileName,
                          const TLoadHooks& hooks);

}  // namespace trelvan
