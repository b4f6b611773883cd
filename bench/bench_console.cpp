// The whole console insertion, process start to written ROM: `trelvan7 -i project.tpx` on one
// group of N strings behind 4-byte pointers with one insert range, timed from the spawn to the
// child's exit, with the child's peak memory. 2,000,000 strings only when
// TRELVAN_BENCH_HUGE=1 (building that project takes a while). TRELVAN_BENCH_KEEP=1 keeps the
// projects in the temporary folder, to profile the program on them. TRELVAN_BENCH_PROGRAM names
// another build of the program (beside its own Lib/) to compare with.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "common/child_process.h"
#include "common/sentences.h"
#include "model/project.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPointerArea = 0x100;

struct ConsoleProject {
  fs::path folder;
  fs::path file;
  size_t romBytes = 0;
  size_t textBytes = 0;  ///< originals plus translations (two bytes a character) in memory
};

/// Writes the ROMs and the project of N strings into `folder`.
ConsoleProject MakeProject(int32_t n, const fs::path& folder) {
  ConsoleProject made;
  made.folder = folder;
  fs::create_directories(made.folder);
  made.file = made.folder / "console.tpx";

  FillCodePageList(ProgramCodePageList());
  SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string&) {});

  TProject project;
  project.tpDirectory = FromUtf8(made.folder.string() + "/");
  project.tpFileName = u"console.tpx";
  project.tpSourceROM = FromUtf8((made.folder / "source.rom").string());
  project.tpDestinationROM = FromUtf8((made.folder / "translated.rom").string());
  project.SetCodePage(65001);
  TTable& table = *project.tpTables.Add();
  table.tbName = u"Main";
  for (int c = 0x20; c < 0x7F; ++c) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(1, static_cast<char>(c));
    item->tiString = std::u16string(1, static_cast<char16_t>(c));
  }
  AddEndItem(table)->tiCodes = "\xFF";
  UpdateTableStats(table);

  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Script";
  group.grPlugin = u"standard.tpl";
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"Dialogue";
  list.ptSrcTable = &table;
  list.SetPointerSize(4);

  // Originals are short codes, translations sentences: the range must hold the translations.
  std::string rom(static_cast<size_t>(kPointerArea) + 4 * static_cast<size_t>(n), '\0');
  bench::Sentences script(n);
  size_t translated = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t pointerAt = kPointerArea + 4 * i;
    const auto textAt = static_cast<int32_t>(rom.size());
    const std::string original = "T" + std::to_string(i) + "\xFF";
    rom += original;
    for (int b = 0; b < 4; ++b)
      rom[static_cast<size_t>(pointerAt + b)] = static_cast<char>(textAt >> (8 * b));
    TPointer& pointer = *list.ptPointers.Add();
    pointer.pnPos = pointer.pnInsertPos = pointerAt;
    pointer.pnPtr = textAt;
    pointer.pnTable1 = &table;
    TString& string = *pointer.pnStrings.Add();
    string.stOriginal = original;
    string.stNew = FromUtf8(script.Next());
    translated += string.stNew.size() + 1;
    made.textBytes += original.size() + 2 * string.stNew.size();
  }
  TBlock& block = *group.grBlocks.Add();
  block.blStart = static_cast<int32_t>(rom.size());
  block.blCount = static_cast<int32_t>(translated + translated / 8 + 64);
  rom.resize(rom.size() + static_cast<size_t>(block.blCount), '\0');
  made.romBytes = rom.size();
  std::ofstream(made.folder / "source.rom", std::ios::binary).write(rom.data(), rom.size());
  std::ofstream(made.folder / "translated.rom", std::ios::binary).write(rom.data(), rom.size());
  if (!WriteProjectArchive(project)) std::fprintf(stderr, "could not write the project\n");
  return made;
}

std::map<int32_t, ConsoleProject>& Projects() {
  static std::map<int32_t, ConsoleProject> projects;
  return projects;
}

/// The project is made in a child process: the peak memory the kernel reports for a spawned
/// program includes the memory of the process that spawned it, so this one stays small.
const ConsoleProject& ProjectOf(int32_t n) {
  auto& projects = Projects();
  auto found = projects.find(n);
  if (found != projects.end()) return found->second;
  ConsoleProject made;
  made.folder = fs::temp_directory_path() /
                ("trelvan-bench-console-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  made.file = made.folder / "console.tpx";
  const fs::path sizes = made.folder / "sizes.txt";
  const pid_t child = fork();
  if (child == 0) {
    const ConsoleProject written = MakeProject(n, made.folder);
    std::ofstream(sizes) << written.romBytes << ' ' << written.textBytes;
    _exit(0);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  std::ifstream(sizes) >> made.romBytes >> made.textBytes;
  return projects.emplace(n, made).first->second;
}

/// Runs the console insertion with its output going to `output`.
bench::ChildRun RunConsole(const ConsoleProject& project, const fs::path& output) {
  const std::string program =
      bench::ProgramFromEnvironment("TRELVAN_BENCH_PROGRAM", TRELVAN_BIN_DIR "/trelvan7");
  return bench::RunChild({program, "-i", project.file.string()}, output);
}

/// The run must have inserted everything: a slow failure would look like a fast success.
bool InsertedEverything(const fs::path& output) {
  std::stringstream text;
  text << std::ifstream(output).rdbuf();
  const std::string lines = text.str();
  return lines.find("Inserting text...") != std::string::npos &&
         lines.find("not enough space") == std::string::npos &&
         lines.find("Failed") == std::string::npos && lines.find("Unable") == std::string::npos;
}

void BM_ConsoleInsertion(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  if (n > 200000 && std::getenv("TRELVAN_BENCH_HUGE") == nullptr) {
    state.SkipWithError("set TRELVAN_BENCH_HUGE=1 to run 2,000,000 strings");
    return;
  }
  const ConsoleProject& project = ProjectOf(n);
  const fs::path output = project.folder / "console.txt";
  const bench::ChildRun first = RunConsole(project, output);
  if (!first.ok || !InsertedEverything(output)) {
    state.SkipWithError("the console run failed; see its output in the temporary folder");
    return;
  }
  long peakKiB = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const bench::ChildRun run = RunConsole(project, output);
    if (!run.ok) {
      state.SkipWithError("the console run failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    cpuSeconds += run.cpuSeconds;
    peakKiB = std::max(peakKiB, run.peakKiB);
  }
  const double peakBytes = 1024.0 * static_cast<double>(peakKiB);
  state.counters["child_cpu_ms"] = 1e3 * cpuSeconds / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = peakBytes / 1e6;
  state.counters["rom_plus_text_MB"] =
      static_cast<double>(project.romBytes + project.textBytes) / 1e6;
  state.counters["peak_ratio"] =
      peakBytes / static_cast<double>(project.romBytes + project.textBytes);
}
BENCHMARK(BM_ConsoleInsertion)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(2000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (std::getenv("TRELVAN_BENCH_KEEP")) return 0;
  for (const auto& [n, project] : trelvan::Projects()) {
    std::error_code ignored;
    std::filesystem::remove_all(project.folder, ignored);
  }
  return 0;
}
