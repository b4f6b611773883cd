// Dictionary generation over a 1 MiB working text with 256 slots (the search stopped at the slot
// count) and the optimising builder on the same text and on 1 MiB scripts in three languages;
// what the builders save.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/script_lines.h"
#include "common/sentences.h"
#include "dict/dictionary_text.h"
#include "dict/encoded_size.h"
#include "dict/optimal_dictionary.h"
#include "dict/word_search.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"
#include "support/utf.h"

namespace trelvan {
namespace {

constexpr size_t kTextSize = 1 << 20;
constexpr int32_t kSlots = 256;
constexpr int32_t kMaxWordLen = 8;
constexpr int32_t kThreshold = 2;  // one-byte codes

// Script-like text: lines of words drawn from a 3,000-word vocabulary with a Zipf-like spread,
// some lines ending in a blanked code escape, every line ended by CR LF.
const std::u16string& WorkingText() {
  static const std::u16string text = [] {
    std::mt19937 random(2024);
    static constexpr char16_t kLetters[] = u"eeettaaooiinnsshrrdlucmfwypvbgk";
    std::vector<std::u16string> vocabulary(3000);
    for (std::u16string& word : vocabulary) {
      word.resize(2 + random() % 8);
      for (char16_t& c : word) c = kLetters[random() % 31];
    }
    std::vector<double> weights(vocabulary.size());
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / std::pow(i + 1.0, 1.1);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    std::u16string out;
    while (out.size() < kTextSize) {
      const int words = 5 + static_cast<int>(random() % 10);
      for (int w = 0; w < words; ++w) {
        if (w > 0) out += u' ';
        out += vocabulary[pick(random)];
      }
      out += random() % 3 == 0 ? u".\t\t\t\r\n" : u".\r\n";
    }
    out.resize(kTextSize);
    return out;
  }();
  return text;
}

void BM_GenerateStopAtSlots(benchmark::State& state) {
  TWordSearchCallbacks callbacks;
  callbacks.stopAtSlots = [] { return true; };
  size_t found = 0;
  for (auto _ : state) {
    std::vector<TDictWord> words =
        SearchWords(WorkingText(), kMaxWordLen, kThreshold, kSlots, callbacks);
    OrderByWeight(words);
    found = words.size();
    benchmark::DoNotOptimize(words);
  }
  state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_GenerateStopAtSlots)->Unit(benchmark::kMillisecond);

void BM_OptimalDictionary(benchmark::State& state) {
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<TDictWord> words =
        BuildOptimalDictionary(WorkingText(), kMaxWordLen, kThreshold, kSlots);
    found = words.size();
    benchmark::DoNotOptimize(words);
  }
  state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_OptimalDictionary)->Unit(benchmark::kMillisecond);

// The same over 1 MiB of script lines in English (0), Russian (1) and Japanese (2).
void BM_OptimalDictionaryScript(benchmark::State& state) {
  bench::ScriptLines lines(static_cast<bench::TScriptLanguage>(state.range(0)), 2026);
  std::u16string text;
  while (text.size() < kTextSize) text += FromUtf8(lines.Next()) + u"\r\n";
  text.resize(kTextSize);
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<TDictWord> words =
        BuildOptimalDictionary(text, kMaxWordLen, kThreshold, kSlots);
    found = words.size();
    benchmark::DoNotOptimize(words);
  }
  state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_OptimalDictionaryScript)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The worst text for the counted groups: 1 MiB of lines of one letter, words of up to 64
// characters, so that every group overlaps itself and repeats nearly everywhere.
void BM_OptimalDictionaryOneLetter(benchmark::State& state) {
  std::u16string text;
  while (text.size() < kTextSize) text += std::u16string(998, u'a') + u"\r\n";
  text.resize(kTextSize);
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<TDictWord> words = BuildOptimalDictionary(text, 64, kThreshold, kSlots);
    found = words.size();
    benchmark::DoNotOptimize(words);
  }
  state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_OptimalDictionaryOneLetter)->Unit(benchmark::kMillisecond);

