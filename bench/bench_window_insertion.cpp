// Recalculate And Insert All from the window (offscreen) against the console's insertion of the
// same 200,000-string project, alternately in one process, so both see the same machine load.
// The window's run also records every turn of its event loop (a 5 ms timer): the longest stretch
// without one is how long the progress dialog could not repaint. Processor time of the whole
// process (the window runs the engine on a worker thread) is given beside wall time: on a shared
// machine the wall time of either run varies a lot.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/console_insertion.h"
#include "common/large_project.h"
#include "exchange/project_file.h"
#include "frontend/command_rules.h"
#include "plugins/plugin_host.h"
#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main_window/main_form.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan {
namespace {

using ui::TMainForm;

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Run {
  double ms = 0;
  double cpuMs = 0;
  double longestGapMs = 0;  ///< window only: longest stretch without an event-loop turn
  int gapsOver100Ms = 0;
};

/// The console run, with the project read beforehand and not counted.
Run ConsoleInsert(const bench::LargeProject& fixture, benchmark::State& state) {
  TProject project;
  if (!ReadProjectFile(project, fixture.file, ConsoleLoadHooks())) {
    state.SkipWithError("the console could not read the project");
    return {};
  }
  malloc_trim(0);
  QElapsedTimer timer;
  timer.start();
  const double cpu = ProcessCpuMs();
  if (InsertAllGroups(project) != ceAllInserted) state.SkipWithError("the console run failed");
  return {timer.nsecsElapsed() / 1e6, ProcessCpuMs() - cpu};
}

Run WindowInsert(TMainForm& form) {
  std::vector<qint64> turns;
  QElapsedTimer timer;
  // Fires at most every 5 ms while the event loop turns; a zero timer would keep the window's
  // thread busy beside the worker.
  QTimer turnCounter;
  turnCounter.setInterval(5);
  QObject::connect(&turnCounter, &QTimer::timeout, [&] { turns.push_back(timer.nsecsElapsed()); });
  turnCounter.start();
  timer.start();
  const double cpu = ProcessCpuMs();
  turns.push_back(0);
  form.Execute(TCommand::MenuProjectTextInsert);
  turns.push_back(timer.nsecsElapsed());
  Run run;
  run.ms = turns.back() / 1e6;
  run.cpuMs = ProcessCpuMs() - cpu;
  turnCounter.stop();
  for (size_t i = 1; i < turns.size(); ++i) {
    const double gap = (turns[i] - turns[i - 1]) / 1e6;
    run.longestGapMs = std::max(run.longestGapMs, gap);
    if (gap > 100) ++run.gapsOver100Ms;
  }
  if (auto* progress = form.findChild<ui::TMyProgressDialog*>()) progress->close();
  return run;
}

void BM_InsertAllWindowAgainstConsole(benchmark::State& state) {
  const bench::LargeProject& fixture = bench::InsertionProjectFixture();
  TMainForm form(fixture.folder / "trelvan7.cfg");
  form.show();
  form.OpenFile(ui::ToQString(fixture.file));
  QApplication::processEvents();
  if (form.OpenProjects().Count() != 1) {
    state.SkipWithError("the window could not open the project");
    return;
  }
  Run console, window;
  double longestGap = 0;
  for (auto _ : state) {
    // Each run starts from a consolidated heap (the console's after reading its project):
    // otherwise the freeing of one run's project is paid by the first large allocation of the next.
    malloc_trim(0);
    const Run run = WindowInsert(form);
    const Run consoleRun = ConsoleInsert(fixture, state);
    console.ms += consoleRun.ms;
    console.cpuMs += consoleRun.cpuMs;
    window.ms += run.ms;
    window.cpuMs += run.cpuMs;
    window.gapsOver100Ms += run.gapsOver100Ms;
    longestGap = std::max(longestGap, run.longestGapMs);
    state.SetIterationTime(run.ms / 1e3);
  }
  const double runs = double(state.iterations());
  state.counters["console_ms"] = console.ms / runs;
  state.counters["console_cpu_ms"] = console.cpuMs / runs;
  state.counters["window_ms"] = window.ms / runs;
  state.counters["window_cpu_ms"] = window.cpuMs / runs;
  state.counters["window_over_console"] = window.ms / console.ms;
  state.counters["window_over_console_cpu"] = window.cpuMs / console.cpuMs;
  state.counters["longest_gap_ms"] = longestGap;
  state.counters["gaps_over_100ms"] = window.gapsOver100Ms / runs;
  form.OpenProjects().First()->tpSaved = true;  // nothing to ask when the window closes
}

BENCHMARK(BM_InsertAllWindowAgainstConsole)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  trelvan::bench::InsertionProjectFixture();
  // Nothing may wait for a user: boxes are answered, the result list is not shown.
  trelvan::ui::SetMessageBoxAnswerer([](trelvan::ui::TLocMessageForm&) { return 2; });
  trelvan::ui::SetInsertResultShower([](trelvan::ui::TInsertResultDialog&) {});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  trelvan::bench::RemoveLargeProjectFixture();
  trelvan::ReleaseCurrentPlugins();
  return 0;
}
