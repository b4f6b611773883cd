#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/pointer_table.h"
#include "model/project.h"
#include "plugins/plugin_host.h"

namespace trelvan {

/// What a run of additions did.
struct TAddPointersResult {
  TPointer* first = nullptr;  ///< the first pointer added, nil when none
  int32_t added = 0;
  /// Extraction of a new pointer failed; that pointer holds one freshly created string and the
  /// run stopped there. AddPointers and PointersListAdd report `error` in a message box.
  bool failed = false;
  std::u16string error;
};

/// The checks before pointers are added to `table` of `project`: the source ROM file exists,
/// the table has a source table, its group's plug-in is loaded, and a plug-in that needs a
/// terminator finds one in the source table. Each failure, an exception from the plug-in's
/// GetMethod or NeedEnd among them, is reported in a message box (an error, not to the list) and
/// gives nil; success gives the plug-in.
TDLL* CheckBeforeAddingPointers(const TProject& project, const TPointerTable& table,
                                const TDLLs& plugins);

/// Adds one pointer for every position from `BlockStart` to `BlockEnd` with the table's step,
/// reads it and extracts its strings through `DLL_` (announcing the project's ROM image to it
/// first). Positions the table already holds are reported (information, to the list, with
/// `ListFileName` and `ListIndex`) and skipped. Positions outside the ROM image are not added:
/// the part of the range that leaves the image is reported once as an error. The image must be
/// loaded. A pointer the plug-in gives no usable strings for keeps one fresh string and is
/// reported (warning, to the list, with `ListFileName` and `ListIndex`). When the extraction of a
/// pointer fails otherwise, that pointer gets one fresh string and the run stops with `failed`
/// set; an exception from SetVariables stops it the same way before any pointer is added.
TAddPointersResult AddPointersList(int32_t BlockStart, int32_t BlockEnd, TProject& Project,
                                   TDLL& DLL_, TPointerTable& PtrsList,
                                   const std::u16string& ListFileName, int32_t ListIndex);

/// What "Add Pointers..." over a range would make of the pointers it reads there.
struct TPointersOutside {
  int32_t added = 0;          ///< new pointers (positions inside the image not in the table)
  int32_t outside = 0;        ///< of those, pointers whose text lies outside the image
  int32_t firstPosition = 0;  ///< the first of them
  int32_t firstTarget = 0;    ///< where it leads
  int64_t imageSize = 0;
};

/// Reads the pointers an AddPointersList run over `start`..`finish` would add to `table` and
/// counts those that lead outside `rom` (no plug-in call, nothing added). Tables without
/// pointers give none: their entries are the text itself.
TPointersOutside CountPointersOutside(const TPointerTable& table, std::span<const uint8_t> rom,
                                      int32_t start, int32_t finish);
/// CountPointersOutside in the project's source ROM, loaded for the count and released (a
/// load failure is reported in a message box and gives nothing).
std::optional<TPointersOutside> PointersOutsideSourceImage(TProject& project,
                                                           const TPointerTable& table,
                                                           int32_t start, int32_t finish);
/// The question to ask before such pointers are added: how many, the first, and where it leads.
std::u16string PointersOutsideQuestion(const TPointersOutside& outside);

/// "Add Pointers..." once its dialog was confirmed: loads the source ROM (reporting in a message
/// box), runs AddPointersList over start..finish and releases the image in every case. The
/// checks of CheckBeforeAddingPointers come before the dialog and are not repeated.
TAddPointersResult AddPointers(TProject& project, TPointerTable& table, TDLL& dll, int32_t start,
                               int32_t finish);

/// Adds pointers to `table` from the lines of a list file: "start-finish" ranges or single
/// positions in hexadecimal. Runs the checks first, then loads the source ROM image, sets
/// ptItemIndex to 0 and adds line by line; a bad number is reported to the list with
/// `FileName` and its line and the line is skipped, blank lines are skipped. Releases the image
/// in every case. The window selects result.first and refreshes.
TAddPointersResult PointersListAdd(TProject& project, TPointerTable& table, const TDLLs& plugins,
                                   const std::vector<std::u16string>& List,
                                   const std::u16string& FileName);

/// PointersListAdd with the lines of a list file read in the project's code page (see
/// ReadListFile); nothing when the file is unreadable.
TAddPointersResult PointersListAddFile(TProject& project, TPointerTable& table,
                                       const TDLLs& plugins, const std::u16string& fileName);

}  // namespace trelvan
