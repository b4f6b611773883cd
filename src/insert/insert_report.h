#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/group.h"

namespace trelvan {

/// A string of a group as the translator finds it: its pointer list and its number there,
/// counted from 1 across the list's pointers, one per string, as the string list numbers rows.
struct TReportedString {
  std::u16string listName;
  int32_t listIndex = 0;     ///< of the pointer list in the group
  int32_t pointerIndex = 0;  ///< of the pointer in its list
  int32_t number = 0;
};

/// A string with characters the destination table has no code for; they were left out.
struct TUnwritableString {
  TReportedString string;
  std::u32string characters;  ///< each once, in text order
};

/// The data of a pointer that found no room, named by the pointer's first string.
struct TStringWithoutRoom {
  TReportedString string;
  int32_t bytes = 0;  ///< the room it needed
};

/// How much of one insert range the text took.
struct TRangeUse {
  int32_t start = 0;
  int32_t count = 0;  ///< 0 for an empty range
  int32_t used = 0;
  int32_t Free() const { return count - used; }
};

/// What one insertion run did with a group, for the front ends to show.
struct TGroupInsertReport {
  std::u16string groupName;
  bool allInserted = true;                      ///< every pointer's data found room
  int64_t missingBytes = 0;                     ///< the shortfall the run reported, 0 when all fit
  std::vector<TUnwritableString> unwritable;    ///< in list and string order
  std::vector<TStringWithoutRoom> withoutRoom;  ///< in list and string order
  std::vector<TRangeUse> ranges;                ///< one per insert range, in range order

  /// Some text is missing from the image: it found no room or had characters left out.
  bool TextLost() const { return !allInserted || !unwritable.empty(); }
};

/// Start and length of bytes the text took.
using TOccupied = std::vector<std::pair<int64_t, int64_t>>;

/// The use of each range of `ranges`, in order: the bytes of the range that some span of
/// `occupied` covers. Spans may overlap each other and reach outside the ranges.
std::vector<TRangeUse> RangeUses(const TBlocks& ranges, TOccupied occupied);

}  // namespace trelvan
