/*
 * Turns ranges of positions, given directly or read from a list file, into pointers of a table and
 * extracts their strings through a plug-in. Additions go through AddRange, which steps over a
 * range and skips positions found in a set of those already taken; AddPointersList builds that set
 * for one range, PointersListAdd once for a whole list. The source image has to stay loaded for
 * the whole run, so the entry points that load it hold a guard until they return. A bad list line
 * is reported and passed over, while a failed extraction ends the run. CountPointersOutside walks
 * the same positions without touching the table.
 */
#include "pointers/pointer_list_add.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <unordered_set>

#include "loc/message_table.h"
#include "model/group.h"
#include "model/rom_image.h"
#include "plugins/plugin_calls.h"
#include "pointers/list_file.h"
#include "pointers/pointer_arithmetic.h"
#include "pointers/text_extraction.h"
#include "support/format.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan {
namespace {

// The empty file name, the index -1 and the false flag send the message to a box; list messages
// pass a file name, a line index and true instead.
void ReportInBox(const std::u16string& text) {
  ReportMessage(mkError, u"", -1, false, text);
}

// AddRange and AddPointersList only hand the error text back, so the functions that own a whole
// run call this once at their end.
void ReportFailure(const TAddPointersResult& result) {
  if (result.failed) ReportInBox(result.error);
}

// Counts add up and the earliest pointer is kept, but the failure state is overwritten by the
// newest part. The caller therefore has to stop at the first failed part, or a later success would
// hide it.
void Merge(TAddPointersResult& total, const TAddPointersResult& part) {
  if (!total.first) total.first = part.first;
  total.added += part.added;
  total.failed = part.failed;
  total.error = part.error;
}

// The first position of start, start + step, ... that is not below 0.
int64_t FirstInImage(int64_t start, int64_t step) {
  // Rounds the distance to zero up to whole steps, so the result stays on the grid of the original
  // start. With start -5 and step 3 it adds (5 + 2) / 3 * 3 = 6 and gives 1, as in -5, -2, 1. The
  // step must be at least 1.
  if (start >= 0) return start;
  return start + (-start + step - 1) / step * step;
}

using TPositionSet = std::unordered_set<int32_t>;

// Keyed by pnPos, the place a pointer was read from; pnInsertPos plays no part in finding
// duplicates.
TPositionSet PositionsOf(const TPointerTable& table) {
  TPositionSet positions;
  positions.reserve(static_cast<size_t>(table.ptPointers.Count()));
  for (const TPointer& pointer : table.ptPointers) positions.insert(pointer.pnPos);
  return positions;
}

}  // namespace

TDLL* CheckBeforeAddingPointers(const TProject& project, const TPointerTable& table,
                                const TDLLs& plugins) {
  if (!CheckFileName(u"tpSourceROM", project.tpSourceROM, false)) return nullptr;
  if (!table.ptSrcTable) {
    ReportInBox(GetMessageText(msg::TableNotSelected));
    return nullptr;
  }
  // A table without a group is looked up under an empty plug-in name, and a failed lookup is
  // reported like any other missing plug-in.
  const std::u16string name = table.ptGroup ? table.ptGroup->grPlugin : std::u16string();
  TDLL* dll = FindPlugin(plugins, name);
  if (!dll) {
    ReportInBox(MissingPluginText(name));
    return nullptr;
  }
  try {
    // A terminator matters only when strings have no fixed length and the plug-in has an
    // extraction method. The order of the tests keeps NeedEnd from being called when either
    // condition already rules it out.
    if (table.ptStringLength <= 0 && CallGetMethod(*dll) != tmNone && CallNeedEnd(*dll) != 0 &&
        table.ptSrcTable->tbEnds.Empty()) {
      ReportInBox(FormatMessageText(msg::NoStringTerminator2, {table.ptSrcTable->tbName}));
      return nullptr;
    }
  } catch (const EPluginError& error) {
    ReportInBox(FromUtf8(error.what()));
    return nullptr;
  }
  return dll;
}

