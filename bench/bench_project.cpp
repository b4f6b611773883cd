// Opening and saving a large project: 5 groups, 50 pointer tables and 100,000 strings over a
// 16 MiB ROM, with the strings extracted through standard.tpl on every open.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "common/large_project.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"

namespace trelvan {
namespace {

using bench::LargeProject;
constexpr size_t kRomSize = bench::kLargeRomSize;
const LargeProject& Fixture() {
  return bench::LargeProjectFixture();
}

// Linux reports ru_maxrss in KiB, so 1024 KiB come out as 1 MiB. It is the highest value since the
// process started and never falls, so a save measured after an open still includes the peak of
// that open.
double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void SetMemoryCounters(benchmark::State& state, const LargeProject& large) {
  // Peak memory is set against the bytes the project has to hold: with 16 MiB of ROM and 4 MiB of
  // texts, a peak of 60 MiB gives a ratio of 3.
  const double dataMiB = (kRomSize + large.textBytes) / double(1 << 20);
  state.counters["peak_rss_MiB"] = PeakMiB();
  state.counters["rom_plus_texts_MiB"] = dataMiB;
  state.counters["peak_ratio"] = PeakMiB() / dataMiB;
}

void BM_OpenProject(benchmark::State& state) {
  const LargeProject& large = Fixture();
  for (auto _ : state) {
    // Declared inside the loop, so every open fills an empty project and its destruction is timed
    // too.
    TProject project;
    if (!ReadProjectArchive(project, large.file, ConsoleLoadHooks()))
      state.SkipWithError("open failed");
    benchmark::DoNotOptimize(project.tpGroups.Count());
  }
  SetMemoryCounters(state, large);
}

void BM_SaveProject(benchmark::State& state) {
  const LargeProject& large = Fixture();
  // Read once before the loop, so only writing is timed.
  TProject project;
  if (!ReadProjectArchive(project, large.file, ConsoleLoadHooks()))
    state.SkipWithError("open failed");
  for (auto _ : state) {
    if (!WriteProjectArchive(project)) state.SkipWithError("save failed");
  }
  SetMemoryCounters(state, large);
}

BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Both benchmarks read the fixture's file, so it goes only after they have run.
  trelvan::bench::RemoveLargeProjectFixture();
  trelvan::ReleaseCurrentPlugins();
  return 0;
}
