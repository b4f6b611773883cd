// A small project built from the fuzzer's bytes (pointer forms, near-pointer variables, ranges,
// strings, tables) inserted into a destination image through one of the standard plug-ins.
// The image is an exact-size buffer, so any write past it is caught.
#include <string>

#include "fuzz_support.h"
#include "insert/insert_engine.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "tables/table_items.h"

namespace {

using namespace trelvan;

// Half the time a small value near the image, else anything a data file can hold.
int32_t Position(fuzz::Input& input, int32_t imageSize) {
  // An odd kind gives 0 to imageSize + 7, so with an image of 16 bytes the result runs from 0 to
  // 23 and can fall just past the end. An even kind builds a full 32-bit value, which may be
  // negative. The divisor stays positive because the caller's image has at least one byte.
  const uint8_t kind = input.Byte();
  const int32_t low = input.Byte() | (input.Byte() << 8);
  if (kind & 1) return low % (imageSize + 8);
  return static_cast<int32_t>(static_cast<uint32_t>(low) | (uint32_t{input.Byte()} << 16) |
                              (uint32_t{input.Byte()} << 24));
}

// Checked setters refuse what a data file reader would refuse; keep the default then.
template <typename Setter>
void TrySet(Setter set) {
  // Only EBadFieldValue is swallowed. Any other exception leaves the harness and counts as a
  // failure.
  try {
    set();
  } catch (const EBadFieldValue&) {
  }
}

void AddLetters(TTable& table, fuzz::Input& input) {
  table.tbName = u"Letters";
  // A code is the letter's byte repeated once or twice, so u'A' is stored as 41 or as 41 41.
  const uint8_t codeSize = 1 + input.Byte() % 2;
  for (char16_t c = u'A'; c <= u'Z'; ++c) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(codeSize, static_cast<char>(c));
    item->tiString = std::u16string(1, c);
  }
  AddEndItem(table)->tiCodes = std::string(input.Bytes(3));
  // Runs after the last item is added, so the end item is covered too.
  UpdateTableStats(table);
}

void AddVariables(TPointerTable& list, fuzz::Input& input) {
  const uint8_t count = input.Byte() % 4;
  for (uint8_t i = 0; i < count; ++i) {
    TVariable& variable = *list.ptVariables.items.Add();
    variable.vrName = u"V";
    variable.vrBefore = input.Byte() & 1;
    variable.vrType = input.Byte() % 6;  // one beyond the known kinds
    variable.vrFlags = input.Byte() % 4;
  }
  // These three values, 0 to 11 each, are drawn apart from the variables above and need not agree
  // with them, even when the list is empty.
  list.ptVariables.vrBeforeBytes = input.Byte() % 12;
  list.ptVariables.vrBeforeUsed = input.Byte() % 12;
  list.ptVariables.vrAfterUsed = input.Byte() % 12;
}

