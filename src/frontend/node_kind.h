#pragma once

#include <cstdint>

namespace trelvan {

/// Kinds of the nodes of the project tree; the numbers are the ones the window has always used.
enum class TNodeKind : int32_t {
  None = 0,
  Project = 1,
  Group = 2,
  Table = 4,
  InsertRange = 5,
  PointerList = 7,
  TablesFolder = 8,
  GroupsFolder = 9,
  InsertRangesFolder = 10,
  PointerListsFolder = 11,
  TerminatorsFolder = 12,
  LineBreaksFolder = 13,
  CharactersFolder = 14,
  Pointer = 15,
  TableEntry = 16,
};

}  // namespace trelvan
