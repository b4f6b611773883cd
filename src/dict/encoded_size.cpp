#include "dict/encoded_size.h"

#include <algorithm>
#include <unordered_map>

namespace trelvan {
namespace {

/// The words as a trie: one map from (node, code unit) to the child node.
class TWordTrie final {
 public:
  explicit TWordTrie(const std::vector<TDictWord>& words) {
    terminal_.push_back(false);
    for (const TDictWord& word : words) {
      if (word.Str.empty()) continue;
      int32_t node = 0;
      for (const char16_t c : word.Str) {
        const auto [it, added] = children_.try_emplace(Key(node, c), 0);
        if (added) {
          it->second = static_cast<int32_t>(terminal_.size());
          terminal_.push_back(false);
        }
        node = it->second;
      }
      terminal_[static_cast<size_t>(node)] = true;
    }
  }
  bool Empty() const { return children_.empty(); }
  /// The child of `node` by `c`, or -1.
  int32_t Child(int32_t node, char16_t c) const {
    const auto it = children_.find(Key(node, c));
    return it == children_.end() ? -1 : it->second;
  }
  bool IsWord(int32_t node) const { return terminal_[static_cast<size_t>(node)]; }

 private:
  static uint64_t Key(int32_t node, char16_t c) {
    return static_cast<uint64_t>(static_cast<uint32_t>(node)) << 16 | c;
  }
  std::unordered_map<uint64_t, int32_t> children_;
  std::vector<bool> terminal_;
};

}  // namespace

int64_t EncodedTextSize(std::u16string_view text, const std::vector<TDictWord>& words,
                        int32_t codeBytes) {
  const TWordTrie trie(words);
  int64_t total = 0;
  std::vector<int64_t> cost;
  size_t pos = 0;
  while (pos < text.size()) {
    if (IsWordSeparator(text[pos])) {
      ++pos;
      continue;
    }
    size_t end = pos;
    while (end < text.size() && !IsWordSeparator(text[end])) ++end;
    const size_t length = end - pos;
    if (trie.Empty()) {
      total += static_cast<int64_t>(length);
      pos = end;
      continue;
    }
    // Fewest bytes to reach each point of the run.
    cost.assign(length + 1, INT64_MAX);
    cost[0] = 0;
    for (size_t i = 0; i < length; ++i) {
      cost[i + 1] = std::min(cost[i + 1], cost[i] + 1);
      int32_t node = 0;
      for (size_t j = i; j < length; ++j) {
        node = trie.Child(node, text[pos + j]);
        if (node < 0) break;
        if (trie.IsWord(node)) cost[j + 1] = std::min(cost[j + 1], cost[i] + codeBytes);
      }
    }
    total += cost[length];
    pos = end;
  }
  return total;
}

TDictionarySizes MeasureDictionary(const TDictionaryText& gathered,
                                   const std::vector<TDictWord>& words, int32_t slots,
                                   int32_t codeBytes) {
  const size_t used = std::min(words.size(), static_cast<size_t>(std::max(slots, 0)));
  const std::vector<TDictWord> written(words.begin(),
                                       words.begin() + static_cast<std::ptrdiff_t>(used));
  TDictionarySizes sizes;
  // The blanked escapes are three TABs each, so the text itself counts none of their bytes.
  sizes.plain = gathered.escapes + EncodedTextSize(gathered.text, {}, codeBytes);
  sizes.text = gathered.escapes + EncodedTextSize(gathered.text, written, codeBytes);
  for (const TDictWord& word : written) sizes.words += static_cast<int64_t>(word.Str.size());
  return sizes;
}

}  // namespace trelvan
