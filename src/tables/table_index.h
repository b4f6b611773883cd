#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/prefix_trie.h"

namespace trelvan {

struct TTable;
struct TTableItem;

/// Lookup structures over the three chains of a table, built on demand and dropped whenever
/// the chains change. They answer exactly what a scan of the chains answers: the longest code
/// or text wins; at equal length a terminator beats a line break and a line break a character;
/// within a chain the first item wins; codes and texts longer than the table's statistics are
/// not seen, as a scan bounded by them would not see them.
///
/// The index keeps copies of the codes and of the decoded forms of every item, so the codec
/// reads only the index. Not thread-safe: a table is used from one thread.
class TTableIndex final {
 public:
  /// A match by code: the item and its decoded form with the line-break display flag clear
  /// (`plain`) and set (`shown`), both as offsets into Text().
  struct TCodeEntry {
    TTableItem* item = nullptr;
    uint32_t plainBegin = 0;
    uint32_t plainLength = 0;
    uint32_t shownBegin = 0;
    uint32_t shownLength = 0;
  };
  static constexpr uint32_t kNoEntry = UINT32_MAX;
  /// A match by text: the character item, its code as offsets into Codes(), and the length of
  /// its text. Items with the text of an earlier one are never matched, but they are chained
  /// behind it in chain order (`nextSameText`), since their codes may be shorter.
  struct TTextEntry {
    TTableItem* item = nullptr;
    uint32_t codeBegin = 0;
    uint32_t codeLength = 0;
    uint32_t textLength = 0;
    uint32_t nextSameText = kNoEntry;
  };

  /// Forgets everything; the next Get builds again.
  void Invalidate() { valid_ = false; }

  /// The index of `table`, rebuilt first when it was invalidated or the chains visibly changed
  /// behind its back (counts, first items or statistics differ from the last build).
  const TTableIndex& Get(const TTable& table);

  /// The entry of the longest code at the start of `bytes`; `length` gets its length.
  const TCodeEntry* FindCode(const unsigned char* bytes, size_t count, int32_t& length) const {
    const int32_t value = codeTrie_.LongestPrefix(bytes, bytes + count, length);
    return value < 0 ? nullptr : &codeEntries_[value];
  }
  /// The entry of the longest character text at the start of `text`; `length` gets its length.
  const TTextEntry* FindText(const char16_t* text, size_t count, int32_t& length) const {
    const int32_t value = textTrie_.LongestPrefix(text, text + count, length);
    return value < 0 ? nullptr : &textEntries_[value];
  }
  /// Calls `visit(id, entry)` for every character text that starts `text`, shortest first; the
  /// last call is the entry FindText gives. TextEntry(id) gives the entry back.
  template <typename Visit>
  void ForEachText(const char16_t* text, size_t count, Visit&& visit) const {
    textTrie_.ForEachPrefix(text, text + count, [this, &visit](int32_t value, int32_t) {
      visit(static_cast<uint32_t>(value), textEntries_[value]);
    });
  }
  const TTextEntry& TextEntry(uint32_t id) const { return textEntries_[id]; }
  /// True when `bytes` ends with the code of some line break.
  bool EndsWithBreakCode(std::string_view bytes) const {
    if (anyEmptyBreakCode_) return true;
    int32_t length = 0;
    return breakSuffixTrie_.LongestPrefix(bytes.rbegin(), bytes.rend(), length) >= 0;
  }
  TTableItem* FindBreakByChar(char16_t c) const;
  /// The code of `c` when it is one byte and FindText at a `c` always gives `c`'s own entry (no
  /// longer text starts with it), so that encoders may skip the lookup; -1 otherwise.
  int32_t SingleByteCode(char16_t c) const {
    return c < singleByteCodes_.size() ? singleByteCodes_[c] : -1;
  }

  bool HasBreaks() const { return hasBreaks_; }
  /// The length of the longest line-break code: EndsWithBreakCode reads no further back.
  size_t LongestBreakCode() const { return longestBreakCode_; }
  /// The length of the longest code of a character entry.
  size_t LongestCharCode() const { return longestCharCode_; }
  /// The length of the longest text FindText and ForEachText can match.
  size_t LongestText() const { return longestText_; }
  /// The code of the first line break (empty without line breaks).
  std::string_view DefaultBreakCode() const { return defaultBreakCode_; }
  /// Readable units behind every text and code of the entries, so that short ones can be
  /// copied with one fixed-size move.
  static constexpr size_t kSlack = 8;
  /// Where the offsets of the entries point.
  const char16_t* TextData() const { return text_.data(); }
  const char* CodeData() const { return codes_.data(); }
  std::u16string_view Text(uint32_t begin, uint32_t length) const {
    return std::u16string_view(text_).substr(begin, length);
  }
  std::string_view Codes(uint32_t begin, uint32_t length) const {
    return std::string_view(codes_).substr(begin, length);
  }

 private:
  struct TSnapshot {
    int32_t counts[3] = {};
    const TTableItem* firsts[3] = {};
    const TTableItem* lasts[3] = {};
    int32_t stats[4] = {};
    bool operator==(const TSnapshot&) const = default;
  };
  static TSnapshot SnapshotOf(const TTable& table);
  void Build(const TTable& table);
  uint32_t AppendDecoded(const TTableItem& item, bool shown, bool isDefaultBreak);
  void FindSingleByteCodes(const std::vector<TPrefixTrie<char16_t>::Key>& textKeys);

  bool valid_ = false;
  TSnapshot snapshot_;
  TPrefixTrie<unsigned char> codeTrie_;
  TPrefixTrie<char16_t> textTrie_;
  TPrefixTrie<unsigned char> breakSuffixTrie_;  // line-break codes, last byte first
  std::vector<TCodeEntry> codeEntries_;
  std::vector<TTextEntry> textEntries_;
  std::array<int16_t, 256> singleByteCodes_{};
  std::vector<std::pair<char16_t, TTableItem*>> breakMarkers_;  // sorted by marker, first wins
  std::u16string text_;
  std::string codes_;
  std::string defaultBreakCode_;
  bool hasBreaks_ = false;
  bool anyEmptyBreakCode_ = false;
  size_t longestBreakCode_ = 0;
  size_t longestCharCode_ = 0;
  size_t longestText_ = 0;
};

}  // namespace trelvan
