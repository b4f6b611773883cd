/*
 * Compares the trie's lookups with plain loops over the same list of keys, using seeded random
 * keys and texts from small alphabets so that shared prefixes and repeated keys are common.
 * CheckAgainstBruteForce builds a trie and checks each longest match against BruteLongestPrefix,
 * while the test of all prefixes works out its own expected list. A result is the key's position
 * in the list given to Build, with -1 for no match.
 */
#include "tables/prefix_trie.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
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
    // Requiring a longer key than the best so far keeps the first of equal keys. For keys "ab",
    // "a", "ab" and text "abc" the result is index 0 with length 2, and both later keys are
    // skipped.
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
    // Length zero is possible, so the list may hold empty keys, which must keep their place in the
    // numbering but never match.
    key.resize(random() % (maxLength + 1));
    for (Unit& u : key) u = alphabet[random() % alphabet.size()];
  }
  std::vector<typename TPrefixTrie<Unit>::Key> spans(keys.begin(), keys.end());
  TPrefixTrie<Unit> trie;
  trie.Build(spans);
  for (int query = 0; query < 400; ++query) {
    // Texts reach two units beyond the longest possible key, so a search must also stop correctly
    // with text left over.
    std::basic_string<Unit> text(random() % (maxLength + 3), Unit{});
    for (Unit& u : text) u = alphabet[random() % alphabet.size()];
    int32_t expectedLength = 0;
    const int32_t expected = BruteLongestPrefix(keys, text, expectedLength);
    // Starts at -1 so that a miss has to set the length to 0 itself.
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
  // Few keys leave gaps between the branches, so some searches end early.
  CheckAgainstBruteForce<unsigned char>({0x41, 0x42}, 40, 6, 3);
}

TEST(PrefixTrie, UnitsAcrossPagesMatchABruteForceSearch) {
  std::vector<char16_t> alphabet;
  for (char16_t u = u'a'; u < u'a' + 10; ++u) alphabet.push_back(u);
  for (char16_t u = 0x4E00; u < 0x4E00 + 6; ++u) alphabet.push_back(u);
  // Together these are twenty units with five different high bytes. Zero is among them and must
  // count as an ordinary unit, not as the end of a key.
  alphabet.insert(alphabet.end(), {0xD800, 0xDFFF, 0xFFFF, 0x0000});
  CheckAgainstBruteForce<char16_t>(alphabet, 20000, 6, 4);
  CheckAgainstBruteForce<char16_t>(alphabet, 30, 6, 5);
}

// Every key that is a prefix of the text, the first of equal keys, shortest first; the last
// one is the longest prefix.
TEST(PrefixTrie, EveryPrefixMatchesABruteForceSearch) {
  std::mt19937 random(6);
  const std::vector<char16_t> alphabet = {u'a', u'b', u'c', 0x4E00, 0xFFFF, 0};
  for (int round = 0; round < 50; ++round) {
    std::vector<std::u16string> keys(1 + random() % 300);
    for (auto& key : keys) {
      key.resize(random() % 6);
      for (char16_t& u : key) u = alphabet[random() % alphabet.size()];
    }
    const std::vector<TPrefixTrie<char16_t>::Key> spans(keys.begin(), keys.end());
    TPrefixTrie<char16_t> trie;
    trie.Build(spans);
    for (int query = 0; query < 100; ++query) {
      std::u16string text(random() % 8, u'\0');
      for (char16_t& u : text) u = alphabet[random() % alphabet.size()];
      std::vector<std::pair<int32_t, int32_t>> expected;  // (key, length)
      // Lengths start at 1, so empty keys are not expected, and the break keeps the lowest index
      // for each length. Keys "a", "ab", "a" with text "abc" give (0, 1) and then (1, 2).
      for (size_t length = 1; length <= text.size(); ++length)
        for (size_t i = 0; i < keys.size(); ++i)
          if (keys[i] == text.substr(0, length)) {
            expected.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(length));
            break;
          }
      std::vector<std::pair<int32_t, int32_t>> found;
      trie.ForEachPrefix(text.begin(), text.end(), [&found](int32_t value, int32_t length) {
        found.emplace_back(value, length);
      });
      // Comparing the vectors also checks the order of the visits and that no length is reported
      // twice.
      ASSERT_EQ(found, expected) << "round " << round << " query " << query;
    }
  }
}

// Covers a trie that was never built and one built from three empty keys. Both must report -1 with
// length 0 and make no visit.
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
  // Empty() tells whether there is anything to find, not whether Build was given keys.
  EXPECT_TRUE(onlyEmptyKeys.Empty());
  int visits = 0;
  onlyEmptyKeys.ForEachPrefix(text.begin(), text.end(), [&visits](int32_t, int32_t) { ++visits; });
  unbuilt.ForEachPrefix(text.begin(), text.end(), [&visits](int32_t, int32_t) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace trelvan
