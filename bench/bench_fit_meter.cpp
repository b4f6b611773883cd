// The fit meter of the translation pane over the 200,000-string project (groups of 40,000
// strings). The project's lists get its table as their destination table first, so the trial
// insertion encodes every translation, as in a translated project.
//
// Each round types a key, lets the pause run out and types one more key `offset` ms after the
// meter's trial run was due to start, so that key lands while the window takes its copy or while
// the run works on its thread. Measured per round:
// - settle_ms: from that last key to the meter showing its answer;
// - key_delay_ms: from when the key was due to when the window had handled it (a late timer
//   counts, as a busy window thread delays a real key just so); key_delay_idle_ms is the same
//   for a key that lands in the pause, when nothing is copied or run: what typing costs anyway;
// - loop_gap_ms: the longest stretch without an event-loop turn (a 1 ms timer) from when the run
//   was due until the meter settled; pause_loop_gap_ms the same while the pause ran out, when
//   nothing of the meter ran: how long a shared machine keeps the window's thread waiting anyway.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/large_project.h"
#include "exchange/project_file.h"
#include "plugins/plugin_host.h"
#include "ui/main_window/main_form.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/translate_memo.h"

namespace trelvan {
namespace {

using ui::TFitMeter;
using ui::TMainForm;

/// Every list encodes its translations with the project's table.
void EncodeTranslations(TProject& project) {
  TTable* table = project.tpTables.First();
  for (TGroup& group : project.tpGroups)
    for (TPointerTable& list : group.grPtrTables) {
      list.ptDestTable = table;
      for (TPointer& pointer : list.ptPointers) pointer.pnTable2 = table;
    }
}

/// Turns the event loop until the meter shows the answer of the latest edit.
bool WaitForMeter(TFitMeter& meter, int timeoutMs) {
  QEventLoop loop;
  QObject::connect(&meter, &TFitMeter::measured, &loop, &QEventLoop::quit);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  QElapsedTimer waited;
  waited.start();
  loop.exec();
  return waited.elapsed() < timeoutMs;
}

struct Round {
  double settleMs = 0;
  double keyDelayMs = 0;
  double loopGapMs = 0;
  double pauseLoopGapMs = 0;  ///< while the pause runs out: nothing of the meter's runs yet
};

Round TypeDuringARun(TMainForm& form, int offsetMs) {
  TFitMeter& meter = *form.FitMeter();
  QWidget* memo = form.TranslateMemo();
  Round round;
  QElapsedTimer clock;
  clock.start();
  qint64 lastTurn = 0;
  QTimer turns;
  turns.setTimerType(Qt::PreciseTimer);
  turns.setInterval(1);
  qint64 runDue = 0;
  QObject::connect(&turns, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    double& gap = now < runDue ? round.pauseLoopGapMs : round.loopGapMs;
    gap = std::max(gap, (now - lastTurn) / 1e6);
    lastTurn = now;
  });

