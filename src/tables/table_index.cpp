/*
 * Turns a table's three item chains into flat lookup data: decoded text and code bytes lie end to
 * end in two buffers, entries refer to them by offset, and tries map codes or texts to entry
 * numbers. Get compares a snapshot of the table with the stored one and runs Build when they
 * differ, and lookups read what Build left. Entries and break markers point at the table's own
 * items, so they hold only while those items stay in place.
 */
#include "tables/table_index.h"

#include <algorithm>
#include <span>

#include "tables/table.h"

namespace trelvan {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

std::span<const unsigned char> BytesOf(const std::string& codes) {
  return {reinterpret_cast<const unsigned char*>(codes.data()), codes.size()};
}

}  // namespace

// Compares cheaply by looking at counts, end items and length maxima, not contents. Replacing a
// middle item's text with one of equal length leaves the snapshot equal, so such an edit has to
// drop the index explicitly.
TTableIndex::TSnapshot TTableIndex::SnapshotOf(const TTable& table) {
  TSnapshot snapshot;
  const TTableItems* chains[3] = {&table.tbChars, &table.tbEnds, &table.tbBreaks};
  for (int i = 0; i < 3; ++i) {
    snapshot.counts[i] = chains[i]->Count();
    snapshot.firsts[i] = chains[i]->First();
    snapshot.lasts[i] = chains[i]->Last();
  }
  snapshot.stats[0] = table.tbMaxCodeLen;
  snapshot.stats[1] = table.tbMaxEndLen;
  snapshot.stats[2] = table.tbMaxBreakLen;
  snapshot.stats[3] = table.tbMaxTextLen;
  return snapshot;
}

// A rebuild happens in place, so entries taken from an earlier call must not be kept across a
// later one.
const TTableIndex& TTableIndex::Get(const TTable& table) {
  const TSnapshot now = SnapshotOf(table);
  if (!valid_ || !(now == snapshot_)) {
    Build(table);
    snapshot_ = now;
    valid_ = true;
  }
  return *this;
}

// The binary search relies on Build leaving the markers sorted with one entry per character; null
// means no break has `c` as its whole text.
TTableItem* TTableIndex::FindBreakByChar(char16_t c) const {
  const auto it = std::lower_bound(breakMarkers_.begin(), breakMarkers_.end(), c,
                                   [](const std::pair<char16_t, TTableItem*>& entry, char16_t key) {
                                     return entry.first < key;
                                   });
  return it != breakMarkers_.end() && it->first == c ? it->second : nullptr;
}

// Returns an offset, not a pointer, because text_ may move as it grows. Code bytes become escapes:
// a terminator 0x1F gives "/1F", and a break 0x0A gives "/0A" plus CR LF. The default break with
// `shown` set gives CR LF alone.
uint32_t TTableIndex::AppendDecoded(const TTableItem& item, bool shown, bool isDefaultBreak) {
  const auto begin = static_cast<uint32_t>(text_.size());
  if (item.tiState == isCode) {
    text_ += item.tiString;
    return begin;
  }
  if (!(item.tiState == isBreak && shown && isDefaultBreak)) {
    for (const char ch : item.tiCodes) {
      const auto byte = static_cast<unsigned char>(ch);
      text_ += u'/';
      text_ += kHexDigits[byte >> 4];
      text_ += kHexDigits[byte & 15];
    }
  }
  if (item.tiState == isBreak) text_ += u"\r\n";
  return begin;
}

// Keeps a code only where one character settles the match: with texts "A" and "AB", 'A' gets -1
// because the next character matters. No match or a code of another length also leaves -1. Needs
// textEntries_ and codes_ filled first.
void TTableIndex::FindSingleByteCodes(const std::vector<TPrefixTrie<char16_t>::Key>& textKeys) {
  std::array<bool, 256> startsLonger{};
  for (const auto& key : textKeys)
    if (key.size() >= 2 && key[0] < startsLonger.size()) startsLonger[key[0]] = true;
  for (char16_t c = 0; c < singleByteCodes_.size(); ++c) {
    singleByteCodes_[c] = -1;
    if (startsLonger[c]) continue;
    int32_t length = 0;
    const TTextEntry* entry = FindText(&c, 1, length);
    if (entry && length == 1 && entry->codeLength == 1)
      singleByteCodes_[c] = static_cast<unsigned char>(codes_[entry->codeBegin]);
  }
}

