#pragma once

#include <string>

namespace trelvan {

/// Prepares glibc's allocator for the console insertion of a large project: the heap is grown
/// once, by about what the run will need, and that part is backed by transparent huge pages;
/// later growth comes in large steps and nothing is given back before the exit. A console
/// insertion allocates a few blocks per string, and on 4 KiB pages most of a large run was the
/// kernel serving page faults. A small project is left alone, and so is an environment that
/// already chooses huge pages for the allocator (GLIBC_TUNABLES).
void TuneHeapForProject(const std::u16string& projectFile);

}  // namespace trelvan