// Not timed for speed: the bytes each builder saves on the text, as counters.
void BM_BytesSaved(benchmark::State& state) {
  TWordSearchCallbacks callbacks;
  callbacks.stopAtSlots = [] { return true; };
  const TDictionaryText gathered{WorkingText(), 0};
  TDictionarySizes searched;
  TDictionarySizes optimal;
  for (auto _ : state) {
    std::vector<TDictWord> words =
        SearchWords(WorkingText(), kMaxWordLen, kThreshold, kSlots, callbacks);
    OrderByWeight(words);
    searched = MeasureDictionary(gathered, words, kSlots, kThreshold - 1);
    optimal = MeasureDictionary(
        gathered, BuildOptimalDictionary(WorkingText(), kMaxWordLen, kThreshold, kSlots), kSlots,
        kThreshold - 1);
  }
  state.counters["plain"] = static_cast<double>(searched.plain);
  state.counters["searchSaved"] = static_cast<double>(searched.Saved());
  state.counters["optimalSaved"] = static_cast<double>(optimal.Saved());
}
BENCHMARK(BM_BytesSaved)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bytes both builders save on the demo project's script with 64 slots, one-byte codes and
// words of up to `state.range(0)` characters: the Dialogue list is linked to a dictionary group.
// The word search counts twice: stopped at the slot count and run to its end.
void BM_DemoScriptSaved(benchmark::State& state) {
  SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"));
  LoadPlugins(NewCurrentPlugins());
  TProject project;
  if (!ReadProjectArchive(project, FromUtf8(TRELVAN_BIN_DIR "/../demo/demo.tpx"),
                          ConsoleLoadHooks())) {
    state.SkipWithError("the demo project did not open");
    return;
  }
  TGroup* dictionary = project.tpGroups.Add();
  dictionary->grIsDictionary = true;
  dictionary->grDictMaxWordLen = static_cast<int32_t>(state.range(0));
  project.tpGroups.First()->grPtrTables.First()->ptDictionary = dictionary;
  const TDictionaryText gathered = GatherDictionaryText(project, *dictionary);
  constexpr int32_t kDemoSlots = 64;
  const int32_t threshold = DictionaryThreshold(*dictionary);
  TDictionarySizes searched;
  TDictionarySizes stopped;
  TDictionarySizes optimal;
  TWordSearchCallbacks stopAtSlots;
  stopAtSlots.stopAtSlots = [] { return true; };
  for (auto _ : state) {
    // The search answered Yes at the slot count, and run to its end (answered No).
    std::vector<TDictWord> first = SearchWords(gathered.text, dictionary->grDictMaxWordLen,
                                               threshold, kDemoSlots, stopAtSlots);
    OrderByWeight(first);
    stopped = MeasureDictionary(gathered, first, kDemoSlots, threshold - 1);
    std::vector<TDictWord> words =
        SearchWords(gathered.text, dictionary->grDictMaxWordLen, threshold, 0);
    OrderByWeight(words);
    searched = MeasureDictionary(gathered, words, kDemoSlots, threshold - 1);
    optimal = MeasureDictionary(
        gathered,
        BuildOptimalDictionary(gathered.text, dictionary->grDictMaxWordLen, threshold, kDemoSlots),
        kDemoSlots, threshold - 1);
  }
  state.counters["plain"] = static_cast<double>(searched.plain);
  state.counters["searchSaved"] = static_cast<double>(searched.Saved());
  state.counters["stoppedSaved"] = static_cast<double>(stopped.Saved());
  state.counters["optimalSaved"] = static_cast<double>(optimal.Saved());
  state.counters["ratioStopped"] = static_cast<double>(optimal.Saved()) /
                                   static_cast<double>(std::max<int64_t>(stopped.Saved(), 1));
  state.counters["ratio"] = static_cast<double>(optimal.Saved()) /
                            static_cast<double>(std::max<int64_t>(searched.Saved(), 1));
  ReleaseCurrentPlugins();
}
BENCHMARK(BM_DemoScriptSaved)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Two kinds of script in three languages: lines of a few thousand words with Zipf's spread, and
// sentences of some fifty common words.
struct TSavedConfig {
  bool fewWords;
  bench::TScriptLanguage language;
  int32_t slots;
  int32_t maxWordLen;
  int32_t threshold;
};

// 2,000 strings of the config's script, gathered as a dictionary run gathers them.
TDictionaryText ScriptText(const TSavedConfig& config) {
  bench::ScriptLines lines(config.language, 2026);
  bench::Sentences sentences(2000, config.language);
  TDictionaryText gathered;
  for (int i = 0; i < 2000; ++i)
    gathered.text += FromUtf8(config.fewWords ? sentences.Next() : lines.Next()) + u"\r\n";
  return gathered;
}

// What the optimiser saves over what the word search run to its end (the stop question
// answered No) saves on the same text and slots.
double SavedRatio(const TSavedConfig& config) {
  const TDictionaryText gathered = ScriptText(config);
  const int32_t codeBytes = config.threshold - 1;
  std::vector<TDictWord> searched =
      SearchWords(gathered.text, config.maxWordLen, config.threshold, 0);
  OrderByWeight(searched);
  const int64_t searchSaved =
      MeasureDictionary(gathered, searched, config.slots, codeBytes).Saved();
  const int64_t optimalSaved =
      MeasureDictionary(
          gathered,
          BuildOptimalDictionary(gathered.text, config.maxWordLen, config.threshold, config.slots),
          config.slots, codeBytes)
          .Saved();
  return static_cast<double>(optimalSaved) / static_cast<double>(std::max<int64_t>(searchSaved, 1));
}

std::vector<TSavedConfig> SavedConfigs() {
  std::vector<TSavedConfig> configs;
  for (const bool fewWords : {false, true})
    for (const auto language : {bench::TScriptLanguage::English, bench::TScriptLanguage::Russian,
                                bench::TScriptLanguage::Japanese})
      for (const int32_t slots : {32, 128, 256})
        for (const int32_t maxWordLen : {4, 8, 16})
          for (const int32_t threshold : {2, 3})
            configs.push_back({fewWords, language, slots, maxWordLen, threshold});
  return configs;
}

// Not timed for speed: the ratio optimiser / word search to its end over both kinds of English,
// Russian and Japanese script, 32 to 256 slots, words of up to 4 to 16 characters, 1- and 2-byte
// codes.
void BM_SavedOverSearchToEnd(benchmark::State& state) {
  std::vector<double> ratios;
  for (auto _ : state) {
    ratios.clear();
    for (const TSavedConfig& config : SavedConfigs()) ratios.push_back(SavedRatio(config));
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["configs"] = static_cast<double>(ratios.size());
  state.counters["min"] = ratios.front();
  state.counters["median"] = ratios[ratios.size() / 2];
  state.counters["max"] = ratios.back();
  state.counters["below1"] = static_cast<double>(
      std::count_if(ratios.begin(), ratios.end(), [](double ratio) { return ratio < 1.0; }));
}
BENCHMARK(BM_SavedOverSearchToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace trelvan

BENCHMARK_MAIN();
