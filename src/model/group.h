#pragma once

#include <cstdint>
#include <string>

#include "model/pointer_table.h"
#include "support/record_list.h"

namespace trelvan {

/// One text insert range: free space of the destination ROM.
struct TBlock {
  int32_t blStart = 0;
  int32_t blCount = 1;
  bool operator==(const TBlock&) const = default;
};
using TBlocks = TRecordList<TBlock>;

/// Pointer tables that share one plug-in and one pool of free space.
struct TGroup {
  std::u16string grName;
  std::u16string grPlugin;
  TBlocks grBlocks;
  TPointerTables grPtrTables;
  TPointerTable* grActivePtrTable = nullptr;  ///< window state, never saved
  bool grIsDictionary = false;
  int32_t grDictMaxWordLen = 2;
  TTable* grDictTable = nullptr;
  bool grDictBigEndian = false;
  int32_t grDictCodeOrigin = 0;
  uint8_t grDictCodeSize = 1;
  std::string grDictFirstBytes;

  /// Adds a pointer table with its defaults, owned by this group.
  TPointerTable* AddPtrTable();
};
using TGroups = TRecordList<TGroup>;

}  // namespace trelvan
