/*
 * Keeps the three item chains of a table, their length maxima and the lookup index in step. Adding
 * an item drops the index at once, but the item is still empty then, so a caller fills it and
 * finishes with UpdateTableStats, which rescans the chains and drops the index again. The Find
 * functions go through the index, which rebuilds itself on the first lookup after a change, even
 * on a const table.
 */
#include "tables/table_items.h"

#include <algorithm>

namespace trelvan {

namespace {

TTableItem* AddItem(TTable& table, TTableItems& chain, TItemState state) {
  TTableItem* item = chain.Add();
  item->tiState = state;
  table.tbIndex.Invalidate();
  return item;
}

// Gives 0 for an empty chain; the clamp keeps the narrowing to int32_t from overflowing.
int32_t MaxCodeLen(const TTableItems& chain) {
  size_t longest = 0;
  for (const TTableItem& item : chain) longest = std::max(longest, item.tiCodes.size());
  return static_cast<int32_t>(std::min<size_t>(longest, INT32_MAX));
}

// Compares addresses, not contents: an equal chain of another table does not count.
bool IsChainOf(const TTable& table, const TTableItems& chain) {
  return &chain == &table.tbChars || &chain == &table.tbEnds || &chain == &table.tbBreaks;
}

}  // namespace

TTableItem* AddCharItem(TTable& table) {
  return AddItem(table, table.tbChars, isCode);
}
TTableItem* AddBreakItem(TTable& table) {
  return AddItem(table, table.tbBreaks, isBreak);
}
TTableItem* AddEndItem(TTable& table) {
  return AddItem(table, table.tbEnds, isTerminate);
}

// Resets the maxima directly instead of rescanning, since an empty chain has maxima of 0.
void ClearItemChain(TTable& table, TTableItems& chain) {
  if (!IsChainOf(table, chain)) return;
  chain.Clear();
  if (&chain == &table.tbChars) {
    table.tbMaxCodeLen = 0;
    table.tbMaxTextLen = 0;
  } else if (&chain == &table.tbEnds) {
    table.tbMaxEndLen = 0;
  } else {
    table.tbMaxBreakLen = 0;
  }
  table.tbIndex.Invalidate();
}

void ClearTableItems(TTable& table) {
  ClearItemChain(table, table.tbChars);
  ClearItemChain(table, table.tbEnds);
  ClearItemChain(table, table.tbBreaks);
}

void RemoveTableItem(TTable& table, TTableItems& chain, const TTableItem* item) {
  if (IsChainOf(table, chain)) {
    // Membership is tested before Remove, so a stranger's item leaves chain, statistics and index
    // as they were.
    if (!item || chain.IndexOf(item) < 0) return;
    chain.Remove(item);
  }
  UpdateTableStats(table);
}

void UpdateTableStats(TTable& table) {
  table.tbMaxCodeLen = MaxCodeLen(table.tbChars);
  table.tbMaxEndLen = MaxCodeLen(table.tbEnds);
  table.tbMaxBreakLen = MaxCodeLen(table.tbBreaks);
  size_t longestText = 0;
  for (const TTableItem& item : table.tbChars)
    longestText = std::max(longestText, item.tiString.size());
  table.tbMaxTextLen = static_cast<int32_t>(std::min<size_t>(longestText, INT32_MAX));
  table.tbIndex.Invalidate();
}

TTableItem* FindCodeItem(const TTable& table, std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  int32_t length = 0;
  const auto* entry = table.tbIndex.Get(table).FindCode(
      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), length);
  return entry ? entry->item : nullptr;
}

TTableItem* FindCodeItem(const TTable& table, const void* bytes, int32_t count) {
  if (!bytes || count <= 0) return nullptr;
  // The count is positive here, so its conversion to an unsigned size cannot wrap.
  return FindCodeItem(table, std::string_view(static_cast<const char*>(bytes), count));
}

TTableItem* FindCharItem(const TTable& table, std::u16string_view text) {
  if (text.empty()) return nullptr;
  int32_t length = 0;
  const auto* entry = table.tbIndex.Get(table).FindText(text.data(), text.size(), length);
  return entry ? entry->item : nullptr;
}

TTableItem* FindBreakByChar(const TTable& table, char16_t c) {
  return table.tbIndex.Get(table).FindBreakByChar(c);
}

void AnsiFill(TTable& table) {
  ClearItemChain(table, table.tbChars);
  for (int code = 0x20; code <= 0xFF; ++code) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes.assign(1, static_cast<char>(code));
    item->tiString.assign(1, static_cast<char16_t>(code));
  }
  // The items were filled after AddCharItem dropped the index, so the maxima are computed and the
  // index dropped once more here.
  UpdateTableStats(table);
}

}  // namespace trelvan
