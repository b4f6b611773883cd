#pragma once

#include <cstdint>
#include <string>

#include "support/record_list.h"
#include "tables/table_index.h"

namespace trelvan {

enum TItemState : uint8_t {
  isCode = 0,       ///< an ordinary character (or DTE/MTE text)
  isBreak = 1,      ///< a line break
  isTerminate = 2,  ///< a string terminator
};

/// One entry of a character table: game bytes and the text they stand for.
struct TTableItem {
  std::string tiCodes;  ///< the code, raw bytes
  std::u16string tiString;
  TItemState tiState = isCode;
};

using TTableItems = TRecordList<TTableItem>;

/// A character table with its three chains; each chain keeps the order its items were added.
/// Change the chains through the operations of tables/table_items.h, or call UpdateTableStats
/// after changing them or their items directly: that also drops the lookup index.
struct TTable {
  std::u16string tbName;
  TTableItems tbChars;   ///< items with tiState == isCode
  TTableItems tbEnds;    ///< items with tiState == isTerminate
  TTableItems tbBreaks;  ///< items with tiState == isBreak
  int32_t tbMaxCodeLen = 0;
  int32_t tbMaxEndLen = 0;
  int32_t tbMaxBreakLen = 0;
  int32_t tbMaxTextLen = 0;
  std::u16string tbFileName;

  int32_t tbCharCount() const { return tbChars.Count(); }
  int32_t tbEndCount() const { return tbEnds.Count(); }
  int32_t tbBreakCount() const { return tbBreaks.Count(); }

  /// Lookup cache over the chains (tables/table_index.h); not part of the table's data.
  mutable TTableIndex tbIndex;
};

using TTables = TRecordList<TTable>;

}  // namespace trelvan
