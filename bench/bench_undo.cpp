// The undo history: one keystroke recorded as a step, Undo of Restore Source Text over a group
// of 100,000 strings, and the memory a history of 100 typing steps keeps.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/project.h"
#include "pointers/text_extraction.h"
#include "tables/table_items.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace trelvan {
namespace {

constexpr int kStrings = 100000;

// One group of 100,000 strings of about 40 characters, behind one pointer each, decoded by an
// ASCII table; every translation differs from its original.
struct TUndoProject {
  // Projects().Add() makes the project inside this workspace, and the three pointers below point
  // into it, so they may be used only while the fixture lives.
  TWorkspace workspace;
  TProject* project = nullptr;
  TGroup* group = nullptr;
  TPointerTable* list = nullptr;

  TUndoProject() {
    project = workspace.Projects().Add();
    TTable* table = project->tpTables.Add();
    // Codes 0x20 to 0x7E give 95 one-byte items, for example 0x41 for "A".
    for (int code = 0x20; code < 0x7F; ++code) {
      TTableItem* item = table->tbChars.Add();
      item->tiCodes = std::string(1, static_cast<char>(code));
      item->tiString = std::u16string(1, static_cast<char16_t>(code));
    }
    // Runs after the last item is added, so the statistics cover the whole table.
    UpdateTableStats(*table);
    group = project->tpGroups.Add();
    group->grName = u"Script";
    list = group->AddPtrTable();
    list->ptSrcTable = list->ptDestTable = table;
    for (int i = 0; i < kStrings; ++i) {
      TPointer* pointer = list->ptPointers.Add();
      pointer->pnTable1 = pointer->pnTable2 = table;
      TString* string = pointer->pnStrings.Add();
      // The fixed part has 38 characters and the number adds one to five, so originals are 39 to
      // 43 bytes long.
      string->stOriginal = "THE KING GAVE THE HERO A SWORD NUMBER " + std::to_string(i);
      string->stNew = u"Der Koenig gab dem Helden ein Schwert Nr. " +
                      std::u16string(std::to_string(i).begin(), std::to_string(i).end());
    }
  }
};

void BM_TypingStep(benchmark::State& state) {
  TUndoProject fixture;
  TPointer& pointer = *fixture.list->ptPointers.First();
  TString& string = *pointer.pnStrings.First();
  std::u16string text = string.stNew;
  // A simulated clock built from constants, so the time stamps do not depend on how fast the
  // machine runs.
  int64_t at = 0;
  for (auto _ : state) {
    text += u'a';
    // Reaching 2001 characters cuts the text to 40, which keeps the cost of one keystroke bounded
    // however many iterations run.
    if (text.size() > 2000) text.resize(40);
    // Every tenth keystroke comes after a pause and starts a step of its own.
    at += (state.iterations() % 10 == 0) ? 5000 : 100;
    fixture.workspace.TypeTranslation(*fixture.project, u"Typing", *fixture.list, pointer, string,
                                      text, std::nullopt, at);
  }
}
BENCHMARK(BM_TypingStep);

void BM_UndoRestoreSourceText100k(benchmark::State& state) {
  TUndoProject fixture;
  // Done once before the loop, so only undoing this step is measured.
  fixture.workspace.EditStrings(*fixture.project, u"Restore Source Text of group Script",
                                [&] { RestoreGroup(*fixture.project, *fixture.group); });
  for (auto _ : state) {
    fixture.workspace.Undo(*fixture.project);
    // Redo puts the step back outside the timing; without it the second iteration would have
    // nothing to undo.
    state.PauseTiming();
    fixture.workspace.Redo(*fixture.project);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoRestoreSourceText100k)->Unit(benchmark::kMillisecond);

void BM_RestoreSourceTextAsStep100k(benchmark::State& state) {
  TUndoProject fixture;
  for (auto _ : state) {
    fixture.workspace.EditStrings(*fixture.project, u"Restore Source Text of group Script",
                                  [&] { RestoreGroup(*fixture.project, *fixture.group); });
    // Undo brings the translations back untimed, so the next iteration again has 100,000 strings
    // to change.
    state.PauseTiming();
    fixture.workspace.Undo(*fixture.project);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RestoreSourceTextAsStep100k)->Unit(benchmark::kMillisecond);

// A translator's hundred steps: a sentence typed into each of 100 strings.
void BM_TypingHistoryMemory(benchmark::State& state) {
  TUndoProject fixture;
  for (auto _ : state) {
    int64_t at = 0;
    TPointer* pointer = fixture.list->ptPointers.First();
    for (int step = 0; step < 100; ++step, pointer = fixture.list->ptPointers.Next(pointer)) {
      TString& string = *pointer->pnStrings.First();
      std::u16string text = string.stNew;
      // The suffix has 29 characters and each call passes the whole text so far, which makes 2,900
      // calls for the 100 strings.
      for (char16_t letter : std::u16string(u" und noch ein paar Worte dazu")) {
        text += letter;
        fixture.workspace.TypeTranslation(*fixture.project, u"Typing", *fixture.list, *pointer,
                                          string, text, std::nullopt, at += 100);
      }
      // Together with the 100 added by the next keystroke, this puts 5,100 between the last letter
      // of one string and the first of the next.
      at += 5000;
    }
    const TEditHistory& history = *fixture.workspace.HistoryOf(*fixture.project);
    state.counters["steps"] = static_cast<double>(history.StepCount());
    state.counters["history_bytes"] = static_cast<double>(history.MemoryUse());
  }
}
// Fixed at one iteration because text and history carry over: a second pass would lengthen the
// same strings and add to the same history, changing both counters.
BENCHMARK(BM_TypingHistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvan

BENCHMARK_MAIN();
