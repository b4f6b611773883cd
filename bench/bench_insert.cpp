// Insertion of one large seek-same group: the whole engine run split into its data passes,
// the containment pass and the placement, plus the containment search alone and the pairwise
// scan it replaces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/sentences.h"
#include "insert/best_fit.h"
#include "insert/containment.h"
#include "insert/insert_engine.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan {
namespace {

constexpr int32_t kRanges = 32;
constexpr int32_t kGap = 61;

/// N strings of 4 to 200 text-like bytes, about a third cut out of earlier ones (at any
/// offset, so some cannot be reused with alignment 2), in two tables with alignment 1 and 2,
/// and 32 insert ranges of uneven sizes with gaps between them, together as large as the data.
struct BenchGroup {
  TProject project;
  TGroup* group = nullptr;
  std::vector<std::string> strings;

  explicit BenchGroup(int32_t n) {
    std::mt19937 rng(20240611u + n);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static constexpr char kLetters[] = "etaoinshrdlucmfwypvbgkjqxz ETAOINSHRDLU.,!?'";
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (i >= 16 && uniform(0, 2) == 0) {
        const std::string& from = strings[uniform(0, i - 1)];
        const int len = uniform(4, int(from.size()));
        strings.push_back(from.substr(uniform(0, int(from.size()) - len), len));
      } else {
        std::string s(uniform(4, 200), ' ');
        for (auto& c : s) c = kLetters[uniform(0, sizeof kLetters - 2)];
        strings.push_back(std::move(s));
      }
      total += int64_t(strings.back().size());
    }

    group = project.tpGroups.Add();
    group->grName = u"Bench";
    group->grPlugin = u"standard.tpl";
    int32_t position = 0;
    for (int32_t alignment : {1, 2}) {
      TPointerTable* table = group->AddPtrTable();
      table->ptName = alignment == 1 ? u"Align1" : u"Align2";
      table->SetPointerSize(4);
      table->SetAlignment(alignment);
      const int32_t from = alignment == 1 ? 0 : n / 2;
      const int32_t to = alignment == 1 ? n / 2 : n;
      for (int32_t i = from; i < to; ++i) {
        TPointer* pointer = table->ptPointers.Add();
        pointer->pnPos = pointer->pnInsertPos = position;
        position += 4;
        pointer->pnStrings.Add()->stOriginal = strings[i];
      }
    }

    // Uneven ranges: sizes proportional to 1..32 in a shuffled order, odd starts included.
    std::vector<int32_t> weights(kRanges);
    for (int32_t r = 0; r < kRanges; ++r) weights[r] = r + 1;
    std::shuffle(weights.begin(), weights.end(), rng);
    const int64_t weightSum = kRanges * (kRanges + 1) / 2;
    int64_t start = position + 3;
    for (int32_t r = 0; r < kRanges; ++r) {
      TBlock* block = group->grBlocks.Add();
      block->blStart = int32_t(start);
      block->blCount = int32_t(total * weights[r] / weightSum + 1);
      start += block->blCount + kGap;
    }
    project.tpROM.assign(size_t(start), 0);
  }
};

TDLLs& Plugins() {
  static TDLLs plugins;
  if (plugins.Empty()) {
    SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR));
    LoadPlugin(plugins, u"standard.tpl");
  }
  return plugins;
}

/// The engine's byte strings in the order its string sort leaves them.
std::vector<std::string_view> SortedLikeTheEngine(const BenchGroup& g) {
  std::vector<TTextStringInf> order(g.strings.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i].Node = int32_t(i);
    order[i].SLen =
        int32_t(g.strings[i].size() + (i >= g.strings.size() / 2 ? g.strings[i].size() % 2 : 0));
  }
  StringSort(order, 0, int32_t(order.size()) - 1);
  std::vector<std::string_view> views;
  for (const auto& s : order) views.push_back(g.strings[s.Node]);
  return views;
}

using Clock = std::chrono::steady_clock;

/// Processor time of this thread: the machine may be shared, so wall time alone misleads.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Mark {
  Clock::time_point wall;
  double cpu;
};
Mark Now() {
  return {Clock::now(), ThreadSeconds()};
}
double Wall(const Mark& a, const Mark& b) {
  return std::chrono::duration<double>(b.wall - a.wall).count();
}

