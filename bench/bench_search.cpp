// Find Next and Replace All over a project of 200,000 strings: the large fixture read twice,
// the groups of the second copy appended to the first.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/large_project.h"
#include "frontend/text_search.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"

namespace trelvan {
namespace {

constexpr int kMarkEvery = 10;

struct TwoCopies {
  TProject project;
  TProject donor;  ///< owns the tables the appended groups refer to
  int32_t strings = 0;
  TString* first = nullptr;
  TString* last = nullptr;
};

TwoCopies& Project() {
  static const std::unique_ptr<TwoCopies> copies = [] {
    auto made = std::make_unique<TwoCopies>();
    const bench::LargeProject& large = bench::LargeProjectFixture();
    if (!ReadProjectArchive(made->project, large.file, ConsoleLoadHooks()) ||
        !ReadProjectArchive(made->donor, large.file, ConsoleLoadHooks()))
      return made;
    while (TGroup* group = made->donor.tpGroups.First())
      made->project.tpGroups.Add(made->donor.tpGroups.Extract(group));
    for (TGroup& group : made->project.tpGroups)
      for (TPointerTable& list : group.grPtrTables)
        for (TPointer& pointer : list.ptPointers)
          for (TString& string : pointer.pnStrings) {
            if (!made->first) made->first = &string;
            made->last = &string;
            ++made->strings;
          }
    return made;
  }();
  return *copies;
}

/// Puts `word` after the first word of every tenth string.
void MarkEveryTenth(TProject& project, const std::u16string& word) {
  int n = 0;
  for (TGroup& group : project.tpGroups)
    for (TPointerTable& list : group.grPtrTables)
      for (TPointer& pointer : list.ptPointers)
        for (TString& string : pointer.pnStrings)
          if (n++ % kMarkEvery == 0) string.stNew.insert(11, word);
}

TFindNextResult Walk(TwoCopies& copies, TSearchTextRec& request) {
  return FindNext(copies.project, request, TSearchStart{copies.first, 0}, TSearchEvents{});
}

/// A Find Next that walks the whole project: the text is only in the last string.
void BM_FindNextWholeProject(benchmark::State& state) {
  TwoCopies& copies = Project();
  if (copies.strings == 0) return state.SkipWithError("the fixture did not open");
  copies.last->stNew += u" Zebra";
  const bool matchCase = state.range(0) != 0;
  for (auto _ : state) {
    TSearchTextRec request{true, false, false, u"zEBRA", {}, 0};
    if (matchCase) request = TSearchTextRec{true, false, false, u"Zebra", {}, soMatchCase};
    const TFindNextResult result = Walk(copies, request);
    if (result.end != TFindNextEnd::Found) state.SkipWithError("not found");
  }
  copies.last->stNew.resize(copies.last->stNew.size() - 6);
  state.counters["strings"] = copies.strings;
}

/// Replace All without prompts of a word in every tenth string.
void BM_ReplaceAll(benchmark::State& state) {
  TwoCopies& copies = Project();
  if (copies.strings == 0) return state.SkipWithError("the fixture did not open");
  MarkEveryTenth(copies.project, u"lantern ");
  int32_t replaced = 0;
  for (auto _ : state) {
    TSearchTextRec request{true, true, true, u"LANTERN", u"torch", 0};
    replaced = Walk(copies, request).replacements;
    state.PauseTiming();
    TSearchTextRec back{true, true, true, u"torch", u"lantern", soMatchCase};
    Walk(copies, back);
    state.ResumeTiming();
  }
  if (replaced != (copies.strings + kMarkEvery - 1) / kMarkEvery)
    state.SkipWithError("wrong number of replacements");
  state.counters["replacements"] = replaced;
}

BENCHMARK(BM_FindNextWholeProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  trelvan::bench::RemoveLargeProjectFixture();
  trelvan::ReleaseCurrentPlugins();
  return 0;
}
