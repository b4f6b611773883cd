#include "app/heap_tuning.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/utf.h"

namespace trelvan {
namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=";
// Huge pages only pay when the heap grows by whole 2 MiB pages at a time.
constexpr std::string_view kSettings = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";
// About 4,000 short strings: below that the second start takes longer than the faults saved.
constexpr off_t kLargeProjectBytes = 64 * 1024;

bool IsLargeProject(const std::u16string& projectFile) {
  struct stat info {};
  return ::stat(ToUtf8(projectFile).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size >= kLargeProjectBytes;
}

}  // namespace

void RestartWithHeapTuning(char** argv, const std::u16string& projectFile) {
  const char* current = std::getenv(kTunables);
  // Also what stops the restarted program from starting again.
  if (current && std::string_view(current).find(kHugePages) != std::string_view::npos) return;
  if (!IsLargeProject(projectFile)) return;
  const std::optional<std::string> previous =
      current ? std::optional<std::string>(current) : std::nullopt;
  std::string settings(kSettings);
  if (previous && !previous->empty()) settings = *previous + ":" + settings;
  if (::setenv(kTunables, settings.c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  // Not started again: run untuned, with the environment the user gave.
  if (previous)
    ::setenv(kTunables, previous->c_str(), 1);
  else
    ::unsetenv(kTunables);
}

}  // namespace trelvan
