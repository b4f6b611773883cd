#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "insert/insert_engine.h"
#include "model/project.h"
#include "model/taken_range.h"

namespace trelvan {

/// How an insertion run ended.
enum class TInsertStatus {
  AllInserted,
  TextDidNotFit,        ///< the image was written; some text found no room
  NotLoaded,            ///< destination missing or unreadable (already reported); nothing written
  DestinationIsSource,  ///< refused; `message` says why, nothing written
  EngineFailed,         ///< a plug-in gave unusable data; `message` names it, nothing written
  WriteFailed,          ///< the image could not be written; the old file is whole
  Cancelled,            ///< the listener asked to stop; nothing written
};

struct TInsertRunResult {
  TInsertStatus status = TInsertStatus::AllInserted;
  std::u16string message;
  /// The ranges taken out of their groups because they lie outside the image, in list order.
  std::vector<TTakenRange> droppedRanges;
};

/// What the caller hears during a run; empty members are skipped.
struct TInsertRunListener {
  /// A line about a range left out because it lies outside the image.
  std::function<void(const std::u16string& line)> note;
  /// The name of the pointer list whose strings are being placed.
  TShowPtrTableProc showPtrTable;
  /// What became of each group's text, right after its engine run (also when a later group
  /// ends the run without writing).
  std::function<void(const TGroupInsertReport& report)> groupReport;
  /// After each group's engine run.
  std::function<void()> groupDone;
  /// Asked before each group and each pointer list; true ends the run without writing.
  std::function<bool()> cancelled;
};

/// Inserts the text of `groups` (all of a project's groups, or one) into the project's
/// destination ROM: loads the destination image at least as large as the highest insert range of
/// those groups, zeroes their ranges, runs the insertion engine per group with the current
/// plug-ins and writes the image back atomically. Ranges that cannot lie inside the image are
/// passed to the listener's note and taken out of their group, so they are neither cleared nor
/// filled; the result holds them. Load problems are reported through the message sink (to the list
/// when `toList`). The image is released on every way out. No groups: nothing is checked and the
/// run counts as done.
TInsertRunResult InsertGroups(TProject& project, const std::vector<TGroup*>& groups,
                              const TInsertOptions& options, bool toList,
                              const TInsertRunListener& listener = {});

/// Zeroes every range of the groups in the project's image. A range outside the image is passed
/// to `note` and taken out of its group, so the engine does not place text there either; the
/// ranges taken out are answered.
std::vector<TTakenRange> ClearRanges(TProject& project, const std::vector<TGroup*>& groups,
                                     const std::function<void(const std::u16string&)>& note);

/// The end of the highest range of the groups, 0 without ranges. Ranges that fit no image at all
/// are left out.
int32_t ImageSizeNeeded(const std::vector<TGroup*>& groups);

/// The window's line for text that did not fit: the localized "not enough space" message with
/// the count in decimal and hex and the unit word in its plural form.
std::u16string NotEnoughSpaceMessage(const std::u16string& groupName, int32_t missingBytes);

/// Every group of the project, in list order.
std::vector<TGroup*> AllGroups(TProject& project);

}  // namespace trelvan
