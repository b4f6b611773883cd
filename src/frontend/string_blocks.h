#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// Strings as text: each translation followed by a line "{END}" and an empty line, line ends
/// as CR LF, the form group texts are stored in.
std::u16string JoinStringBlocks(const std::vector<std::u16string>& translations);

/// The translations of such a text, in order. The line after each "{END}" is passed over; a
/// last block without its "{END}" counts as well, so a text without any gives one block.
std::vector<std::u16string> SplitStringBlocks(std::u16string_view text);

}  // namespace trelvan
