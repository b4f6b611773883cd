// Dictionary options and translations from the input through both builders and Dictionary To
// TBL: every run ends, words respect the options, and the table lines written read back whole.
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/dictionary_codes.h"
#include "dict/dictionary_run.h"
#include "dict/dictionary_words.h"
#include "dict/encoded_size.h"
#include "dict/optimal_dictionary.h"
#include "dict/word_search.h"
#include "fuzz_support.h"
#include "model/group.h"
#include "model/project.h"
#include "support/wide_string_list.h"
#include "tables/table_items.h"
#include "tables/tbl_file.h"

namespace {

using namespace trelvan;

// Calls abort instead of using assert, so the checks also hold in builds that define NDEBUG.
void Check(bool condition) {
  if (!condition) abort();
}

bool HasSeparator(const std::u16string& word) {
  for (const char16_t c : word)
    if (IsWordSeparator(c)) return true;
  return false;
}

// Translations from the input as UTF-16 code units, one per line; units above 0x7F are folded
// into a small alphabet now and then so that words repeat.
std::vector<std::u16string> Translations(std::string_view bytes) {
  // Starts with one line, so empty input still yields one empty translation, and a newline at the
  // end yields an empty last one.
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                      static_cast<uint8_t>(bytes[i + 1]) << 8);
    if (unit == u'\n') {
      lines.emplace_back();
      continue;
    }
    // Only even units are folded, so the remainder is 0 or 2 and the result is "a" or "c": 0x0412
    // leaves 2 and becomes "c". Odd units above 0x7F stay as they are.
    if (unit > 0x7F && (unit & 1) == 0) unit = static_cast<char16_t>(u'a' + unit % 4);
    lines.back() += unit;
  }
  return lines;
}

// Lengths are counted in UTF-16 code units, and both bounds are inclusive.
void CheckWords(const std::vector<TDictWord>& words, int32_t threshold, int32_t maxWordLen) {
  for (const TDictWord& word : words) {
    Check(word.Count >= 1);
    Check(static_cast<int32_t>(word.Str.size()) >= threshold);
    Check(static_cast<int32_t>(word.Str.size()) <= maxWordLen);
    Check(!HasSeparator(word.Str));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietSinks();
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  TProject project;
  project.tpFlags = input.Byte() & 3;
  TTable* table = project.tpTables.Add();
  // The codes are up to two bytes and may be empty.
  AddEndItem(*table)->tiCodes = std::string(input.Bytes(2));
  TTable* other = project.tpTables.Add();
  AddEndItem(*other)->tiCodes = std::string(input.Bytes(2));
  UpdateTableStats(*table);
  UpdateTableStats(*other);

  TGroup* dictionary = project.tpGroups.Add();
  dictionary->grIsDictionary = true;
  dictionary->grDictTable = table;
  // The cast makes bytes from 128 up negative, 200 becoming -56, so PrepareDictionaryRun also
  // meets lengths that make no sense.
  dictionary->grDictMaxWordLen = static_cast<int8_t>(input.Byte());
  dictionary->grDictCodeSize = input.Byte() % 8;
  // One byte holds five independent switches: bit 0 the byte order, bits 1 and 2 the two tables of
  // the slots, bit 3 the answer of stopAtSlots, bit 4 which builder's words are written.
  const uint8_t order = input.Byte();
  dictionary->grDictBigEndian = (order & 1) != 0;
  // One byte fills the top eight bits and another the lowest eight, which reaches negative origins
  // too. The shift is done unsigned to keep clear of signed overflow.
  dictionary->grDictCodeOrigin = static_cast<int32_t>(static_cast<uint32_t>(input.Byte()) << 24 |
                                                      static_cast<uint32_t>(input.Byte()));
  dictionary->grDictFirstBytes = std::string(input.Bytes(3));
  TPointer* slots = dictionary->AddPtrTable()->ptPointers.Add();
  slots->pnTable1 = (order & 2) ? table : nullptr;
  slots->pnTable2 = (order & 4) ? other : nullptr;
  const int slotCount = input.Byte() % 12;
  for (int i = 0; i < slotCount; ++i) slots->pnStrings.Add();
  const bool stopAtSlots = (order & 8) != 0;

  TGroup* text = project.tpGroups.Add();
  TPointerTable* list = text->AddPtrTable();
  list->ptDictionary = dictionary;
  TPointer* pointer = list->ptPointers.Add();
  // Takes everything that is left, so options must be read from the input before this line.
  for (std::u16string& line : Translations(input.Rest())) pointer->pnStrings.Add()->stNew = line;

  TDictionaryRun run;
  // Options that cannot give a run are a valid outcome, not a failure.
  if (PrepareDictionaryRun(project, *dictionary, run) != TDictionaryRunStart::Ready) return 0;
  TWordSearchCallbacks callbacks;
  callbacks.stopAtSlots = [stopAtSlots] { return stopAtSlots; };
  std::vector<TDictWord> searched =
      SearchWords(run.gathered.text, run.maxWordLen, run.threshold, run.slotCount, callbacks);
  CheckWords(searched, run.threshold, run.maxWordLen);
  OrderByWeight(searched);
  const std::vector<TDictWord> optimised =
      BuildOptimalDictionary(run.gathered.text, run.maxWordLen, run.threshold, run.slotCount);
  // This builder is held to 64 units even when the option allows more: with a maximum of 100, a
  // word of 70 fails here. Unlike the searched words, its result must also fit the slots.
  CheckWords(optimised, run.threshold, std::min(run.maxWordLen, 64));
  Check(static_cast<int32_t>(optimised.size()) <= run.slotCount);
  const TDictionarySizes sizes =
      MeasureDictionary(run.gathered, optimised, run.slotCount, run.threshold - 1);
  // Equality passes, so a dictionary that saves nothing is accepted.
  Check(sizes.text <= sizes.plain);

  WriteDictionaryWords(project, *dictionary, (order & 16) ? optimised : searched);
  const TDictToTableResult result = DictionaryToTable(project, *dictionary);
  if (result.problem != TDictOptionsProblem::None) {
    // A refused conversion must leave no characters behind, not even part of the words.
    Check(table->tbCharCount() == 0);
    return 0;
  }
  for (const TTableItem& item : table->tbChars) Check(!item.tiCodes.empty() && !item.tiString.empty());
  TWideStringList lines;
  WriteTableChain(*table, lines, table->tbChars);
  TTable again;
  LoadTableLines(again, lines.Lines());
  // The counts are compared before the walk, since the loop below goes over the written items and
  // would not notice extra ones at the end of the table read back.
  Check(again.tbCharCount() == table->tbCharCount());
  const TTableItem* read = again.tbChars.First();
  for (const TTableItem& item : table->tbChars) {
    // Items must come back in the same order with the same codes; their strings are not compared.
    // The null test catches a chain that ends early.
    Check(read && read->tiCodes == item.tiCodes);
    read = again.tbChars.Next(read);
  }
  return 0;
}
