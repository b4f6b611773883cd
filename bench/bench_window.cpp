// The window over the large benchmark project (100,000 strings in 50 pointer lists): opening it
// through the open command, then selecting its biggest pointer list in the tree and showing
// its strings, each until the window is idle again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <memory>

#include "common/large_project.h"
#include "plugins/plugin_host.h"
#include "support/utf.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"

namespace trelvan {
namespace {

using ui::TMainForm;

void WaitUntilIdle() {
  QApplication::processEvents(QEventLoop::AllEvents);
}

TPointerTable* BiggestList(TProject& project) {
  TPointerTable* biggest = nullptr;
  for (TGroup& group : project.tpGroups)
    for (TPointerTable& list : group.grPtrTables)
      if (!biggest || list.ptPointers.Count() > biggest->ptPointers.Count()) biggest = &list;
  return biggest;
}

/// Selects the list in the tree and shows it in the string list, as a double click does.
void SelectList(TMainForm& form, TPointerTable* list) {
  const QModelIndex node = form.TreeModel()->IndexOfData(list);
  form.Tree()->setCurrentIndex(node);
  form.Tree()->scrollTo(node);
  emit form.Tree()->nodeDoubleClicked(node);
  WaitUntilIdle();
}

std::filesystem::path SettingsFile() {
  return bench::LargeProjectFixture().folder / "trelvan7.cfg";
}

void BM_WindowOpenAndSelectBiggestList(benchmark::State& state) {
  const QString file = ui::ToQString(bench::LargeProjectFixture().file);
  double openMs = 0;
  double selectMs = 0;
  for (auto _ : state) {
    TMainForm form(SettingsFile());
    form.show();
    WaitUntilIdle();
    QElapsedTimer timer;
    timer.start();
    form.OpenFile(file);
    WaitUntilIdle();
    const qint64 opened = timer.nsecsElapsed();
    TPointerTable* list = BiggestList(*form.OpenProjects().First());
    SelectList(form, list);
    const qint64 selected = timer.nsecsElapsed();
    if (form.StringList()->model()->rowCount() != list->ptPointers.Count())
      state.SkipWithError("the list did not show its strings");
    openMs += opened / 1e6;
    selectMs += (selected - opened) / 1e6;
    state.SetIterationTime(selected / 1e9);
  }
  state.counters["open_ms"] = openMs / state.iterations();
  state.counters["select_ms"] = selectMs / state.iterations();
}

BENCHMARK(BM_WindowOpenAndSelectBiggestList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  trelvan::bench::LargeProjectFixture();
  // A project that fails to open would ask in a box; answer it instead of waiting.
  trelvan::ui::SetMessageBoxAnswerer([](trelvan::ui::TLocMessageForm&) { return 2; });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  trelvan::bench::RemoveLargeProjectFixture();
  trelvan::ReleaseCurrentPlugins();
  return 0;
}
