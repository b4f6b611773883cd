#pragma once

#include <cstddef>
#include <string>

#include "model/project.h"
#include "project/load_hooks.h"

namespace trelvan {

/// Reading a project inflates at most this many bytes of archive members in all; a member that
/// would go beyond counts as damaged.
inline constexpr size_t kMaxArchiveMemberSize = size_t{256} << 20;

/// Writes the project to tpDirectory + tpFileName as a project archive: one ".tbl" member per
/// table, one ".txt" member per group, the ".tdt" data file and the settings comment. The file
/// is replaced only once the new archive is complete; on failure the old file is untouched and
/// an error box (SaveFileError) is reported. The project's flags are not changed.
bool WriteProjectArchive(const TProject& project);

/// Reads a project archive into a fresh project and sets tpDirectory and tpFileName from
/// `fileName`. Problems are reported through `hooks`, whose questions are asked about missing
/// ROM files. On false the project has been reset to its defaults. `memberBudget` bounds the
/// bytes inflated from all members together.
bool ReadProjectArchive(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks,
                        size_t memberBudget = kMaxArchiveMemberSize);

}  // namespace trelvan
