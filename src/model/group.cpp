/*
 * Adds pointer tables to a group and points their ptGroup back at it.
 */
#include "model/group.h"

namespace trelvan {

TPointerTable* TGroup::AddPtrTable() {
  TPointerTable* table = grPtrTables.Add();
  table->ptGroup = this;
  return table;
}

}  // namespace trelvan
