#pragma once

#include <string>
#include <vector>

#include "model/group.h"

namespace trelvan {

/// Appends an insert range to the group's grBlocks for each line of `List` ("start-finish" in
/// hexadecimal, or "finish" alone for a range from 0). A bad number, or a finish below the
/// start, is reported to the message list with `FileName` and the line index and the line is
/// skipped; blank lines are skipped. Returns the ranges added, in order; the caller makes the
/// tree nodes, selects the last one and marks the project modified.
std::vector<TBlock*> BlocksListAdd(TGroup& group, const std::vector<std::u16string>& List,
                                   const std::u16string& FileName);

/// BlocksListAdd with the lines of a list file (see ReadListFile); nothing when it is unreadable.
std::vector<TBlock*> BlocksListAddFile(TGroup& group, const std::u16string& fileName,
                                       uint32_t codePage);

}  // namespace trelvan