void AddList(TGroup& group, TTable& table, fuzz::Input& input, int32_t imageSize) {
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"List";
  // Each bit of form switches one feature. For example, 0x41 sets bits 1 and 64, giving a
  // big-endian list with its own destination parameters and no variables.
  const uint8_t form = input.Byte();
  // The byte is drawn inside the lambda before the setter can throw, so a refused value still uses
  // up its input and the fields after it read the same bytes.
  TrySet([&] { list.SetPointerSize(input.Byte() % 8); });
  TrySet([&] { list.SetAlignment(input.Byte() % 10); });
  TrySet([&] { list.SetStringLength(input.Byte() % 10); });
  TrySet([&] { list.SetCharSize(input.Byte() % 4); });
  TrySet([&] { list.SetShiftLeft(input.Byte() % 33); });
  list.ptReference = Position(input, imageSize);
  list.ptBIG_ENDIAN = form & 1;
  list.ptAutoPtrStart = form & 2;
  list.ptSplittedPtrs = form & 4;
  list.ptSNESlorom = form & 8;
  list.ptSeekSame = form & 16;
  list.ptPtrToPtr = form & 32;
  if (form & 64) {
    // Allocated before the SetDest calls, which fill in the destination side of the list.
    list.ptDest = std::make_unique<TDestParams>();
    TrySet([&] { list.SetDestPtrSize(input.Byte() % 8); });
    TrySet([&] { list.SetDestAlignment(input.Byte() % 10); });
    TrySet([&] { list.SetDestStrLen(input.Byte() % 10); });
    TrySet([&] { list.SetDestShiftLeft(input.Byte() % 33); });
    TrySet([&] { list.SetDestCharSize(input.Byte() % 4); });
    TrySet([&] { list.SetDestReference(Position(input, imageSize)); });
    list.SetDestAutoPtrStart(input.Byte() & 1);
    list.SetDestSplittedPtrs(input.Byte() & 1);
    list.SetDestSNESlorom(input.Byte() & 1);
  }
  if (form & 128) AddVariables(list, input);
  if (input.Byte() & 1) list.ptSrcTable = &table;

  // Zero is allowed, so a list without pointers is exercised as well.
  const uint8_t pointers = input.Byte() % 8;
  for (uint8_t i = 0; i < pointers; ++i) {
    TPointer& pointer = *list.ptPointers.Add();
    // These fields are assigned directly, not through checked setters, so negative offsets and
    // offsets outside the image reach the insertion code.
    pointer.pnPos = Position(input, imageSize);
    pointer.pnInsertPos = Position(input, imageSize);
    pointer.pnInsertRef = Position(input, imageSize);
    pointer.pnPtr = Position(input, imageSize);
    pointer.pnFixed = input.Byte() & 1;
    if (input.Byte() & 1) pointer.pnTable2 = &table;
    pointer.pnParamData = std::string(input.Bytes(12));
    const uint8_t strings = 1 + input.Byte() % 3;
    for (uint8_t s = 0; s < strings; ++s) {
      TString& string = *pointer.pnStrings.Add();
      string.stOriginal = std::string(input.Bytes(24));
      // Byte 0x41 becomes u'A', which the letter table can encode. Where char is signed, bytes
      // from 0x80 up are sign-extended, so 0xC3 becomes 0xFFC3, a character with no letter item.
      for (const char c : input.Bytes(24)) string.stNew += static_cast<char16_t>(c);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  const TDLLs* plugins = CurrentPlugins();
  // Also keeps the modulo by Count() below from dividing by zero.
  if (plugins == nullptr || plugins->Count() == 0) return 0;

  fuzz::Input input(data, size);
  TProject project;
  // The two bytes give 0 to 1023, so the image holds 1 to 1024 bytes and is never empty.
  const int32_t imageSize = 1 + (input.Byte() | ((input.Byte() & 3) << 8));
  project.tpROM.assign(static_cast<size_t>(imageSize), 0xEE);
  // Spare capacity would let a write just past the end land in memory the vector still owns.
  project.tpROM.shrink_to_fit();
  TTable& table = *project.tpTables.Add();
  AddLetters(table, input);

  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Main";
  // The group refers to its plug-in by name, and the engine gets the same plug-in list to look it
  // up in.
  group.grPlugin = plugins->ItemAt(input.Byte() % plugins->Count())->Name;
  const uint8_t blocks = input.Byte() % 4;
  for (uint8_t i = 0; i < blocks; ++i) {
    TBlock& block = *group.grBlocks.Add();
    // Blocks may be negative, overlap or reach past the image, since nothing limits start and
    // count here.
    block.blStart = Position(input, imageSize);
    block.blCount = Position(input, imageSize);
  }
  const uint8_t lists = 1 + input.Byte() % 3;
  for (uint8_t i = 0; i < lists; ++i) AddList(group, table, input, imageSize);

  TInsertOptions options;
  options.encodeMode = (input.Byte() & 1) ? emFewestBytes : emLongestMatch;
  try {
    InsertGroupText(group, project, *plugins, {}, options);
  } catch (const EInsertPluginError&) {
  }
  // Checked after a refused insertion as well as a finished one: the engine may change bytes of
  // the image but not its length.
  if (project.tpROM.size() != static_cast<size_t>(imageSize)) __builtin_trap();
  return 0;
}