void BM_InsertGroupText(benchmark::State& state) {
  if (Plugins().Empty()) {
    state.SkipWithError("standard.tpl not found in " TRELVAN_BIN_DIR "/Lib");
    return;
  }
  BenchGroup g(int32_t(state.range(0)));
  // The two unnamed pass starts mark containment and placement.
  std::vector<Mark> marks;
  int32_t missing = 0;
  TInsertionHooks hooks;
  hooks.ptrTableStarted = [&](const std::u16string& name, int32_t) {
    if (name.empty()) marks.push_back(Now());
  };
  hooks.notEnoughSpace = [&](const std::u16string&, int32_t bytes) { missing += bytes; };
  const TInsertionHooks old = SetInsertionHooks(hooks);
  double wall[3] = {}, cpu[3] = {};
  bool allInserted = true;
  for (auto _ : state) {
    marks.clear();
    missing = 0;
    const Mark begin = Now();
    allInserted = InsertGroupText(*g.group, g.project, Plugins());
    const Mark end = Now();
    if (marks.size() != 2) break;
    const Mark* bounds[4] = {&begin, &marks[0], &marks[1], &end};
    for (int i = 0; i < 3; ++i) {
      wall[i] += Wall(*bounds[i], *bounds[i + 1]);
      cpu[i] += bounds[i + 1]->cpu - bounds[i]->cpu;
    }
  }
  SetInsertionHooks(old);
  const double runs = double(state.iterations());
  const char* names[3] = {"data", "containment", "placement"};
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string(names[i]) + "_s"] = wall[i] / runs;
    state.counters[std::string(names[i]) + "_cpu_s"] = cpu[i] / runs;
  }
  state.counters["missing_bytes"] = missing;
  state.counters["all_inserted"] = allInserted;
}
BENCHMARK(BM_InsertGroupText)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// First fit in a large table without seek-same at alignment 2 over many uneven ranges: every
/// string used to walk the whole free list, which grows with the strings placed.
void BM_FirstFitPlacement(benchmark::State& state) {
  if (Plugins().Empty()) {
    state.SkipWithError("standard.tpl not found in " TRELVAN_BIN_DIR "/Lib");
    return;
  }
  const auto n = int32_t(state.range(0));
  std::mt19937 rng(7u + uint32_t(n));
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TProject project;
  TGroup* group = project.tpGroups.Add();
  group->grName = u"FirstFit";
  group->grPlugin = u"standard.tpl";
  TPointerTable* table = group->AddPtrTable();
  table->ptName = u"Align2";
  table->SetPointerSize(4);
  table->SetAlignment(2);
  table->ptSeekSame = false;
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    TPointer* pointer = table->ptPointers.Add();
    pointer->pnPos = pointer->pnInsertPos = 4 * i;
    const std::string text(size_t(uniform(3, 60)), char('a' + i % 26));
    pointer->pnStrings.Add()->stOriginal = text;
    total += int64_t(text.size()) + 1;
  }
  int64_t start = 4 * int64_t(n) + 1;
  for (int32_t r = 0; r < n / 8; ++r) {
    TBlock* block = group->grBlocks.Add();
    block->blStart = int32_t(start);
    block->blCount = uniform(8, int(16 * total / n));
    start += block->blCount + 3;
  }
  project.tpROM.assign(size_t(start), 0);
  for (auto _ : state) benchmark::DoNotOptimize(InsertGroupText(*group, project, Plugins()));
}
BENCHMARK(BM_FirstFitPlacement)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// 2,000,000 strings only when TRELVAN_BENCH_HUGE=1: making them takes a while.
bool SkippedAsHuge(benchmark::State& state) {
  if (state.range(0) <= 200000 || std::getenv("TRELVAN_BENCH_HUGE") != nullptr) return false;
  state.SkipWithError("set TRELVAN_BENCH_HUGE=1 to run 2,000,000 strings");
  return true;
}

void ContainmentSizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10000, 50000, 200000, 2000000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_Containment(benchmark::State& state) {
  if (SkippedAsHuge(state)) return;
  BenchGroup g(int32_t(state.range(0)));
  const auto views = SortedLikeTheEngine(g);
  for (auto _ : state) benchmark::DoNotOptimize(FindContainers(views));
}
BENCHMARK(BM_Containment)->Apply(ContainmentSizes);

/// Sentences of a few dozen common words, longest first as the engine orders them: every
/// gram is common, which made a search through shared grams quadratic.
void BM_ContainmentSentences(benchmark::State& state) {
  if (SkippedAsHuge(state)) return;
  bench::Sentences sentences(int32_t(state.range(0)));
  std::vector<std::string> strings(size_t(state.range(0)));
  for (auto& s : strings) s = sentences.Next();
  std::stable_sort(strings.begin(), strings.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  const std::vector<std::string_view> views(strings.begin(), strings.end());
  for (auto _ : state) benchmark::DoNotOptimize(FindContainers(views));
}
BENCHMARK(BM_ContainmentSentences)->Apply(ContainmentSizes);

/// Random upper-case words as in the script inserter's job (common/atlas_job.h): no string
/// holds another, so all the search has to do is prove that.
void BM_ContainmentNoneContained(benchmark::State& state) {
  if (SkippedAsHuge(state)) return;
  std::mt19937 rng(20261218u);
  const auto uniform = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  std::vector<std::string> strings(size_t(state.range(0)));
  for (auto& s : strings) {
    for (int w = uniform(2, 12); w > 0; --w) {
      if (!s.empty()) s += ' ';
      for (int l = uniform(2, 9); l > 0; --l) s += static_cast<char>('A' + uniform(0, 25));
    }
    s += '\0';
  }
  std::stable_sort(strings.begin(), strings.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  const std::vector<std::string_view> views(strings.begin(), strings.end());
  for (auto _ : state) benchmark::DoNotOptimize(FindContainers(views));
}
BENCHMARK(BM_ContainmentNoneContained)->Apply(ContainmentSizes);

void BM_ContainmentPairwise(benchmark::State& state) {
  BenchGroup g(int32_t(state.range(0)));
  const auto views = SortedLikeTheEngine(g);
  for (auto _ : state) benchmark::DoNotOptimize(FindContainersPairwise(views));
}
BENCHMARK(BM_ContainmentPairwise)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace trelvan

BENCHMARK_MAIN();