  QTest::keyClick(memo, Qt::Key_X);
  runDue = clock.nsecsElapsed() + qint64{TFitMeter::kPauseMs} * 1000000;
  const qint64 keyDue = runDue + qint64{offsetMs} * 1000000;
  lastTurn = clock.nsecsElapsed();
  turns.start();
  QEventLoop wait;
  qint64 keyDone = 0;
  QTimer key;
  key.setTimerType(Qt::PreciseTimer);
  key.setSingleShot(true);
  QObject::connect(&key, &QTimer::timeout, [&] {
    QTest::keyClick(memo, Qt::Key_Y);
    keyDone = clock.nsecsElapsed();
    wait.quit();
  });
  key.start(static_cast<int>(std::max<qint64>(0, (keyDue - clock.nsecsElapsed()) / 1000000)));
  wait.exec();
  round.keyDelayMs = std::max<qint64>(0, keyDone - keyDue) / 1e6;
  round.settleMs = WaitForMeter(meter, 30000) ? (clock.nsecsElapsed() - keyDone) / 1e6 : -1;
  turns.stop();
  return round;
}

void BM_FitMeterWhileTyping(benchmark::State& state) {
  const bench::LargeProject& fixture = bench::InsertionProjectFixture();
  TMainForm form(fixture.folder / "trelvan7.cfg");
  form.show();
  form.OpenFile(ui::ToQString(fixture.file));
  QApplication::processEvents();
  if (form.OpenProjects().Count() != 1) {
    state.SkipWithError("the window could not open the project");
    return;
  }
  TProject& project = *form.OpenProjects().First();
  if (!form.Selection().CurrentString()) {
    state.SkipWithError("no string is shown after opening");
    return;
  }
  EncodeTranslations(project);
  form.TranslateMemo()->setFocus();
  form.TranslateMemo()->moveCursor(QTextCursor::End);
  // The first answer after opening, so that every round starts from a settled meter.
  if (form.FitMeter()->Pending()) WaitForMeter(*form.FitMeter(), 30000);

  // Keys from just before the run's copy is taken to well into the run; the first lands in the
  // pause, while nothing runs, and gives what a key costs anyway.
  constexpr int kIdleOffset = -150;
  const int offsets[] = {kIdleOffset, -2, 0, 1, 2, 5, 10, 20, 40, 80, 160, 320};
  double idleKeyDelayMs = 0;
  std::vector<double> keyDelays;  // of the keys that land while a copy or a run is under way
  Round worst;
  double settleSum = 0;
  int rounds = 0;
  for (auto _ : state) {
    for (const int offset : offsets) {
      const Round round = TypeDuringARun(form, offset);
      if (round.settleMs < 0) {
        state.SkipWithError("the meter did not settle");
        return;
      }
      worst.settleMs = std::max(worst.settleMs, round.settleMs);
      worst.loopGapMs = std::max(worst.loopGapMs, round.loopGapMs);
      worst.pauseLoopGapMs = std::max(worst.pauseLoopGapMs, round.pauseLoopGapMs);
      settleSum += round.settleMs;
      ++rounds;
      double& keyDelay = offset == kIdleOffset ? idleKeyDelayMs : worst.keyDelayMs;
      keyDelay = std::max(keyDelay, round.keyDelayMs);
      if (offset != kIdleOffset) keyDelays.push_back(round.keyDelayMs);
    }
  }
  state.counters["settle_ms_mean"] = settleSum / rounds;
  state.counters["settle_ms_max"] = worst.settleMs;
  std::sort(keyDelays.begin(), keyDelays.end());
  state.counters["key_delay_ms_median"] = keyDelays[keyDelays.size() / 2];
  state.counters["key_delay_ms_p90"] = keyDelays[keyDelays.size() * 9 / 10];
  state.counters["key_delay_ms_max"] = worst.keyDelayMs;
  state.counters["key_delay_idle_ms_max"] = idleKeyDelayMs;
  state.counters["loop_gap_ms_max"] = worst.loopGapMs;
  state.counters["pause_loop_gap_ms_max"] = worst.pauseLoopGapMs;
  state.counters["group_strings"] =
      project.tpGroups.First()->grPtrTables.Count() *
      project.tpGroups.First()->grPtrTables.First()->ptPointers.Count();
  project.tpSaved = true;  // nothing to ask when the window closes
}

BENCHMARK(BM_FitMeterWhileTyping)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The longest step of a run on the window thread: copying one chunk of the shown group.
void BM_CopyStepOfAGroup(benchmark::State& state) {
  const bench::LargeProject& fixture = bench::InsertionProjectFixture();
  TProject project;
  if (!ReadProjectFile(project, fixture.file, ConsoleLoadHooks())) {
    state.SkipWithError("could not read the project");
    return;
  }
  EncodeTranslations(project);
  const TGroup& group = *project.tpGroups.First();
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = std::make_unique<TGroupSnapshot>(project, group, emLongestMatch);
    state.ResumeTiming();
    copy->CopyMore(TFitMeter::kCopyChunk);
    // A copy is freed on a thread of its own.
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_CopyStepOfAGroup)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace trelvan

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  trelvan::bench::InsertionProjectFixture();
  trelvan::ui::SetMessageBoxAnswerer([](trelvan::ui::TLocMessageForm&) { return 2; });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  trelvan::bench::RemoveLargeProjectFixture();
  trelvan::ReleaseCurrentPlugins();
  return 0;
}
