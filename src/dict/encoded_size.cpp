#include "dict/encoded_size.h"

#include <algorithm>
#include <unordered_map>

namespace trelvan {
namespace {

/// The words as a trie: one map from (node, code unit) to the child node.
class TWordTrie final {
 public:
  explicit TWordTrie(const std::vector<TDictWord>& words) {
    word_.push_back(-1);
    for (size_t index = 0; index < words.size(); ++index) {
      const std::u16string& word = words[index].Str;
      if (word.empty()) continue;
      int32_t node = 0;
      for (const char16_t c : word) {
        const auto [it, added] = children_.try_emplace(Key(node, c), 0);
        if (added) {
          it->second = static_cast<int32_t>(word_.size());
          word_.push_back(-1);
        }
        node = it->second;
      }
      // A word listed twice is used under its first place.
      int32_t& ends = word_[static_cast<size_t>(node)];
      if (ends < 0) ends = static_cast<int32_t>(index);
    }
  }
  bool Empty() const { return children_.empty(); }
  /// The child of `node` by `c`, or -1.
  int32_t Child(int32_t node, char16_t c) const {
    const auto it = children_.find(Key(node, c));
    return it == children_.end() ? -1 : it->second;
  }
  /// The index of the word that ends at `node`, or -1.
  int32_t WordAt(int32_t node) const { return word_[static_cast<size_t>(node)]; }

 private:
  static uint64_t Key(int32_t node, char16_t c) {
    return static_cast<uint64_t>(static_cast<uint32_t>(node)) << 16 | c;
  }
  std::unordered_map<uint64_t, int32_t> children_;
  std::vector<int32_t> word_;
};

/// The fewest-bytes split of a text, run by run of non-separators.
class TFewestBytes final {
 public:
  TFewestBytes(const std::vector<TDictWord>& words, int32_t codeBytes)
      : words_(words), trie_(words), codeBytes_(codeBytes) {}

  /// Splits the text; `used`, when given, gets a count for each word at its index.
  int64_t Split(std::u16string_view text, std::vector<int64_t>* used) {
    int64_t total = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      if (IsWordSeparator(text[pos])) {
        ++pos;
        continue;
      }
      size_t end = pos;
      while (end < text.size() && !IsWordSeparator(text[end])) ++end;
      const std::u16string_view run = text.substr(pos, end - pos);
      total += trie_.Empty() ? static_cast<int64_t>(run.size()) : SplitRun(run, used);
      pos = end;
    }
    return total;
  }

 private:
  int64_t SplitRun(std::u16string_view run, std::vector<int64_t>* used) {
    // Fewest bytes to reach each point of the run, and the word that reached it (-1: a character).
    cost_.assign(run.size() + 1, INT64_MAX);
    last_.assign(run.size() + 1, -1);
    cost_[0] = 0;
    for (size_t i = 0; i < run.size(); ++i) {
      if (cost_[i] + 1 < cost_[i + 1]) {
        cost_[i + 1] = cost_[i] + 1;
        last_[i + 1] = -1;
      }
      int32_t node = 0;
      for (size_t j = i; j < run.size(); ++j) {
        node = trie_.Child(node, run[j]);
        if (node < 0) break;
        const int32_t word = trie_.WordAt(node);
        if (word < 0 || cost_[i] + codeBytes_ >= cost_[j + 1]) continue;
        cost_[j + 1] = cost_[i] + codeBytes_;
        last_[j + 1] = word;
      }
    }
    if (used) CountUses(run, *used);
    return cost_[run.size()];
  }

  void CountUses(std::u16string_view run, std::vector<int64_t>& used) const {
    size_t at = run.size();
    while (at > 0) {
      const int32_t word = last_[at];
      if (word < 0) {
        --at;
        continue;
      }
      ++used[static_cast<size_t>(word)];
      at -= words_[static_cast<size_t>(word)].Str.size();
    }
  }

 private:
  const std::vector<TDictWord>& words_;
  TWordTrie trie_;
  int32_t codeBytes_;
  std::vector<int64_t> cost_;
  std::vector<int32_t> last_;
};

}  // namespace

int64_t EncodedTextSize(std::u16string_view text, const std::vector<TDictWord>& words,
                        int32_t codeBytes) {
  return TFewestBytes(words, codeBytes).Split(text, nullptr);
}

std::vector<int64_t> WordUses(std::u16string_view text, const std::vector<TDictWord>& words,
                              int32_t codeBytes) {
  std::vector<int64_t> used(words.size(), 0);
  TFewestBytes(words, codeBytes).Split(text, &used);
  return used;
}

void DropWordsThatSaveNothing(std::u16string_view text, std::vector<TDictWord>& words,
                              int32_t codeBytes) {
  while (!words.empty()) {
    const std::vector<int64_t> used = WordUses(text, words, codeBytes);
    std::vector<TDictWord> kept;
    for (size_t i = 0; i < words.size(); ++i) {
      const auto length = static_cast<int64_t>(words[i].Str.size());
      if (used[i] * (length - codeBytes) > length) kept.push_back(std::move(words[i]));
    }
    const bool dropped = kept.size() < words.size();
    words = std::move(kept);
    if (!dropped) return;
  }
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
