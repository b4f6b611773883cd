#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelvan::bench {

/// One finished child process, timed from its spawn to its exit.
struct ChildRun {
  bool ok = false;  ///< exited with status 0
  double seconds = 0;
  double cpuSeconds = 0;  ///< user plus system time: the machine may be shared
  long peakKiB = 0;
};

/// Runs `argv` (the program first) with standard input from /dev/null and standard output into
/// `output`. Spawned, not forked: the peak memory the kernel reports for a forked child includes
/// the memory of its parent.
ChildRun RunChild(const std::vector<std::string>& argv, const std::filesystem::path& output);

/// The program to time: `variable` when the environment sets it, else `fallback`.
std::string ProgramFromEnvironment(const char* variable, const std::string& fallback);

}  // namespace trelvan::bench
