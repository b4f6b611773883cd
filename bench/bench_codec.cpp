// Decoding and encoding throughput of a 1,000-entry table on a 4 MiB script, against the same
// codec over a plain scan of the chains, and the fewest-bytes encoder on the same script.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_items.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

constexpr size_t kScriptSize = 4 << 20;
// The scanning baseline is some hundred times slower; a slice keeps a run short, and
// throughput per byte does not depend on the length.
constexpr size_t kBaselineSize = 256 << 10;

void AddItem(TTable& table, TItemState state, std::string code, std::u16string text) {
  TTableItem* item = state == isCode    ? AddCharItem(table)
                     : state == isBreak ? AddBreakItem(table)
                                        : AddEndItem(table);
  item->tiCodes = std::move(code);
  item->tiString = std::move(text);
}

struct Fixture {
  TTable table;
  std::string script;
  std::u16string text;  // the script decoded with the line-break display flag set

  Fixture() {
    std::mt19937 random(12345);
    // 95 ASCII characters on one-byte codes.
    for (int c = 0x20; c < 0x7F; ++c)
      AddItem(table, isCode, std::string(1, static_cast<char>(c)),
              std::u16string(1, static_cast<char16_t>(c)));
    // 200 DTE/MTE entries of 2 to 6 letters: 112 on one-byte codes 80..EF, 88 on two bytes.
    static constexpr char16_t kLetters[] = u"etaoinshrdlucmfwyp";
    for (int i = 0; i < 200; ++i) {
      std::u16string word(2 + random() % 5, u' ');
      for (char16_t& c : word) c = kLetters[random() % 18];
      std::string code = i < 112 ? std::string(1, static_cast<char>(0x80 + i))
                                 : std::string{static_cast<char>(0xF0), static_cast<char>(i)};
      AddItem(table, isCode, std::move(code), std::move(word));
    }
    // 700 more characters on two-byte codes F1 00 .. F3 BB.
    for (int i = 0; i < 700; ++i)
      AddItem(table, isCode,
              std::string{static_cast<char>(0xF1 + i / 256), static_cast<char>(i % 256)},
              std::u16string(1, static_cast<char16_t>(0x4E00 + i)));
    AddItem(table, isBreak, "\xFE", u"^");
    AddItem(table, isBreak, "\xFD", u"");
    AddItem(table, isBreak, "\xFC", u"");
    AddItem(table, isTerminate, "\xFF", u"/");
    AddItem(table, isTerminate, std::string(1, '\0'), u"");
    UpdateTableStats(table);

    // Mostly ASCII and DTE codes, some two-byte characters, a line break every few dozen
    // codes, a terminator every few hundred, an occasional byte the table does not know.
    std::vector<const TTableItem*> chars;
    for (const TTableItem& item : table.tbChars) chars.push_back(&item);
    script.reserve(kScriptSize + 8);
    while (script.size() < kScriptSize) {
      const unsigned roll = random() % 1000;
      if (roll < 25)
        script += table.tbBreaks.ItemAt(roll % 3)->tiCodes;
      else if (roll < 30)
        script += table.tbEnds.ItemAt(roll % 2)->tiCodes;
      else if (roll < 32)
        script += static_cast<char>(0xF8 + roll % 4);  // unknown
      else if (roll < 600)
        script += chars[random() % 95]->tiCodes;
      else if (roll < 900)
        script += chars[95 + random() % 200]->tiCodes;
      else
        script += chars[295 + random() % 700]->tiCodes;
    }
    script.resize(kScriptSize);
    text = DecodeBytes(table, script, true, 1);
  }
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

// ---- The baseline: the same codec over a plain scan of the chains. ----

const TTableItem* ScanCode(const TTable& table, const char* bytes, size_t count) {
  const size_t longest = std::min<size_t>(
      std::max({table.tbMaxEndLen, table.tbMaxBreakLen, table.tbMaxCodeLen}), count);
  for (size_t length = longest; length >= 1; --length)
    for (const TTableItems* chain : {&table.tbEnds, &table.tbBreaks, &table.tbChars})
      for (const TTableItem& item : *chain)
        if (item.tiCodes.size() == length && std::equal(bytes, bytes + length, item.tiCodes.data()))
          return &item;
  return nullptr;
}

const TTableItem* ScanText(const TTable& table, const char16_t* text, size_t count) {
  const size_t longest = std::min<size_t>(count, table.tbMaxTextLen);
  for (size_t length = longest; length >= 1; --length)
    for (const TTableItem& item : table.tbChars)
      if (item.tiString.size() == length && std::equal(text, text + length, item.tiString.data()))
        return &item;
  return nullptr;
}

void Escape(std::u16string& out, unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const char16_t escape[3] = {u'/', kDigits[byte >> 4], kDigits[byte & 15]};
  out.append(escape, 3);
}

std::u16string ScanDecode(const TTable& table, std::string_view bytes, bool flag) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    const TTableItem* item = ScanCode(table, bytes.data() + pos, bytes.size() - pos);
    if (!item) {
      Escape(out, bytes[pos++]);
      continue;
    }
    if (item->tiState == isCode) {
      out += item->tiString;
    } else {
      if (!(item->tiState == isBreak && flag && item == table.tbBreaks.First()))
        for (const char b : item->tiCodes) Escape(out, b);
      if (item->tiState == isBreak) out += u"\r\n";
    }
    pos += item->tiCodes.size();
  }
  return out;
}

int Digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::string ScanEncode(const TTable& table, std::u16string_view text, bool flag) {
  std::string out;
  out.reserve(text.size());
  size_t raw = 0;
  size_t i = 0;
  while (i < text.size()) {
    if ((text[i] == u'\r' || text[i] == u'\n') && flag && !table.tbBreaks.Empty()) {
      bool spelled = false;
      for (const TTableItem& item : table.tbBreaks)
        if (raw > 0 && std::string_view(out).substr(out.size() - raw).ends_with(item.tiCodes))
          spelled = true;
      if (!spelled) out += table.tbBreaks.First()->tiCodes;
      if (text[i] == u'\r') ++i;
      if (i < text.size() && text[i] == u'\n') ++i;
      raw = 0;
      continue;
    }
    if (text[i] == u'/' && i + 2 < text.size() && Digit(text[i + 1]) >= 0 &&
        Digit(text[i + 2]) >= 0) {
      out += static_cast<char>(Digit(text[i + 1]) * 16 + Digit(text[i + 2]));
      ++raw;
      i += 3;
      continue;
    }
    raw = 0;
    if (const TTableItem* item = ScanText(table, text.data() + i, text.size() - i)) {
      out += item->tiCodes;
      i += item->tiString.size();
    } else {
      ++i;
    }
  }
  return out;
}

// The text slice that decodes from the first kBaselineSize bytes of the script.
std::u16string BaselineText() {
  const Fixture& f = TheFixture();
  return DecodeBytes(f.table, std::string_view(f.script).substr(0, kBaselineSize), true, 1);
}

// ---- Benchmarks. Bytes processed are game bytes: the script's for decoding, the bytes
// produced for encoding. ----

void BM_DecodeIndexed(benchmark::State& state) {
  const Fixture& f = TheFixture();
  std::u16string out;
  for (auto _ : state) {
    out.clear();
    DecodeBytesTo(out, f.table, f.script, true, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.script.size());
}
BENCHMARK(BM_DecodeIndexed)->Unit(benchmark::kMillisecond);

void BM_DecodeChainScan(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const std::string_view slice = std::string_view(f.script).substr(0, kBaselineSize);
  if (ScanDecode(f.table, slice, true) != DecodeBytes(f.table, slice, true, 1))
    state.SkipWithError("the baseline decodes differently");
  for (auto _ : state) benchmark::DoNotOptimize(ScanDecode(f.table, slice, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * slice.size());
}
BENCHMARK(BM_DecodeChainScan)->Unit(benchmark::kMillisecond);

void BM_EncodeIndexed(benchmark::State& state) {
  const Fixture& f = TheFixture();
  std::string out;
  size_t produced = 0;
  for (auto _ : state) {
    out.clear();
    EncodeTextTo(out, f.table, f.text, 1, true);
    produced += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(produced));
  state.counters["text_units"] = static_cast<double>(f.text.size());
}
BENCHMARK(BM_EncodeIndexed)->Unit(benchmark::kMillisecond);

// The same script through the fewest-bytes encoder; bytes processed are the greedy encoder's
// output, so that both figures count the same work.
void BM_EncodeFewestBytes(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const size_t greedySize = EncodeText(f.table, f.text, 1, true).size();
  std::string out;
  for (auto _ : state) {
    out.clear();
    EncodeTextTo(out, f.table, f.text, 1, true, emFewestBytes);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * greedySize));
  state.counters["saved_bytes"] = static_cast<double>(greedySize - out.size());
}
BENCHMARK(BM_EncodeFewestBytes)->Unit(benchmark::kMillisecond);

void BM_EncodeChainScan(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const std::u16string text = BaselineText();
  if (ScanEncode(f.table, text, true) != EncodeText(f.table, text, 1, true))
    state.SkipWithError("the baseline encodes differently");
  size_t produced = 0;
  for (auto _ : state) {
    const std::string out = ScanEncode(f.table, text, true);
    produced += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(produced));
}
BENCHMARK(BM_EncodeChainScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trelvan

BENCHMARK_MAIN();
