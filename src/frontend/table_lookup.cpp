/*
 * Finds a chain's table by comparing addresses, so an equal chain held elsewhere does not match.
 */
#include "frontend/table_lookup.h"

namespace trelvan {

TTable* TableOfChain(const TProject& project, const TTableItems* chain) {
  if (!chain) return nullptr;
  for (TTable& table : project.tpTables) {
    if (chain == &table.tbChars || chain == &table.tbEnds || chain == &table.tbBreaks) {
      return &table;
    }
  }
  return nullptr;
}

}  // namespace trelvan
