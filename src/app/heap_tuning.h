#pragma once

#include <string>

namespace trelvan {

/// Starts the program again with glibc's allocator told to back its heap with transparent huge
/// pages and to grow it in large steps, unless the environment already asks for huge pages.
/// A console insertion allocates a few blocks per string; on 4 KiB pages most of a large run is
/// the kernel serving page faults. A small project is left alone: starting again costs more
/// than it saves there. Returns only when the program is not started again.
void RestartWithHeapTuning(char** argv, const std::u16string& projectFile);

}  // namespace trelvan
