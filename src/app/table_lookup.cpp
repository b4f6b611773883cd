/*
 * Leads from a table's parts back to where they belong: a chain address to its owning table, and
 * an entry state to its folder kind.
 */
#include "app/table_lookup.h"

namespace trelvan {

TTable* TableOfChain(const TProject& project, const TTableItems* chain) {
  if (!chain) return nullptr;
  for (TTable& table : project.tpTables) {
    // Addresses are compared, not contents, so tables with identical entries stay distinct.
    if (chain == &table.tbChars || chain == &table.tbEnds || chain == &table.tbBreaks) {
      return &table;
    }
  }
  return nullptr;
}

TNodeKind FolderKindOfState(TItemState state) {
  switch (state) {
    case isTerminate:
      return TNodeKind::TerminatorsFolder;
    case isBreak:
      return TNodeKind::LineBreaksFolder;
    case isCode:
      break;
  }
  return TNodeKind::CharactersFolder;
}

}  // namespace trelvan
