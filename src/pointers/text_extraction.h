#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/group.h"
#include "model/pointer_table.h"
#include "model/project.h"
#include "plugins/plugin_host.h"

namespace trelvan {

/// Who extracts, which decides three details: adding pointers announces the image to the
/// plug-in once per run (the others once per pointer, with the pointer's own table), and when
/// the system makes the strings itself, reloading keeps the pointer's string count while adding
/// and opening make one string.
enum class TExtractMode { Adding, Reloading, Opening };

/// What one extraction found.
struct TExtractResult {
  /// Bytes the last string took in the ROM (0 without strings); it places the next entry of a
  /// table without pointers and without fixed length.
  int32_t lastLength = 0;
  /// The plug-in gave a list without any string: such an entry advances one more byte.
  bool emptyList = false;
  /// The report when the plug-in gave no usable strings (no list, a refused one, an exception,
  /// or none where the pointer had strings); it names the plug-in, the export, the list and
  /// the pointer. Empty when the plug-in answered.
  std::u16string problem;
};

/// Receives the report of one pointer whose plug-in gave no usable strings.
using TExtractReportProc = std::function<void(const std::u16string& text)>;

/// Cuts the strings of `pointer` out of the project's ROM image through the plug-in and
/// replaces its string list by them. The i-th new string keeps the i-th of `keep` as its
/// translation when there is one (pass the pointer's own pnStrings to keep its translations,
/// nil for none); the others get their decoded original. Tables with ptNotInSource, pointers
/// without pnTable1 and texts that lie outside the image are not read: their strings are empty.
/// When the plug-in gives no usable strings (no list, a refused one, an exception, or an empty
/// list while `keep` has strings), the pointer keeps one string per translation of `keep`,
/// with an empty original, as for text outside the image; without translations it gets one
/// freshly created string. The result then holds the report, and project.tpUnreadPointers
/// counts the pointer. Also refreshes pnParamData. Does not change pnPtr. Errors other than the
/// plug-in's (running out of memory) propagate and leave the pointer as it was. When opening,
/// the translations are moved out of `keep`, a list the caller has no further use for.
TExtractResult ExtractPointerStrings(TProject& project, TPointerTable& table, TDLL& dll,
                                     TPointer& pointer, int32_t referenceInput, TKStrings* keep,
                                     TExtractMode mode);

/// Re-extracts every pointer of the table in order with its stored pnReference, keeping the
/// translations by index. Entries of a table without pointers and without fixed length are laid
/// out again one after another from the first entry's position. A pointer whose extraction
/// fails is left as it was. Each pointer the plug-in gives no usable strings goes to `report`;
/// without one, to the message list as a warning. Needs the source ROM image in the project;
/// does not mark the project modified.
void ReloadPtrTable(TProject& project, TPointerTable& table, TDLL& dll,
                    const TExtractReportProc& report = {});

/// ReloadPtrTable for each pointer table of the group in order.
void ReloadGroup(TProject& project, TGroup& group, TDLL& dll,
                 const TExtractReportProc& report = {});

/// Every string's translation becomes its decoded original again.
void RestorePtrTable(const TProject& project, TPointerTable& table);

/// RestorePtrTable for each pointer table of the group.
void RestoreGroup(const TProject& project, TGroup& group);

}  // namespace trelvan
