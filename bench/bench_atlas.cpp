// The console insertion against a script inserter on the same job (see common/atlas_job.h):
// `trelvan7 -i console.tpx` and, when TRELVAN_BENCH_ATLAS names an Atlas build, `atlas atlas.rom
// script.txt`, run alternately as whole processes, with each one's peak memory. The two ROMs
// must come out byte-identical. 2,000,000 strings only when TRELVAN_BENCH_HUGE=1.
// TRELVAN_BENCH_KEEP=1 keeps the jobs in the temporary folder; `bench_atlas --write-job=N:DIR`
// only writes the job of N strings into DIR, for running either program by hand.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

#include "common/atlas_job.h"
#include "common/child_process.h"

namespace trelvan::bench {
namespace {

namespace fs = std::filesystem;

// Times two programs as whole child processes on one generated job for each string count, and
// reports wall time, CPU time and peak memory side by side. Jobs are made on first use and kept in
// this process-wide map, which the benchmark reads through `JobOf` and `main` walks at the end to
// delete the folders. One untimed run of each program comes first, so a failed console run or
// differing ROMs stop the benchmark before anything is measured. The `--write-job` mode bypasses
// the benchmark library and the map.
std::map<int32_t, AtlasJob>& Jobs() {
  static std::map<int32_t, AtlasJob> jobs;
  return jobs;
}

/// The job is written in a child process, so this one stays small (see RunChild).
const AtlasJob* JobOf(int32_t n) {
  auto& jobs = Jobs();
  auto found = jobs.find(n);
  // The pointer stays valid as more jobs are added, because `std::map` does not move its elements.
  if (found != jobs.end()) return &found->second;
  AtlasJob job = AtlasJobIn(fs::temp_directory_path() / ("trelvan-bench-atlas-" +
                                                         std::to_string(::getpid()) + "-" +
                                                         std::to_string(n)));
  const fs::path sizes = job.folder / "sizes.txt";
  const pid_t child = fork();
  if (child == 0) {
    const bool written = WriteAtlasJob(n, job);
    // The child changes only its own copy of `job`, so the two sizes travel back through this
    // file. The temporary stream closes at the end of the statement, which matters because `_exit`
    // runs no destructors and flushes no stdio buffers inherited from the parent.
    std::ofstream(sizes) << job.romBytes << ' ' << job.textBytes;
    _exit(written ? 0 : 1);
  }
  int status = 0;
  // A failed fork, a failed wait, a child killed by a signal and a nonzero exit all give null.
  // Nothing enters the map then, so a later call tries again.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return nullptr;
  std::ifstream(sizes) >> job.romBytes >> job.textBytes;
  return &jobs.emplace(n, job).first->second;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_AtlasJob(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  if (n > 200000 && std::getenv("TRELVAN_BENCH_HUGE") == nullptr) {
    state.SkipWithError("set TRELVAN_BENCH_HUGE=1 to run 2,000,000 strings");
    return;
  }
  const AtlasJob* job = JobOf(n);
  if (!job) {
    state.SkipWithError("could not write the job");
    return;
  }
  const std::string atlas = ProgramFromEnvironment("TRELVAN_BENCH_ATLAS", "");
  const std::vector<std::string> ours = {
      ProgramFromEnvironment("TRELVAN_BENCH_PROGRAM", TRELVAN_BIN_DIR "/trelvan7"), "-i",
      job->project.string()};
  const std::vector<std::string> theirs = {atlas, job->atlasRom.string(), job->script.string()};
  const fs::path output = job->folder / "output.txt";
  if (!RunChild(ours, output).ok) {
    state.SkipWithError("the console run failed; see its output in the temporary folder");
    return;
  }
  // An empty name means there is no second program: `theirs` is never run and the atlas counters
  // are left out.
  if (!atlas.empty()) {
    RunChild(theirs, job->folder / "atlas.txt");
    if (Contents(job->destination) != Contents(job->atlasRom)) {
      state.SkipWithError("the two programs wrote different ROMs");
      return;
    }
  }
  // Times are summed for averages, while peaks keep the largest value of any iteration.
  ChildRun ourPeak, theirTotal, theirPeak;
  double ourCpu = 0;
  for (auto _ : state) {
    const ChildRun run = RunChild(ours, output);
    if (!run.ok) {
      state.SkipWithError("the console run failed");
      return;
    }
    // Only this program's wall time is reported; the other program's run in the same iteration
    // does not count towards it.
    state.SetIterationTime(run.seconds);
    ourCpu += run.cpuSeconds;
    ourPeak.peakKiB = std::max(ourPeak.peakKiB, run.peakKiB);
    if (atlas.empty()) continue;
    const ChildRun their = RunChild(theirs, job->folder / "atlas.txt");
    theirTotal.seconds += their.seconds;
    theirTotal.cpuSeconds += their.cpuSeconds;
    theirPeak.peakKiB = std::max(theirPeak.peakKiB, their.peakKiB);
  }
  const auto iterations = static_cast<double>(state.iterations());
  const double romPlusText = static_cast<double>(job->romBytes + job->textBytes);
  state.counters["cpu_ms"] = 1e3 * ourCpu / iterations;
  state.counters["peak_MiB"] = static_cast<double>(ourPeak.peakKiB) / 1024.0;
  // KiB are turned into bytes first: a peak of 2048 KiB over 1,048,576 bytes of ROM and text gives
  // 2.0.
  state.counters["peak_ratio"] = 1024.0 * static_cast<double>(ourPeak.peakKiB) / romPlusText;
  if (atlas.empty()) return;
  state.counters["atlas_ms"] = 1e3 * theirTotal.seconds / iterations;
  state.counters["atlas_cpu_ms"] = 1e3 * theirTotal.cpuSeconds / iterations;
  state.counters["atlas_peak_MiB"] = static_cast<double>(theirPeak.peakKiB) / 1024.0;
}
BENCHMARK(BM_AtlasJob)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(2000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// `--write-job=N:DIR`: writes the job and leaves.
int WriteJobOnly(const char* argument) {
  const char* colon = std::strchr(argument, ':');
  // `atoi` stops at the colon, so `2000:/tmp/job` gives 2000 strings and the folder `/tmp/job`.
  // Text without a leading number gives 0 and is refused.
  const int n = std::atoi(argument);
  if (!colon || n <= 0) {
    std::fprintf(stderr, "usage: bench_atlas --write-job=N:DIR\n");
    return 2;
  }
  AtlasJob job = AtlasJobIn(colon + 1);
  if (!WriteAtlasJob(n, job)) {
    std::fprintf(stderr, "could not write the job into %s\n", colon + 1);
    return 1;
  }
  std::printf("%s\n%s %s %s\n", job.project.string().c_str(), job.atlasRom.string().c_str(),
              job.script.string().c_str(), job.destination.string().c_str());
  return 0;
}

}  // namespace
}  // namespace trelvan::bench

int main(int argc, char** argv) {
  constexpr std::string_view kWriteJob = "--write-job=";
  // This must come before `Initialize` and the check for unrecognized arguments, which would
  // reject the option. It counts only as the sole argument.
  if (argc == 2 && std::string_view(argv[1]).starts_with(kWriteJob))
    return trelvan::bench::WriteJobOnly(argv[1] + kWriteJob.size());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (std::getenv("TRELVAN_BENCH_KEEP")) return 0;
  for (const auto& [n, job] : trelvan::bench::Jobs()) {
    std::error_code ignored;
    // The `error_code` overload does not throw on a filesystem error, so one folder that cannot be
    // removed does not keep the others from being deleted.
    std::filesystem::remove_all(job.folder, ignored);
  }
  return 0;
}
