// Translation status over one list of 100,000 strings: counting the translated strings the
// first time (every original decoded), again with nothing changed, and after one edit; the
// state of every string (every translation encoded) the first time and again.
#include <benchmark/benchmark.h>

#include <string>

#include "model/pointer_table.h"
#include "support/utf.h"
#include "tables/table_items.h"
#include "workspace/string_status.h"

namespace trelvan {
namespace {

constexpr int kStrings = 100000;

// Every third string still holds its original, as a list half way through its translation.
struct TStatusList {
  TTable table;
  TPointerTable list;

  TStatusList() {
    for (int code = 0x20; code < 0x7F; ++code) {
      TTableItem* item = table.tbChars.Add();
      item->tiCodes = std::string(1, static_cast<char>(code));
      item->tiString = std::u16string(1, static_cast<char16_t>(code));
    }
    UpdateTableStats(table);
    for (int i = 0; i < kStrings; ++i) {
      TPointer& pointer = *list.ptPointers.Add();
      pointer.pnTable1 = pointer.pnTable2 = &table;
      TString& string = *pointer.pnStrings.Add();
      string.stOriginal = "Original text of the string number " + std::to_string(i);
      string.stNew = i % 3 == 2 ? FromUtf8(string.stOriginal)
                                : u"Translated text of string " + FromUtf8(std::to_string(i));
    }
  }
};

TStatusList& List() {
  static TStatusList list;
  return list;
}

void BM_CountFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    TStringStatusCache cache;
    benchmark::DoNotOptimize(cache.Count(List().list));
  }
}
BENCHMARK(BM_CountFirstTime)->Unit(benchmark::kMillisecond);

void BM_CountAgain(benchmark::State& state) {
  TStringStatusCache cache;
  cache.Count(List().list);
  for (auto _ : state) benchmark::DoNotOptimize(cache.Count(List().list));
}
BENCHMARK(BM_CountAgain)->Unit(benchmark::kMillisecond);

void BM_CountAfterOneEdit(benchmark::State& state) {
  TStringStatusCache cache;
  cache.Count(List().list);
  TString& edited = *List().list.ptPointers.ItemAt(kStrings / 2)->pnStrings.First();
  int keystroke = 0;
  for (auto _ : state) {
    edited.stNew += static_cast<char16_t>(u'a' + keystroke++ % 26);
    benchmark::DoNotOptimize(cache.Count(List().list));
  }
}
BENCHMARK(BM_CountAfterOneEdit)->Unit(benchmark::kMillisecond);

void StatesOfAll(TStringStatusCache& cache) {
  TPointerTable& list = List().list;
  for (const TPointer& pointer : list.ptPointers)
    for (const TString& string : pointer.pnStrings)
      benchmark::DoNotOptimize(cache.StateOf(list, pointer, string, false));
}

void BM_StatesFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    TStringStatusCache cache;
    StatesOfAll(cache);
  }
}
BENCHMARK(BM_StatesFirstTime)->Unit(benchmark::kMillisecond);

void BM_StatesAgain(benchmark::State& state) {
  TStringStatusCache cache;
  StatesOfAll(cache);
  for (auto _ : state) StatesOfAll(cache);
}
BENCHMARK(BM_StatesAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvan

BENCHMARK_MAIN();
