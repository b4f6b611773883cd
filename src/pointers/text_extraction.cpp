#include "pointers/text_extraction.h"

#include <exception>
#include <optional>
#include <span>
#include <utility>

#include "loc/number_text.h"
#include "model/string_codec.h"
#include "plugins/plugin_calls.h"
#include "pointers/pointer_arithmetic.h"
#include "support/format.h"
#include "support/sinks.h"
#include "support/utf.h"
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

/// What the plug-in gave for one pointer.
struct TPluginRead final {
  std::optional<TByteStrings> strings;
  std::string problem;     ///< why there are no strings
  bool malformed = false;  ///< the plug-in answered, but with a list that broke the rules
  int32_t taken = 0;       ///< bytes the last string took, in a text run
};

// A failing NeedEnd or GetMethod leaves the end of the entry unknown, so it fails the list too.
TPluginRead ReadThroughPlugin(const TDLL& dll, const TPointerTable& table, int32_t x) {
  TPluginRead read;
  try {
    TPluginAnswer<TByteStrings> answer = CallGetStrings(dll, x, table.ptStringLength);
    read.strings = std::move(answer.value);
    read.problem = std::move(answer.problem);
    read.malformed = answer.malformed;
    if (read.strings && IsTextRun(table) && !read.strings->empty())
      read.taken = TakenLength(dll, read.strings->back());
  } catch (const EPluginError& error) {
    read.strings.reset();
    read.problem = error.Problem();
  }
  return read;
}

std::u16string ProblemReport(const TDLL& dll, const TPointerTable& table, const TPointer& pointer,
                             int32_t textOffset, const std::string& problem, bool malformed,
                             int32_t kept) {
  // Entries of a list without pointers are where their text is; there is no pointer to name.
  const std::u16string place = table.ptPointerSize > 0 ? u"pointer" : u"entry";
  std::u16string text = FormatW(
      malformed ? u"Plugin '%s' gave a malformed list for the %s at $%x of '%s' (text at $%x): %s."
                : u"Plugin '%s' gave no strings for the %s at $%x of '%s' (text at $%x): %s.",
      {dll.Name, place, pointer.pnPos, table.ptName, textOffset, FromUtf8(problem)});
  if (kept > 0)
    text += FormatW(
        u" Its %d %s kept.",
        {kept, PluralForm(kept, u"translation is", u"translations are", u"translations are")});
  return text;
}

}  // namespace

TExtractResult ExtractPointerStrings(TProject& project, TPointerTable& table, TDLL& dll,
                                     TPointer& pointer, int32_t referenceInput, TKStrings* keep,
                                     TExtractMode mode) {
  const std::span<const uint8_t> rom(project.tpROM);
  const bool lineBreakFlag = LineBreakDisplayFlag(project.tpFlags);
  const bool textRun = IsTextRun(table);
  std::string setUpProblem;
  if (mode != TExtractMode::Adding && pointer.pnTable1) {
    try {
      CallSetVariables(dll, rom, &pointer.pnTable1->tbEnds, pointer.pnTable1->tbMaxEndLen,
                       table.ptCharSize);
    } catch (const EPluginError& error) {
      setUpProblem = error.Problem();
    }
  }

  const TTextOffset found = TextOffset(table, rom, pointer.pnPos, referenceInput);
  // A text that does not start inside the image cannot be read; it is treated like text that
  // is not in the source, so that reloading against a shorter ROM keeps every translation.
  const bool readable =
      found.valid && found.text >= 0 && static_cast<size_t>(found.text) < rom.size();

  const int32_t keepCount = keep ? keep->Count() : 0;
  std::optional<TByteStrings> raw;
  std::string problem;
  bool malformed = false;
  int32_t taken = 0;
  if (table.ptNotInSource || !pointer.pnTable1 || !readable) {
    const int32_t count = mode == TExtractMode::Reloading ? pointer.pnStrings.Count() : 1;
    raw.emplace(static_cast<size_t>(count));
  } else if (!setUpProblem.empty()) {
    problem = setUpProblem;
  } else {
    TPluginRead read = ReadThroughPlugin(dll, table, found.text);
    raw = std::move(read.strings);
    problem = std::move(read.problem);
    malformed = read.malformed;
    taken = read.taken;
    if (raw && raw->empty() && keepCount > 0) problem = "GetStrings returned an empty list";
  }

  TExtractResult result;
  if (raw) result.emptyList = raw->empty() && textRun;
  if (!problem.empty()) {
    // Like text outside the image: the translations stay, so a save cannot drop them.
    raw.reset();
    if (keepCount > 0) raw.emplace(static_cast<size_t>(keepCount));
    result.problem = ProblemReport(dll, table, pointer, found.text, problem, malformed, keepCount);
    ++project.tpUnreadPointers;
  }

  TKStrings fresh;
  if (raw) {
    for (size_t i = 0; i < raw->size(); ++i) {
      TString* string = fresh.Add();
      string->stOriginal = std::move((*raw)[i]);
      const auto index = static_cast<int32_t>(i);
      if (index >= keepCount)
        string->stNew = DecodeString(table, pointer.pnTable1, string->stOriginal, lineBreakFlag);
      else if (mode == TExtractMode::Opening && keep != &pointer.pnStrings)
        string->stNew = std::move(keep->ItemAt(index)->stNew);
      else  // the pointer's own list, which must stay whole should anything fail
        string->stNew = keep->ItemAt(index)->stNew;
    }
    if (textRun && !raw->empty())
      result.lastLength =
          problem.empty() && taken > 0 ? taken
                                       : static_cast<int32_t>(fresh.Last()->stOriginal.size());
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

void ReloadPtrTable(TProject& project, TPointerTable& table, TDLL& dll,
                    const TExtractReportProc& report) {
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
    if (!taken.problem.empty()) {
      if (report)
        report(taken.problem);
      else
        ReportMessage(mkWarning, project.tpFileName, -1, true, taken.problem);
    }
    if (textRun)
      run = AlignUp(*run + taken.lastLength + (taken.emptyList ? 1 : 0), table.ptAlignment);
  }
}

void ReloadGroup(TProject& project, TGroup& group, TDLL& dll, const TExtractReportProc& report) {
  for (TPointerTable& table : group.grPtrTables) ReloadPtrTable(project, table, dll, report);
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
