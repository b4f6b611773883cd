#pragma once

#include <string>
#include <vector>

namespace trelvan {

/// Starts `program` with `arguments` in `folder` as a process of its own session that outlives
/// ours and is not our child. No shell reads the arguments. SIGXFSZ is given back its default
/// action, which the programs here ignore for their own writes. False when it could not start.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder);

}  // namespace trelvan