namespace {

// AddPointersList with the positions the table holds already, kept up to date, so that a list
// file of many lines does not collect them again for every line.
TAddPointersResult AddRange(int32_t BlockStart, int32_t BlockEnd, TProject& Project, TDLL& DLL_,
                            TPointerTable& table, const std::u16string& ListFileName,
                            int32_t ListIndex, TPositionSet& existing) {
  TAddPointersResult result;
  // Changes the table itself, before the first read, so that the stored shift is the one the
  // readers apply.
  NormalizeShift(table);
  const std::span<const uint8_t> rom(Project.tpROM);
  const TTable* source = table.ptSrcTable;
  try {
    // Comes before the test for an empty range, so the plug-in receives the image and terminators
    // even when no position follows. Without a source table it gets null and a length of 0.
    CallSetVariables(DLL_, rom, source ? &source->tbEnds : nullptr,
                     source ? source->tbMaxEndLen : 0, table.ptCharSize);
  } catch (const EPluginError& error) {
    result.failed = true;
    result.error = FromUtf8(error.what());
    return result;
  }
  if (BlockStart > BlockEnd) return result;

  const bool hasPointers = table.ptPointerSize > 0;
  // Without pointers and without a fixed length the entries are strings laid end to end, so the
  // next position is known only after the current string was extracted.
  const bool textRun = !hasPointers && table.ptStringLength < 1;
  // ptInterval is not range checked: never let a step stand still or go back.
  const int64_t step = std::max<int64_t>(PointerStep(table), 1);

  // Only positions inside the image can be read; a range reaching outside it (a typo, or a
  // hostile list file asking for billions of pointers) is cut to the image.
  const int64_t romSize = static_cast<int64_t>(rom.size());
  // A text run has no grid to stay on and starts at 0 when the range begins below it; other tables
  // skip whole steps to the first position inside.
  int64_t x = textRun ? std::max<int64_t>(BlockStart, 0) : FirstInImage(BlockStart, step);
  // An empty image gives -1 here, so the loop below does not run. The 64-bit counter lets x pass
  // the largest 32-bit position without overflowing.
  const int64_t last = std::min<int64_t>(BlockEnd, romSize - 1);
  if (BlockStart < 0 || BlockEnd >= romSize) {
    const int32_t highest = static_cast<int32_t>(std::max<int64_t>(romSize - 1, 0));
    ReportMessage(mkError, ListFileName, ListIndex, true,
                  FormatMessageText(msg::ValueIsOutOfBounds, {0, highest}));
  }

  const int32_t duplicateMessage =
      hasPointers ? msg::PointerIsAlreadyExist : msg::StringIsAlreadyExist;

  while (x <= last) {
    const auto position = static_cast<int32_t>(x);
    int64_t taken = 1;
    if (existing.contains(position)) {
      ReportMessage(mkInformation, ListFileName, ListIndex, true,
                    FormatMessageText(duplicateMessage, {position}));
    } else {
      // Entered at once, so a later line of the same list that overlaps this one reports the
      // position as a duplicate.
      existing.insert(position);
      TPointer* pointer = table.ptPointers.Add();
      pointer->pnPos = pointer->pnInsertPos = position;
      pointer->pnTable1 = table.ptSrcTable;
      pointer->pnTable2 = table.ptDestTable;
      // The position is passed as the reference input too, which makes an auto-reference pointer
      // relative to its own place.
      const TTextOffset found = TextOffset(table, rom, position, position);
      pointer->pnPtr = found.pointer;
      // Insertion starts out with the same base as reading. Entries that are text themselves have
      // no base and store 0.
      pointer->pnReference = pointer->pnInsertRef = hasPointers ? found.base : 0;
      if (!result.first) result.first = pointer;
      // Counted before extraction, so a pointer whose extraction fails is still part of the total
      // and may be the first one.
      ++result.added;
      try {
        const TExtractResult extracted = ExtractPointerStrings(
            Project, table, DLL_, *pointer, position, nullptr, TExtractMode::Adding);
        if (!extracted.problem.empty())
          ReportMessage(mkWarning, ListFileName, ListIndex, true, extracted.problem);
        if (textRun) {
          if (extracted.emptyList)
            ++x;
          else
            taken = extracted.lastLength;
        }
      } catch (const std::exception& error) {
        // Drops strings extracted before the exception, leaving exactly one new string. The
        // pointer stays in the table.
        pointer->pnStrings.Clear();
        pointer->pnStrings.Add();
        result.failed = true;
        result.error = FromUtf8(error.what());
        return result;
      }
    }
    // The next string starts at the aligned end of this one: at x = 16 with 5 bytes taken and
    // alignment 4, AlignUp(21, 4) gives 24.
    if (textRun)
      // A string that took no bytes would hold the run in place forever.
      x = AlignUp(x + std::max<int64_t>(taken, 1), table.ptAlignment);
    else
      x += step;
  }
  return result;
}

}  // namespace

TAddPointersResult AddPointersList(int32_t BlockStart, int32_t BlockEnd, TProject& Project,
                                   TDLL& DLL_, TPointerTable& PtrsList,
                                   const std::u16string& ListFileName, int32_t ListIndex) {
  TPositionSet existing = PositionsOf(PtrsList);
  return AddRange(BlockStart, BlockEnd, Project, DLL_, PtrsList, ListFileName, ListIndex, existing);
}

