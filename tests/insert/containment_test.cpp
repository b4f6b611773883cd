#include "insert/containment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace trelvan {
namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& strings) {
  return {strings.begin(), strings.end()};
}

void ExpectSameAsPairwise(const std::vector<std::string>& strings) {
  const auto views = Views(strings);
  const auto expected = FindContainersPairwise(views);
  int calls = 0;
  const auto actual = FindContainers(views, [&] { ++calls; });
  EXPECT_EQ(calls, int(strings.size()));
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    ASSERT_EQ(actual[k].copy, expected[k].copy) << "string " << k;
    ASSERT_EQ(actual[k].copyOfs, expected[k].copyOfs) << "string " << k;
  }
}

TEST(Containment, SmallCasesMatchTheirDefinition) {
  // Longest first, as the engine orders them; equal strings keep their list order.
  const std::vector<std::string> strings = {
      "HELLO WORLD", "XWORLDX", "WORLD", "WORLD", "LO", "", "", "O", "Z", "LLO W",
  };
  const auto found = FindContainers(Views(strings));
  const std::vector<TContainer> expected = {
      {-1, 0}, {-1, 0}, {0, 6}, {0, 6}, {0, 3}, {-1, 0}, {-1, 0}, {0, 4}, {-1, 0}, {0, 2},
  };
  ASSERT_EQ(found.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(found[k].copy, expected[k].copy) << k;
    EXPECT_EQ(found[k].copyOfs, expected[k].copyOfs) << k;
  }
}

TEST(Containment, FirstContainerIsTheEarliestAndTheOffsetTheFirstOccurrence) {
  // "ABAB" occurs twice in string 1 and once in string 0; string 0 comes first.
  const std::vector<std::string> strings = {"xxxxABABxx", "ABABABAB", "ABAB", "BABA"};
  const auto found = FindContainers(Views(strings));
  EXPECT_EQ(found[2].copy, 0);
  EXPECT_EQ(found[2].copyOfs, 4);
  EXPECT_EQ(found[3].copy, 1);
  EXPECT_EQ(found[3].copyOfs, 1);
}

TEST(Containment, DuplicateOfAContainedStringSharesItsContainer) {
  const std::vector<std::string> strings = {std::string("\0\0ab\0cd\0", 9), std::string("b\0c", 3),
                                            std::string("b\0c", 3), std::string("\0", 1)};
  const auto found = FindContainers(Views(strings));
  EXPECT_EQ(found[1].copy, 0);
  EXPECT_EQ(found[1].copyOfs, 3);
  EXPECT_EQ(found[2].copy, 0);
  EXPECT_EQ(found[2].copyOfs, 3);
  EXPECT_EQ(found[3].copy, 0);
  EXPECT_EQ(found[3].copyOfs, 0);
}

struct RandomGroup {
  const char* name;
  int alphabet;  ///< distinct byte values used
  int count;
  int minLen;
  int maxLen;
};

void PrintTo(const RandomGroup& g, std::ostream* os) {
  *os << g.name;
}

class ContainmentRandom : public ::testing::TestWithParam<RandomGroup> {};

/// Random strings where many are cut from or glued out of others, with repeated strings,
/// equal-length ties and runs of one byte; sorted longest first with ties in random order.
std::vector<std::string> MakeGroup(const RandomGroup& g, uint32_t seed) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::string> strings;
  while (int(strings.size()) < g.count) {
    const int kind = strings.empty() ? 0 : uniform(0, 9);
    if (kind <= 3) {
      std::string s(uniform(g.minLen, g.maxLen), '\0');
      for (auto& c : s) c = char(uniform(0, g.alphabet - 1));
      if (kind == 3 && s.size() > 4) std::fill(s.begin() + 1, s.begin() + s.size() / 2, s[0]);
      strings.push_back(s);
    } else if (kind <= 6) {
      const std::string& from = strings[uniform(0, int(strings.size()) - 1)];
      if (from.empty()) continue;
      const int len = uniform(1, int(from.size()));
      strings.push_back(from.substr(uniform(0, int(from.size()) - len), len));
    } else if (kind == 7) {
      strings.push_back(strings[uniform(0, int(strings.size()) - 1)]);
    } else if (kind == 8) {
      const std::string& a = strings[uniform(0, int(strings.size()) - 1)];
      const std::string& b = strings[uniform(0, int(strings.size()) - 1)];
      strings.push_back((a + b).substr(0, g.maxLen * 2));
    } else {
      strings.push_back(uniform(0, 20) == 0 ? std::string() : std::string(uniform(1, 12), 'Q'));
    }
  }
  std::shuffle(strings.begin(), strings.end(), rng);
  std::stable_sort(strings.begin(), strings.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return strings;
}

TEST_P(ContainmentRandom, SameAnswersAsThePairwiseScan) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    ExpectSameAsPairwise(MakeGroup(GetParam(), seed));
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, ContainmentRandom,
                         ::testing::Values(RandomGroup{"Binary", 2, 400, 1, 40},
                                           RandomGroup{"FourLetters", 4, 600, 1, 60},
                                           RandomGroup{"Text", 40, 800, 1, 120},
                                           RandomGroup{"Bytes", 256, 800, 1, 200},
                                           RandomGroup{"ShortOnly", 3, 500, 1, 7},
                                           RandomGroup{"AroundTheShortLimit", 3, 500, 8, 14},
                                           RandomGroup{"LargerText", 12, 2000, 1, 150},
                                           RandomGroup{"LongOnly", 6, 300, 30, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Containment, EmptyListAndOnlyEmptyStrings) {
  EXPECT_TRUE(FindContainers({}).empty());
  const std::vector<std::string> empties = {"", "", ""};
  for (const auto& c : FindContainers(Views(empties))) EXPECT_EQ(c.copy, -1);
}

}  // namespace
}  // namespace trelvan
