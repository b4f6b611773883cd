#include "pointers/text_extraction.h"

#include <exception>
#include <optional>
#include <span>

#include "model/string_codec.h"
#include "plugins/plugin_calls.h"
#include "pointers/pointer_arithmetic.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

bool IsTextRun(const TPointerTable& table) {
  return table.ptPointerSize < 1 && table.ptStringLength < 1;
}

// Bytes the last string took: a tmNone plug-in says so through NeedEnd when it knows.
int32_t TakenLength(const TDLL& dll, const std::string& last) {
  if (CallGetMethod(dll) == tmNone) {
    const int32_t taken = CallNeedEnd(dll);
    if (taken > 0) return taken;
  }
  return static_cast<int32_t>(last.size());
}

}  // namespace

TExtractResult ExtractPointerStrings(TProject& project, TPointerTable& table, TDLL& dll,
                                     TPointer& pointer, int32_t referenceInput,
                                     const TKStrings* keep, TExtractMode mode) {
  const std::span<const uint8_t> rom(project.tpROM);
  const bool lineBreakFlag = LineBreakDisplayFlag(project.tpFlags);
  const bool textRun = IsTextRun(table);
  if (mode != TExtractMode::Adding && pointer.pnTable1)
    CallSetVariables(dll, rom, &pointer.pnTable1->tbEnds, pointer.pnTable1->tbMaxEndLen,
                     table.ptCharSize);

  const TTextOffset found = TextOffset(table, rom, pointer.pnPos, referenceInput);
  // A text that does not start inside the image cannot be read; it is treated like text that
  // is not in the source, so that reloading against a shorter ROM keeps every translation.
  const bool readable =
      found.valid && found.text >= 0 && static_cast<size_t>(found.text) < rom.size();

  std::optional<TByteStrings> raw;
  bool fromPlugin = false;
  if (table.ptNotInSource || !pointer.pnTable1 || !readable) {
    const int32_t count = mode == TExtractMode::Reloading ? pointer.pnStrings.Count() : 1;
    raw.emplace(static_cast<size_t>(count));
  } else {
    raw = CallGetStrings(dll, found.text, table.ptStringLength);
    fromPlugin = true;
  }

  TExtractResult result;
  TKStrings fresh;
  if (raw) {
    result.emptyList = raw->empty() && textRun;
    const int32_t keepCount = keep ? keep->Count() : 0;
    for (size_t i = 0; i < raw->size(); ++i) {
      TString* string = fresh.Add();
      string->stOriginal = (*raw)[i];
      const auto index = static_cast<int32_t>(i);
      string->stNew = index < keepCount ? keep->ItemAt(index)->stNew
                                        : DecodeString(table, pointer.pnTable1, string->stOriginal,
                                                       lineBreakFlag);
    }
    if (textRun && !raw->empty())
      result.lastLength =
          fromPlugin ? TakenLength(dll, raw->back()) : static_cast<int32_t>(raw->back().size());
  } else {
    fresh.Add();
  }

  pointer.pnStrings = std::move(fresh);
  if (table.ptPointerSize < 1 || table.ptSplittedPtrs)
    pointer.pnParamData.clear();
  else
    pointer.pnParamData = ReadNearData(table, rom, pointer.pnPos);
  return result;
}

void ReloadPtrTable(TProject& project, TPointerTable& table, TDLL& dll) {
  NormalizeShift(table);
  const bool textDirect = table.ptPointerSize < 1;
  const bool textRun = IsTextRun(table);
  std::optional<int64_t> run;
  for (TPointer& pointer : table.ptPointers) {
    const int32_t oldPos = pointer.pnPos;
    if (textDirect) {
      if (table.ptStringLength > 0 || !run) run = pointer.pnPos;
      if (table.ptStringLength < 1) pointer.pnPos = static_cast<int32_t>(*run);
    }
    TExtractResult taken;
    try {
      taken = ExtractPointerStrings(project, table, dll, pointer, pointer.pnReference,
                                    &pointer.pnStrings, TExtractMode::Reloading);
    } catch (const std::exception&) {
      // The pointer stays as it was; the others are still worth reloading.
      pointer.pnPos = oldPos;
      taken = {};
    }
    if (textRun)
      run = AlignUp(*run + taken.lastLength + (taken.emptyList ? 1 : 0), table.ptAlignment);
  }
}

void ReloadGroup(TProject& project, TGroup& group, TDLL& dll) {
  for (TPointerTable& table : group.grPtrTables) ReloadPtrTable(project, table, dll);
}

void RestorePtrTable(const TProject& project, TPointerTable& table) {
  const bool lineBreakFlag = LineBreakDisplayFlag(project.tpFlags);
  for (TPointer& pointer : table.ptPointers)
    for (TString& string : pointer.pnStrings)
      string.stNew = DecodeString(table, pointer.pnTable1, string.stOriginal, lineBreakFlag);
}

void RestoreGroup(const TProject& project, TGroup& group) {
  for (TPointerTable& table : group.grPtrTables) RestorePtrTable(project, table);
}

}  // namespace trelvan
