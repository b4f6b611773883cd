#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "insert/best_fit.h"
#include "support/packed_strings.h"

namespace trelvan {

/// One step of the list's and of the group's progress, `count` times.
void NotifyProgressSteps(int64_t count);

/// Sets Copy and CopyOfs of every string sorted for the best fit: the first string before it
/// whose bytes (`data`, by Node) hold its own, and where they start in it. `onString` runs once
/// a string.
void FindStringCopies(std::vector<TTextStringInf>& strings, const TPackedStrings& data,
                      const std::function<void()>& onString);

}  // namespace trelvan
