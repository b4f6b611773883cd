// The project tree over one pointer list of 100,000 pointers: building the model and a view
// that shows the list expanded with its 50,000th pointer selected; then a rebuild with that
// view open, as after every structural change; then finding the last pointer by its record.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "model/project.h"
#include "ui/models/project_tree_model.h"
#include "ui/widgets/project_tree_view.h"

namespace trelvan {
namespace {

constexpr int kPointers = 100000;
// Rows count from zero: the 50,000th pointer is row 49,999.
constexpr int kSelected = 50000 - 1;

// Built on the first call and then shared, so records keep their addresses from one benchmark to
// the next. The callers reach it before their timed loops, which keeps the building out of the
// results.
TProject& LargeProject() {
  static std::unique_ptr<TProject> project = [] {
    auto made = std::make_unique<TProject>();
    made->tpFileName = u"large.tpx";
    TGroup* group = made->tpGroups.Add();
    group->grName = u"Script";
    TPointerTable* list = group->AddPtrTable();
    list->ptName = u"Dialogue";
    // Every pointer gets its own value, from 0x100000 for the first to 0x161A7C for the last.
    for (int i = 0; i < kPointers; ++i) list->ptPointers.Add()->pnPtr = 0x100000 + 4 * i;
    return made;
  }();
  return *project;
}

TPointerTable* BigList() {
  return LargeProject().tpGroups.First()->grPtrTables.First();
}

// Handling one event can post another, hence the second pass. Neither pass waits for timers that
// are not yet due.
void ProcessUntilIdle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void ShowSelectedPointer(ui::TProjectTreeModel& model, ui::TProjectTreeView& view) {
  const QModelIndex list = model.IndexOfData(BigList());
  // Climbs from the list through its ancestors to the invalid root index, because a list under a
  // collapsed group would stay hidden.
  for (QModelIndex up = list; up.isValid(); up = up.parent()) view.expand(up);
  const QModelIndex pointer = model.index(kSelected, 0, list);
  view.setCurrentIndex(pointer);
  view.scrollTo(pointer);
  ProcessUntilIdle();
}

void BM_ShowExpandedListAndSelect(benchmark::State& state) {
  TProject& project = LargeProject();
  for (auto _ : state) {
    // The model comes before the view, so the view is destroyed first and never outlives its
    // model.
    ui::TProjectTreeModel model;
    ui::TProjectTreeView view;
    view.resize(300, 700);
    model.SetProject(&project);
    view.setModel(&model);
    view.show();
    ShowSelectedPointer(model, view);
    benchmark::DoNotOptimize(view.currentIndex().row());
  }
}
BENCHMARK(BM_ShowExpandedListAndSelect)->Unit(benchmark::kMillisecond);

void BM_RebuildWithListOpen(benchmark::State& state) {
  ui::TProjectTreeModel model;
  ui::TProjectTreeView view;
  view.resize(300, 700);
  model.SetProject(&LargeProject());
  view.setModel(&model);
  view.show();
  ShowSelectedPointer(model, view);
  for (auto _ : state) {
    model.Rebuild();
    // Inside the timing, so work the view put off during the rebuild counts as well.
    ProcessUntilIdle();
  }
  // Compares the record behind a freshly fetched index, as an index taken before the rebuild may
  // be stale.
  if (ui::TProjectTreeModel::DataOf(view.currentIndex()) != BigList()->ptPointers.ItemAt(kSelected))
    state.SkipWithError("the rebuild lost the selected pointer");
}
BENCHMARK(BM_RebuildWithListOpen)->Unit(benchmark::kMillisecond);

void BM_IndexOfLastPointer(benchmark::State& state) {
  ui::TProjectTreeModel model;
  model.SetProject(&LargeProject());
  const TPointer* last = BigList()->ptPointers.Last();
  for (auto _ : state) benchmark::DoNotOptimize(model.IndexOfData(last).row());
}
BENCHMARK(BM_IndexOfLastPointer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  // QApplication picks its platform in the constructor, so this has to come first; no display is
  // then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
