#include "app/heap_tuning.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/utf.h"

namespace trelvan {
namespace {

constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=";
// About 800 short strings: below that there are too few faults to save.
constexpr off_t kLargeProjectBytes = 32 * 1024;
// A run's peak memory is 15-45 times its project file (short texts pack well); room the run
// never touches costs nothing.
constexpr uintptr_t kHeapPerProjectByte = 64;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
// The largest block glibc still takes from the heap; anything above is mapped on its own.
constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kGrowthStep = 64 << 20;

off_t ProjectBytes(const std::u16string& projectFile) {
  struct stat info {};
  if (::stat(ToUtf8(projectFile).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return info.st_size;
}

bool TunablesChooseHugePages() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return tunables && std::string_view(tunables).find(kHugePages) != std::string_view::npos;
}

/// Half the machine's memory: the kernel refuses to grow the heap by more than it has at once.
uintptr_t LargestReserve() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<uintptr_t>(pages) / 2 * static_cast<uintptr_t>(pageSize);
}

uintptr_t BreakAddress() {
  return reinterpret_cast<uintptr_t>(::sbrk(0));
}

}  // namespace

void TuneHeapForProject(const std::u16string& projectFile) {
  if (TunablesChooseHugePages()) return;
  const off_t projectBytes = ProjectBytes(projectFile);
  if (projectBytes < kLargeProjectBytes) return;
  const uintptr_t reserve = std::min({static_cast<uintptr_t>(projectBytes) * kHeapPerProjectByte,
                                      LargestReserve(), static_cast<uintptr_t>(INT32_MAX)});
  // Fixed thresholds also stop glibc from adjusting them as blocks come and go.
  ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  ::mallopt(M_TRIM_THRESHOLD, INT32_MAX);
  ::mallopt(M_TOP_PAD, static_cast<int>(reserve));
  const uintptr_t before = BreakAddress();
  // One block larger than the free top of a fresh heap makes glibc grow it by the pad; volatile
  // so that the compiler keeps the pair of calls.
  void* volatile nudge = std::malloc(kLargestHeapBlock / 2);
  std::free(nudge);
  ::mallopt(M_TOP_PAD, kGrowthStep);
  const uintptr_t after = BreakAddress();
  // The heap may have been placed elsewhere (no room for the break): then it stays as it is.
  if (after <= before || after - before < reserve / 2) return;
  const uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = after & ~(kHugePage - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace trelvan
