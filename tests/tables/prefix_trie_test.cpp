#include "tables/prefix_trie.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace trelvan {
namespace {

// The longest key that is a prefix of `text`, the first of equal keys; -1 for none.
template <typename Unit>
int32_t BruteLongestPrefix(const std::vector<std::basic_string<Unit>>& keys,
                           const std::basic_string<Unit>& text, int32_t& length) {
  int32_t best = -1;
  length = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto& key = keys[i];
    if (key.empty() || key.size() > text.size() || static_cast<int32_t>(key.size()) <= length)
      continue;
    if (text.compare(0, key.size(), key) == 0) {
      best = static_cast<int32_t>(i);
      length = static_cast<int32_t>(key.size());
    }
  }
  return best;
}

template <typename Unit>
void CheckAgainstBruteForce(const std::vector<Unit>& alphabet, size_t keyCount, size_t maxLength,
                            int seed) {
  std::mt19937 random(seed);
  std::vector<std::basic_string<Unit>> keys(keyCount);
  for (auto& key : keys) {
    key.resize(random() % (maxLength + 1));
    for (Unit& u : key) u = alphabet[random() % alphabet.size()];
  }
  std::vector<typename TPrefixTrie<Unit>::Key> spans(keys.begin(), keys.end());
  TPrefixTrie<Unit> trie;
  trie.Build(spans);
  for (int query = 0; query < 400; ++query) {
    std::basic_string<Unit> text(random() % (maxLength + 3), Unit{});
    for (Unit& u : text) u = alphabet[random() % alphabet.size()];
    int32_t expectedLength = 0;
    const int32_t expected = BruteLongestPrefix(keys, text, expectedLength);
    int32_t length = -1;
    ASSERT_EQ(trie.LongestPrefix(text.begin(), text.end(), length), expected) << "query " << query;
    ASSERT_EQ(length, expectedLength);
  }
}

// Many keys over few units: full child tables, short linear runs and binary searches are all
// used, and over 4096 nodes branch, more than get a full table.
TEST(PrefixTrie, BytesMatchABruteForceSearch) {
  CheckAgainstBruteForce<unsigned char>({0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF}, 20000, 6, 1);
  CheckAgainstBruteForce<unsigned char>({0x00, 0x80, 0xFF}, 20000, 12, 2);
  CheckAgainstBruteForce<unsigned char>({0x41, 0x42}, 40, 6, 3);
}

TEST(PrefixTrie, UnitsAcrossPagesMatchABruteForceSearch) {
  std::vector<char16_t> alphabet;
  for (char16_t u = u'a'; u < u'a' + 10; ++u) alphabet.push_back(u);
  for (char16_t u = 0x4E00; u < 0x4E00 + 6; ++u) alphabet.push_back(u);
  alphabet.insert(alphabet.end(), {0xD800, 0xDFFF, 0xFFFF, 0x0000});
  CheckAgainstBruteForce<char16_t>(alphabet, 20000, 6, 4);
  CheckAgainstBruteForce<char16_t>(alphabet, 30, 6, 5);
}

TEST(PrefixTrie, EmptyAndUnbuiltTriesFindNothing) {
  const std::u16string text = u"abc";
  int32_t length = -1;
  TPrefixTrie<char16_t> unbuilt;
  EXPECT_EQ(unbuilt.LongestPrefix(text.begin(), text.end(), length), -1);
  EXPECT_EQ(length, 0);
  TPrefixTrie<char16_t> onlyEmptyKeys;
  const std::vector<TPrefixTrie<char16_t>::Key> keys(3);
  onlyEmptyKeys.Build(keys);
  EXPECT_EQ(onlyEmptyKeys.LongestPrefix(text.begin(), text.end(), length), -1);
  EXPECT_TRUE(onlyEmptyKeys.Empty());
}

}  // namespace
}  // namespace trelvan