TPointersOutside CountPointersOutside(const TPointerTable& table, std::span<const uint8_t> rom,
                                      int32_t start, int32_t finish) {
  TPointersOutside result;
  result.imageSize = static_cast<int64_t>(rom.size());
  // The table is const and its shift is not normalized here; the reader treats a shift outside
  // 0..31 as 0, so the targets match those of a real run.
  if (table.ptPointerSize < 1 || start > finish) return result;
  // The same positions AddRange visits, without the ones the table holds already.
  const int64_t step = std::max<int64_t>(PointerStep(table), 1);
  const int64_t last = std::min<int64_t>(finish, result.imageSize - 1);
  const TPositionSet existing = PositionsOf(table);
  for (int64_t x = FirstInImage(start, step); x <= last; x += step) {
    const auto position = static_cast<int32_t>(x);
    if (existing.contains(position)) continue;
    ++result.added;
    const TTextOffset found = TextOffset(table, rom, position, position);
    // When a pointer could not be read through to its text, the first value read is reported as
    // the target.
    const int32_t target = found.valid ? found.text : found.pointer;
    // A target equal to the image size is already outside: for 256 bytes the last good offset is
    // 255.
    if (found.valid && found.text >= 0 && found.text < result.imageSize) continue;
    // The post-increment is 0 only for the first pointer found outside, so later ones raise the
    // count and leave the example alone.
    if (result.outside++ == 0) {
      result.firstPosition = position;
      result.firstTarget = target;
    }
  }
  return result;
}

std::optional<TPointersOutside> PointersOutsideSourceImage(TProject& project,
                                                           const TPointerTable& table,
                                                           int32_t start, int32_t finish) {
  TROMImageGuard image(project);
  // Nothing is returned when loading fails, which callers can tell apart from a count of zero.
  if (!image.Load(false, u"", -1)) return std::nullopt;
  return CountPointersOutside(table, project.tpROM, start, finish);
}

std::u16string PointersOutsideQuestion(const TPointersOutside& outside) {
  // The values must keep the order of the placeholders: three decimal numbers, then two
  // hexadecimal offsets.
  return FormatLanguageText(u"PointersOutsideImage",
                            u"%d of the %d new pointers lead outside the source image of %d "
                            u"bytes; the first, at $%x, leads to $%x. Offsets are decimal "
                            u"unless they start with h.\nAdd these pointers anyway?",
                            {outside.outside, outside.added, outside.imageSize,
                             outside.firstPosition, outside.firstTarget});
}

TAddPointersResult AddPointers(TProject& project, TPointerTable& table, TDLL& dll, int32_t start,
                               int32_t finish) {
  TROMImageGuard image(project);
  // A failed load gives the same empty result as a run that added nothing, with `failed` not set.
  if (!image.Load(false, u"", -1)) return {};
  TAddPointersResult result = AddPointersList(start, finish, project, dll, table, u"", -1);
  ReportFailure(result);
  return result;
}

TAddPointersResult PointersListAdd(TProject& project, TPointerTable& table, const TDLLs& plugins,
                                   const std::vector<std::u16string>& List,
                                   const std::u16string& FileName) {
  TDLL* dll = CheckBeforeAddingPointers(project, table, plugins);
  if (!dll) return {};
  TROMImageGuard image(project);
  if (!image.Load(false, u"", -1)) return {};
  table.ptItemIndex = 0;
  // Shared by all lines and extended by AddRange, so duplicates are found across lines as well.
  TPositionSet existing = PositionsOf(table);
  TAddPointersResult total;
  for (size_t i = 0; i < List.size(); ++i) {
    const auto line = static_cast<int32_t>(i);
    // A blank line would otherwise read as offset 0.
    if (IsBlankListLine(List[i])) continue;
    const TListLine texts = SplitPointerListLine(List[i]);
    const std::optional<int32_t> start = ParseListHex(texts.start);
    // The finish is parsed only after a good start, so when both are bad the message names the
    // start.
    const std::optional<int32_t> finish = start ? ParseListHex(texts.finish) : std::nullopt;
    if (!start || !finish) {
      const std::u16string& bad = start ? texts.finish : texts.start;
      ReportMessage(mkError, FileName, line, true,
                    FormatMessageText(msg::InvalidHexadecimalValue2, {bad}));
      continue;
    }
    Merge(total, AddRange(*start, *finish, project, *dll, table, FileName, line, existing));
    // Lines after a failed extraction are not tried; pointers added up to then remain.
    if (total.failed) break;
  }
  ReportFailure(total);
  return total;
}

TAddPointersResult PointersListAddFile(TProject& project, TPointerTable& table,
                                       const TDLLs& plugins, const std::u16string& fileName) {
  const auto lines = ReadListFile(fileName, project.GetCodePage());
  if (!lines) return {};
  return PointersListAdd(project, table, plugins, *lines, fileName);
}

}  // namespace trelvan
