// A plug-in whose answers come from the fuzzer's bytes: list counts, chains, lengths, missing
// bytes, exceptions, descriptions and data. It keeps the one promise the host cannot check
// (the bytes behind a length are readable) and breaks every other one. The host must refuse
// what is malformed, give every list and every byte block back exactly once, and extract and
// insert through it without reading or writing out of bounds.
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "insert/insert_engine.h"
#include "model/project.h"
#include "plugins/plugin_calls.h"
#include "plugins/plugin_host.h"
#include "pointers/text_extraction.h"
#include "tables/table_items.h"

namespace {

using namespace trelvan;

fuzz::Input script(nullptr, 0);
int32_t listsOut = 0;
int32_t bytesOut = 0;

// Backing store: every length the plug-in announces, short of those past the host's limit, is
// readable here. Four times the image overflows every slot and range already; the host's work
// grows with the bytes it is handed, so a larger store would only slow every run down.
constexpr int32_t kBufferSize = 1 << 10;
const std::vector<uint8_t>& Buffer() {
  static const std::vector<uint8_t> buffer(kBufferSize, 'A');
  return buffer;
}

constexpr int32_t kNodes = 8;
TTextString nodes[kNodes];
TTextStrings list;

void MaybeThrow(uint8_t kind) {
  if (kind == 0xFE) throw std::runtime_error("fuzz plug-in failure");
  if (kind == 0xFF) throw 7;
}

// A length: mostly honest and small, sometimes negative, at or past the host's limits.
int32_t Length() {
  switch (script.Byte() % 8) {
    case 0:
      return -static_cast<int32_t>(script.Byte()) - 1;
    case 1:
      return kMaxPluginBytes + 1 + script.Byte();
    case 2:
      return kBufferSize;
    default:
      return script.Byte() % 40;
  }
}

const uint8_t* BytesFor(int32_t length) {
  if (length > 0 && (script.Byte() % 8) == 0) return nullptr;
  return Buffer().data();
}

uint32_t FuzzAbiVersion() {
  return TRELVAN_PLUGIN_ABI_VERSION;
}

void FuzzSetVariables(const uint8_t* rom, int32_t size, const TPluginTableItem* ends, int32_t,
                      int32_t) {
  // The host lends a readable image and a well-formed chain.
  if (size < 0 || (size > 0 && rom == nullptr)) __builtin_trap();
  volatile uint8_t sink = 0;
  if (size > 0) sink = rom[size - 1];
  for (int32_t guard = 0; ends != nullptr; ends = ends->Next) {
    if (++guard > 1 << 16 || ends->tiCodesLen < 0) __builtin_trap();
    if (ends->tiCodesLen > 0) sink = ends->tiCodes[ends->tiCodesLen - 1];
  }
  (void)sink;
  MaybeThrow(script.Byte());
}

TTextStrings* FuzzGetStrings(int32_t, int32_t) {
  const uint8_t shape = script.Byte();
  MaybeThrow(shape);
  if (shape == 0xFD) return nullptr;
  const int32_t chain = script.Byte() % (kNodes + 1);
  for (int32_t i = 0; i < chain; ++i) {
    const int32_t length = Length();
    nodes[i] = TTextString{BytesFor(length), length, i + 1 < chain ? &nodes[i + 1] : nullptr};
  }
  list.first = chain ? &nodes[0] : nullptr;
  list.last = chain ? &nodes[chain - 1] : nullptr;
  list.count = chain;
  if (shape & 1) list.count += static_cast<int8_t>(script.Byte()) % 3;
  if ((shape & 2) && chain) list.last = &nodes[script.Byte() % chain];
  if ((shape & 4) && chain) nodes[chain - 1].Next = &nodes[script.Byte() % chain];  // a cycle
  if (shape & 8) list.first = nullptr;
  ++listsOut;
  return &list;
}

void FuzzDisposeStrings(TTextStrings* given) {
  if (given != &list) __builtin_trap();
  --listsOut;
}

int32_t FuzzGetData(const TTextStrings* strings, const uint8_t** data) {
  // The host's list must be well formed.
  if (strings == nullptr || strings->count < 0) __builtin_trap();
  const TTextString* node = strings->first;
  for (int32_t i = 0; i < strings->count; ++i, node = node->Next) {
    if (node == nullptr || node->StrLen < 0 || (node->StrLen > 0 && node->Str == nullptr))
      __builtin_trap();
    if (i + 1 == strings->count && (node != strings->last || node->Next != nullptr))
      __builtin_trap();
  }
  const uint8_t kind = script.Byte();
  MaybeThrow(kind);
  const int32_t length = Length();
  *data = BytesFor(length);
  if (*data != nullptr) ++bytesOut;
  return length;
}

int32_t FuzzDescription(const uint8_t** text) {
  const int32_t length = Length();
  *text = BytesFor(length);
  if (*text != nullptr) ++bytesOut;
  return length;
}

void FuzzReleaseBytes(const uint8_t* bytes) {
  if (bytes != Buffer().data()) __builtin_trap();
  --bytesOut;
}

int32_t FuzzNeedEnd() {
  const uint8_t value = script.Byte();
  MaybeThrow(value);
  return static_cast<int8_t>(value);
}

TMethod FuzzGetMethod() {
  return script.Byte();
}

TDLL& FuzzPlugin(TDLLs& plugins) {
  TDLL& dll = *plugins.Add();
  dll.Name = u"fuzz.tpl";
  dll.Description = FuzzDescription;
  dll.NeedEnd = FuzzNeedEnd;
  dll.GetMethod = FuzzGetMethod;
  dll.SetVariables = FuzzSetVariables;
  dll.GetData = FuzzGetData;
  dll.GetStrings = FuzzGetStrings;
  dll.DisposeStrings = FuzzDisposeStrings;
  dll.ReleaseBytes = FuzzReleaseBytes;
  (void)FuzzAbiVersion;
  return dll;
}

// Everything the plug-in handed out has come back by the end of each host call.
void CheckBalance() {
  if (listsOut != 0 || bytesOut != 0) __builtin_trap();
}

// The table never changes, so it and its lookup index are built once, not for every input.
TTable& MainTable() {
  static TTable table;
  if (!table.tbName.empty()) return table;
  table.tbName = u"main";
  AnsiFill(table);
  TTableItem* end = AddEndItem(table);
  end->tiCodes = std::string(1, '\0');
  end->tiState = isTerminate;
  UpdateTableStats(table);
  return table;
}

void Project(TProject& project, fuzz::Input& input) {
  project.tpROM.assign(0x100, 0);
  for (size_t i = 0; i < project.tpROM.size(); ++i) project.tpROM[i] = input.Byte();
  project.tpROM.shrink_to_fit();
  TTable& table = MainTable();
  TGroup& group = *project.tpGroups.Add();
  group.grName = u"text";
  group.grPlugin = u"fuzz.tpl";
  TBlock& block = *group.grBlocks.Add();
  block.blStart = 0x80;
  block.blCount = 0x80;
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"list";
  list.ptSrcTable = &table;
  list.SetPointerSize(input.Byte() % 3);
  list.SetStringLength(input.Byte() % 4);
  for (int32_t i = 0; i < 4; ++i) {
    TPointer& pointer = *list.ptPointers.Add();
    pointer.pnPos = pointer.pnInsertPos = 2 * i;
    pointer.pnPtr = 0x10 + 8 * i;
    pointer.pnTable1 = pointer.pnTable2 = &table;
    pointer.pnStrings.Add()->stNew = u"old";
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
  // The first 0x102 bytes shape the project, the rest drive the plug-in.
  const size_t projectBytes = std::min<size_t>(size, 0x102);
  fuzz::Input projectInput(data, projectBytes);
  script = fuzz::Input(data + projectBytes, size - projectBytes);
  listsOut = bytesOut = 0;

  TDLLs plugins;
  TDLL& dll = FuzzPlugin(plugins);
  TProject project;
  Project(project, projectInput);
  TGroup& group = *project.tpGroups.First();
  TPointerTable& list = *group.grPtrTables.First();

  CallDescription(dll);
  CheckBalance();
  try {
    CallSetVariables(dll, project.tpROM, nullptr, 0, 1);
    for (TPointer& pointer : list.ptPointers) {
      TKStrings* keep = &pointer.pnStrings;
      ExtractPointerStrings(project, list, dll, pointer, 0, keep, TExtractMode::Reloading);
      CheckBalance();
    }
  } catch (const EPluginError&) {
  }
  CheckBalance();
  for (TPointer& pointer : list.ptPointers)
    for (TString& string : pointer.pnStrings) string.stNew = u"NEW TEXT";
  try {
    InsertGroupText(group, project, plugins);
  } catch (const EInsertPluginError&) {
  }
  CheckBalance();
  if (project.tpROM.size() != 0x100) __builtin_trap();
  return 0;
}
