#include "dict/encoded_size.h"

#include <algorithm>

namespace trelvan {
namespace {

/// The words as a trie: one flat open-addressing table from (node, code unit) to the child
/// node, as the split looks a child up for nearly every character of the text.
class TWordTrie final {
 public:
  explicit TWordTrie(const std::vector<TDictWord>& words) {
    size_t units = 0;
    for (const TDictWord& word : words) units += word.Str.size();
    size_t capacity = 16;
    while (capacity < 2 * units) capacity *= 2;
    keys_.assign(capacity, kNoKey);
    children_.assign(capacity, -1);
    word_.push_back(-1);
    for (size_t index = 0; index < words.size(); ++index) {
      const std::u16string& word = words[index].Str;
      if (word.empty()) continue;
      int32_t node = 0;
      for (const char16_t c : word) {
        const size_t slot = SlotOf(Key(node, c));
        if (keys_[slot] == kNoKey) {
          keys_[slot] = Key(node, c);
          children_[slot] = static_cast<int32_t>(word_.size());
          word_.push_back(-1);
        }
        node = children_[slot];
      }
      // A word listed twice is used under its first place.
      int32_t& ends = word_[static_cast<size_t>(node)];
      if (ends < 0) ends = static_cast<int32_t>(index);
    }
  }
  bool Empty() const { return word_.size() == 1; }
  /// The child of `node` by `c`, or -1.
  int32_t Child(int32_t node, char16_t c) const { return children_[SlotOf(Key(node, c))]; }
  /// The index of the word that ends at `node`, or -1.
  int32_t WordAt(int32_t node) const { return word_[static_cast<size_t>(node)]; }

 private:
  static constexpr uint64_t kNoKey = UINT64_MAX;
  static uint64_t Key(int32_t node, char16_t c) {
    return static_cast<uint64_t>(static_cast<uint32_t>(node)) << 16 | c;
  }
  // The slot that holds the key or the free slot where it would go.
  size_t SlotOf(uint64_t key) const {
    const size_t mask = keys_.size() - 1;
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (keys_[slot] != kNoKey && keys_[slot] != key) slot = (slot + 1) & mask;
    return slot;
  }
  std::vector<uint64_t> keys_;
  std::vector<int32_t> children_;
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
