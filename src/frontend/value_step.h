#pragma once

#include <string_view>

#include "frontend/value_check.h"
#include "frontend/value_rows.h"
#include "workspace/workspace.h"

namespace trelvan {

/// CheckValue as an undo step of `workspace`: a value that changes is recorded as one step
/// named after the row and its new value.
TValueCheck CheckValueAsStep(TWorkspace& workspace, TProject& project, const TValue& row,
                             std::u16string_view text);

}  // namespace trelvan
