#pragma once

#include <string>
#include <vector>

namespace trelvan {

/// The seven lines of the "-?" usage text for the given program version.
std::vector<std::u16string> UsageLines(const std::u16string& version);

}  // namespace trelvan
