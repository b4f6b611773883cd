// The window over the large benchmark project (100,000 strings in 50 pointer lists): opening it
// through the open command, then selecting its biggest pointer list in the tree and showing
// its strings, each until the window is idle again. Then one list of 100,000 strings: showing
// it, jumping to its last line and one keystroke in the translation pane; the filter by
// translation status over it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListView>
#include <QTest>
#include <memory>

#include "common/large_project.h"
#include "model/project_lifecycle.h"
#include "plugins/plugin_host.h"
#include "support/utf.h"
#include "tables/table_items.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/translate_memo.h"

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

/// A project held in memory with one pointer list of 100,000 strings of 40 characters.
TProject* AddHundredThousandStrings(TMainForm& form) {
  TProject* project = form.OpenProjects().Add();
  InitNewProject(*project, u"strings");
  TTable& table = *project->tpTables.Add();
  table.tbName = u"Main";
  for (int c = 0x20; c < 0x7F; ++c) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(1, static_cast<char>(c));
    item->tiString = std::u16string(1, static_cast<char16_t>(c));
  }
  AddEndItem(table)->tiCodes = "\xFF";
  UpdateTableStats(table);
  TGroup& group = *project->tpGroups.Add();
  group.grName = u"Script";
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"Dialogue";
  for (int i = 0; i < 100000; ++i) {
    TPointer& pointer = *list.ptPointers.Add();
    pointer.pnTable1 = pointer.pnTable2 = &table;
    TString& string = *pointer.pnStrings.Add();
    string.stOriginal = "Original text of the string number " + std::to_string(i);
    string.stNew = u"Translated text of the string " + FromUtf8(std::to_string(i));
  }
  return project;
}

void BM_StringListOfHundredThousand(benchmark::State& state) {
  double showMs = 0;
  double jumpMs = 0;
  double keyMs = 0;
  for (auto _ : state) {
    TMainForm form(SettingsFile());
    form.show();
    TProject* project = AddHundredThousandStrings(form);
    WaitUntilIdle();
    QElapsedTimer timer;
    timer.start();
    form.RefreshProjectTabs(form.OpenProjects().IndexOf(project));
    SelectList(form, project->tpGroups.First()->grPtrTables.First());
    const qint64 shown = timer.nsecsElapsed();
    form.GotoLine(100000);
    WaitUntilIdle();
    const qint64 jumped = timer.nsecsElapsed();
    form.TranslateMemo()->setFocus();
    QTest::keyClick(form.TranslateMemo(), Qt::Key_A);
    form.UpdateStatusPanels();
    WaitUntilIdle();
    const qint64 typed = timer.nsecsElapsed();
    if (form.StringList()->currentIndex().row() != 99999) state.SkipWithError("no jump");
    showMs += shown / 1e6;
    jumpMs += (jumped - shown) / 1e6;
    keyMs += (typed - jumped) / 1e6;
    state.SetIterationTime(typed / 1e9);
    project->tpSaved = true;
  }
  state.counters["show_ms"] = showMs / state.iterations();
  state.counters["jump_ms"] = jumpMs / state.iterations();
  state.counters["keystroke_ms"] = keyMs / state.iterations();
}

BENCHMARK(BM_StringListOfHundredThousand)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

/// The same list through the status filter: only untranslated strings, only problems, all
/// again, and a jump to the next untranslated string, which with every string translated goes
/// through the whole list and round.
void BM_StatusFilterOfHundredThousand(benchmark::State& state) {
  double untranslatedMs = 0;
  double problemsMs = 0;
  double allMs = 0;
  double jumpMs = 0;
  for (auto _ : state) {
    TMainForm form(SettingsFile());
    form.show();
    TProject* project = AddHundredThousandStrings(form);
    form.RefreshProjectTabs(form.OpenProjects().IndexOf(project));
    SelectList(form, project->tpGroups.First()->grPtrTables.First());
    QElapsedTimer timer;
    timer.start();
    form.StringFilter()->setCurrentIndex(1);
    WaitUntilIdle();
    const qint64 untranslated = timer.nsecsElapsed();
    form.StringFilter()->setCurrentIndex(2);
    WaitUntilIdle();
    const qint64 problems = timer.nsecsElapsed();
    form.StringFilter()->setCurrentIndex(0);
    WaitUntilIdle();
    const qint64 all = timer.nsecsElapsed();
    form.Execute(TCommand::MenuSearchNextUntranslated);
    WaitUntilIdle();
    const qint64 jumped = timer.nsecsElapsed();
    if (form.StringList()->model()->rowCount() != 100000) state.SkipWithError("rows lost");
    untranslatedMs += untranslated / 1e6;
    problemsMs += (problems - untranslated) / 1e6;
    allMs += (all - problems) / 1e6;
    jumpMs += (jumped - all) / 1e6;
    state.SetIterationTime(jumped / 1e9);
    project->tpSaved = true;
  }
  state.counters["untranslated_ms"] = untranslatedMs / state.iterations();
  state.counters["problems_ms"] = problemsMs / state.iterations();
  state.counters["all_ms"] = allMs / state.iterations();
  state.counters["jump_ms"] = jumpMs / state.iterations();
}

BENCHMARK(BM_StatusFilterOfHundredThousand)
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