void TTableIndex::Build(const TTable& table) {
  codeEntries_.clear();
  textEntries_.clear();
  breakMarkers_.clear();
  text_.clear();
  codes_.clear();
  defaultBreakCode_.clear();
  hasBreaks_ = !table.tbBreaks.Empty();
  anyEmptyBreakCode_ = false;
  longestBreakCode_ = 0;
  longestCharCode_ = 0;
  longestText_ = 0;
  const TTableItem* defaultBreak = table.tbBreaks.First();
  if (defaultBreak) defaultBreakCode_ = defaultBreak->tiCodes;

  // Codes: terminators, then line breaks, then characters, so that the trie's "first of equal
  // keys wins" gives the precedence between chains and within each chain.
  const int32_t maxCode = std::max({table.tbMaxEndLen, table.tbMaxBreakLen, table.tbMaxCodeLen});
  std::vector<TPrefixTrie<unsigned char>::Key> codeKeys;
  codeKeys.reserve(table.tbEndCount() + table.tbBreakCount() + table.tbCharCount());
  for (const TTableItems* chain : {&table.tbEnds, &table.tbBreaks, &table.tbChars}) {
    for (TTableItem& item : *chain) {
      TCodeEntry entry;
      entry.item = &item;
      const bool isDefault = &item == defaultBreak;
      entry.plainBegin = AppendDecoded(item, false, isDefault);
      entry.plainLength = static_cast<uint32_t>(text_.size()) - entry.plainBegin;
      if (item.tiState == isBreak && isDefault) {
        entry.shownBegin = AppendDecoded(item, true, isDefault);
        entry.shownLength = static_cast<uint32_t>(text_.size()) - entry.shownBegin;
      } else {
        entry.shownBegin = entry.plainBegin;
        entry.shownLength = entry.plainLength;
      }
      codeEntries_.push_back(entry);
      // An overlong item still gets a key, though an empty one, which the trie ignores. Key
      // numbers thus stay equal to positions in codeEntries_. The limit spans all chains: with
      // maxima 1, 2 and 3, a three-byte code is visible in each.
      const bool visible = static_cast<int64_t>(item.tiCodes.size()) <= maxCode;
      codeKeys.push_back(visible ? BytesOf(item.tiCodes) : std::span<const unsigned char>());
    }
  }
  codeTrie_.Build(codeKeys);

  std::vector<TPrefixTrie<char16_t>::Key> textKeys;
  textKeys.reserve(table.tbCharCount());
  for (TTableItem& item : table.tbChars) {
    TTextEntry entry;
    entry.item = &item;
    entry.codeBegin = static_cast<uint32_t>(codes_.size());
    entry.codeLength = static_cast<uint32_t>(item.tiCodes.size());
    entry.textLength = static_cast<uint32_t>(item.tiString.size());
    codes_ += item.tiCodes;
    longestCharCode_ = std::max(longestCharCode_, item.tiCodes.size());
    textEntries_.push_back(entry);
    const bool visible = static_cast<int64_t>(item.tiString.size()) <= table.tbMaxTextLen;
    if (visible) longestText_ = std::max(longestText_, item.tiString.size());
    textKeys.push_back(visible ? std::span<const char16_t>(item.tiString)
                               : std::span<const char16_t>());
  }
  textTrie_.Build(textKeys);
  FindSingleByteCodes(textKeys);
  // The trie keeps the first of equal texts; the others are chained behind it.
  std::vector<uint32_t> lastOfText(textEntries_.size(), kNoEntry);
  // Links equal texts in chain order: if items 2, 5 and 7 share a text, the trie answers 2 for
  // each, and the links run 2 to 5 to 7. CheapestOfText follows them to compare codes.
  for (uint32_t id = 0; id < textKeys.size(); ++id) {
    const std::span<const char16_t> key = textKeys[id];
    if (key.empty()) continue;
    int32_t length = 0;
    const int32_t first = textTrie_.LongestPrefix(key.data(), key.data() + key.size(), length);
    if (first < 0 || static_cast<uint32_t>(first) == id) continue;
    uint32_t& last = lastOfText[first];
    textEntries_[last == kNoEntry ? first : last].nextSameText = id;
    last = id;
  }

  // Only whether some break code ends a run matters, so the reversed codes need no order.
  std::vector<std::string> reversed;
  reversed.reserve(table.tbBreakCount());
  for (TTableItem& item : table.tbBreaks) {
    // The trie skips empty keys, so an empty break code is remembered separately.
    if (item.tiCodes.empty()) anyEmptyBreakCode_ = true;
    longestBreakCode_ = std::max(longestBreakCode_, item.tiCodes.size());
    // Reversal turns a suffix test into a prefix lookup: code 0D 0A is stored as 0A 0D and matched
    // from the end of a run backwards.
    reversed.emplace_back(item.tiCodes.rbegin(), item.tiCodes.rend());
    if (item.tiString.size() == 1) breakMarkers_.emplace_back(item.tiString[0], &item);
  }
  std::vector<TPrefixTrie<unsigned char>::Key> reversedKeys;
  reversedKeys.reserve(reversed.size());
  for (const std::string& code : reversed) reversedKeys.push_back(BytesOf(code));
  breakSuffixTrie_.Build(reversedKeys);
  // Block copies such as WriteFromIndex read kSlack units even for short entries; this padding
  // keeps such reads from the last entry inside the buffer.
  text_.append(kSlack, u'\0');
  codes_.append(kSlack, '\0');

  // Stability matters: among breaks with the same marker the earliest in the chain stays in front,
  // and it is the one std::unique keeps.
  std::stable_sort(breakMarkers_.begin(), breakMarkers_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  breakMarkers_.erase(std::unique(breakMarkers_.begin(), breakMarkers_.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      breakMarkers_.end());
}

}  // namespace trelvan
