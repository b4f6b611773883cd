/*
 * Checks the search that finds, for each string, an earlier-listed or later-listed string holding
 * it, reported as the container's index in copy and the position in copyOfs, or -1 when there is
 * none. Small hand-written lists fix the definition, while generated lists are compared with
 * FindContainersPairwise as the reference. ExpectSameAsPairwise runs FindContainers as well as the
 * anchor and suffix searches on the same views, using FirstEqualStrings to tell duplicates apart.
 * The later tests also cover the comparison limit at which the anchor search returns no result.
 */
#include "insert/containment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "insert/containment_search.h"

namespace trelvan {
namespace {

// The views point into the given strings, so that vector must outlive them and stay unchanged
// while they are in use.
std::vector<std::string_view> Views(const std::vector<std::string>& strings) {
  return {strings.begin(), strings.end()};
}

void ExpectSameAnswers(const std::vector<TContainer>& actual,
                       const std::vector<TContainer>& expected, const char* search) {
  // A failed ASSERT leaves this helper but not its caller, so the remaining searches still run and
  // report under their own names. The size check also guards the indexing below.
  ASSERT_EQ(actual.size(), expected.size()) << search;
  for (size_t k = 0; k < expected.size(); ++k) {
    ASSERT_EQ(actual[k].copy, expected[k].copy) << search << ", string " << k;
    ASSERT_EQ(actual[k].copyOfs, expected[k].copyOfs) << search << ", string " << k;
  }
}

/// FindContainers, and each of the two searches behind it on the first of equal strings.
void ExpectSameAsPairwise(const std::vector<std::string>& strings) {
  const auto views = Views(strings);
  const auto expected = FindContainersPairwise(views);
  int calls = 0;
  ExpectSameAnswers(FindContainers(views, [&] { ++calls; }), expected, "FindContainers");
  // The callback has to run once per string, duplicates and empty strings included.
  EXPECT_EQ(calls, int(strings.size()));

  const std::vector<int32_t> first = FirstEqualStrings(views);
  // The two searches are not held to an answer for later duplicates. Those entries are overwritten
  // with the expected ones in a by-value copy, so that the comparison judges just the first of
  // each group of equal strings.
  auto firstOfEqual = [&](std::vector<TContainer> found) {
    for (size_t k = 0; k < found.size(); ++k)
      if (first[k] != int32_t(k)) found[k] = expected[k];
    return found;
  };
  // With the largest possible limit the search has no reason to give up, so a missing result here
  // is a failure.
  const auto byAnchors = FindContainersByAnchors(views, first, std::numeric_limits<int64_t>::max());
  ASSERT_TRUE(byAnchors.has_value());
  ExpectSameAnswers(firstOfEqual(*byAnchors), expected, "anchors");
  ExpectSameAnswers(firstOfEqual(FindContainersBySuffixes(views, first)), expected, "suffixes");
}

TEST(Containment, SmallCasesMatchTheirDefinition) {
  // Longest first, as the engine orders them; equal strings keep their list order.
  const std::vector<std::string> strings = {
      "HELLO WORLD", "XWORLDX", "WORLD", "WORLD", "LO", "", "", "O", "Z", "LLO W",
  };
  const auto found = FindContainers(Views(strings));
  // Equal strings do not contain each other: both "WORLD" entries point to string 0 at offset 6
  // instead of the second pointing to the first. Empty strings get -1 although they would fit
  // anywhere.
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
  // "BABA" is not in string 0, where the run ends after "BAB". In string 1 it starts at 1 and
  // again at 3, and the first offset counts.
  EXPECT_EQ(found[3].copy, 1);
  EXPECT_EQ(found[3].copyOfs, 1);
}

TEST(Containment, DuplicateOfAContainedStringSharesItsContainer) {
  // The lengths are spelled out because a literal alone would end at its first zero byte. The 9
  // takes in the terminating zero of the first literal, and "b\0c" then starts at offset 3.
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
  // The two length bounds apply to freshly drawn strings; cut pieces can be shorter and glued ones
  // up to twice maxLen.
  int minLen;
  int maxLen;
};

// GoogleTest finds this by name and prints the group's name in messages instead of the raw bytes
// of the struct.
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
  // Counts finished strings rather than rounds, since a round that picks an empty string to cut
  // from adds nothing.
  while (int(strings.size()) < g.count) {
    // The first string must be a fresh one, as the other kinds mostly pick from the list. After
    // that, four in ten are fresh, three are cut out of others, and repeats, glued strings and
    // runs take one each.
    const int kind = strings.empty() ? 0 : uniform(0, 9);
    if (kind <= 3) {
      std::string s(uniform(g.minLen, g.maxLen), '\0');
      for (auto& c : s) c = char(uniform(0, g.alphabet - 1));
      // Repeats the first byte through the first half, so that many positions look alike to a
      // search.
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
      // The cap keeps repeated gluing of already glued strings from growing without bound.
      strings.push_back((a + b).substr(0, g.maxLen * 2));
    } else {
      strings.push_back(uniform(0, 20) == 0 ? std::string() : std::string(uniform(1, 12), 'Q'));
    }
  }
  // The stable sort keeps the shuffled order among equal lengths; without the shuffle, ties would
  // stay in the order of creation and a piece would follow its source.
  std::shuffle(strings.begin(), strings.end(), rng);
  std::stable_sort(strings.begin(), strings.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return strings;
}

TEST_P(ContainmentRandom, SameAnswersAsThePairwiseScan) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    // Adds the seed to failure messages, which is enough to rebuild the same list.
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
                                           RandomGroup{"LongOnly", 6, 300, 30, 300},
                                           RandomGroup{"LongRuns", 2, 3000, 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Lists in no particular order over one to four letters (zero and 0xFF bytes among them):
/// prefixes, suffixes and middles of earlier strings, repeats, empty strings, periodic runs and
/// strings glued from two earlier ones.
std::vector<std::string> MakeTangle(uint32_t seed) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static constexpr char kBases[] = {'a', '\0', '\xFE'};
  // The letters are consecutive byte values from this base. Starting at 0xFE they wrap around, so
  // four letters are 0xFE, 0xFF, 0x00 and 0x01, which exercises signed and unsigned byte order.
  const char base = kBases[seed % 3];
  const int letters = uniform(1, 4);
  auto letter = [&] { return char(base + uniform(0, letters - 1)); };
  std::vector<std::string> strings;
  const int count = uniform(1, 120);
  while (int(strings.size()) < count) {
    const int kind = strings.empty() ? 0 : uniform(0, 7);
    // One branch is a temporary, so the whole expression yields a copy whose life the reference
    // extends. It therefore stays valid when a push_back below reallocates the list.
    const std::string& from =
        strings.empty() ? std::string() : strings[uniform(0, int(strings.size()) - 1)];
    // May be 0 or the full length, so prefixes and suffixes can also come out empty or as whole
    // repeats.
    const int cut = uniform(0, int(from.size()));
    switch (kind) {
      case 0: {
        std::string s(uniform(0, 30), '\0');
        for (auto& c : s) c = letter();
        strings.push_back(s);
        break;
      }
      case 1:
        strings.push_back(from.substr(0, cut));
        break;
      case 2:
        strings.push_back(from.substr(cut));
        break;
      case 3:
        // For 10 bytes and a cut of 4 this takes 4 bytes from offset 2. The start never passes the
        // end, and substr shortens a count that would.
        strings.push_back(from.substr(cut / 2, (from.size() - cut) / 2 + 1));
        break;
      case 4:
        strings.push_back(from);
        break;
      case 5: {
        std::string period(uniform(1, 3), '\0');
        for (auto& c : period) c = letter();
        std::string s;
        // Whole periods are appended, so the string can end up to two bytes past the drawn length.
        for (int length = uniform(1, 80); int(s.size()) < length;) s += period;
        strings.push_back(s);
        break;
      }
      case 6:
        strings.push_back(from + strings[uniform(0, int(strings.size()) - 1)]);
        break;
      default:
        strings.push_back(std::string());
        break;
    }
  }
  return strings;
}

TEST(Containment, TangledListsMatchThePairwiseScan) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    ExpectSameAsPairwise(MakeTangle(seed));
  }
}

TEST(Containment, MatchesNeverRunFromOneStringIntoTheNext) {
  // Every byte value is used, so whichever one ends each string in the search also occurs
  // inside strings; the rarest byte, which the search prefers, is put in the middle of a string
  // that the end of "xxA" and the start of "Byy" would spell.
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const char rare = char(value);
    std::string everyOther;
    // Three copies put each other value above the two uses of the rare byte in the last two
    // strings. This string lacks that byte, so it cannot hold the spelled one.
    for (int copy = 0; copy < 3; ++copy)
      for (int c = 0; c < 256; ++c)
        if (c != value) everyOther += char(c);
    const std::string spelled = std::string("A") + rare + "B";
    const std::vector<std::string> strings = {everyOther, "xxA", "Byy", "q" + spelled + "q",
                                              spelled};
    const auto found = FindContainers(Views(strings));
    EXPECT_EQ(found[4].copy, 3);
    EXPECT_EQ(found[4].copyOfs, 1);
    ExpectSameAsPairwise(strings);
    // Here no string holds the spelled one, so a match running across the end of "xxA" would show
    // up as a container where the pairwise scan has none.
    ExpectSameAsPairwise({everyOther, "xxA", "Byy", spelled});
  }
}

TEST(Containment, AnchorsGiveUpWhenCommonBytesWouldMakeThemCompareTooOften) {
  // Four words in every order: each gram is in most strings, and few strings hold another.
  static const char* const kWords[] = {"alpha ", "beta ", "gamma ", "delta "};
  std::vector<std::string> strings;
  for (int i = 0; i < 300; ++i) {
    std::string s;
    // Reads i + 4096 as base-4 digits, lowest first. 4096 is 4 to the 6th, so the leading digit is
    // 1 and stops the loop after exactly six words, and each i gives a different sequence.
    for (int digits = i + 4096; digits > 1; digits /= 4) s += kWords[digits % 4];
    strings.push_back(s);
  }
  const auto views = Views(strings);
  const auto first = FirstEqualStrings(views);
  EXPECT_FALSE(FindContainersByAnchors(views, first, 1000).has_value());
  // 300 * 300 is the number of ordered pairs of strings, enough for the same list to finish that
  // fails with 1000.
  EXPECT_TRUE(FindContainersByAnchors(views, first, 300 * 300).has_value());
  ExpectSameAsPairwise(strings);
}

TEST(Containment, SampleTellsCommonWordsFromVariedText) {
  // Sentences of four common words make the anchor search quadratic; random letters do not.
  static const char* const kWords[] = {"alpha ", "beta ", "gamma ", "delta "};
  std::mt19937 rng(7);
  std::vector<std::string> sentences;
  std::vector<std::string> letters;
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    for (int w = 0; w < 12; ++w) s += kWords[rng() % 4];
    sentences.push_back(s);
    std::string t(20 + rng() % 60, ' ');
    for (char& c : t) c = char('a' + rng() % 26);
    letters.push_back(t);
  }
  struct Case {
    const std::vector<std::string>& strings;
    bool anchorsTooCostly;
  };
  for (const Case& c : {Case{sentences, true}, Case{letters, false}}) {
    const auto views = Views(c.strings);
    const auto first = FirstEqualStrings(views);
    // Counts the bytes of the first of equal strings. The sum serves both as the threshold for the
    // estimate and as the limit for the real search, so the two checks below must agree: a sample
    // that calls a list cheap must not be followed by a search that gives up.
    int64_t bytes = 0;
    for (size_t k = 0; k < views.size(); ++k)
      if (first[k] == int32_t(k)) bytes += int64_t(views[k].size());
    EXPECT_EQ(SampledAnchorComparisons(views, first) > bytes, c.anchorsTooCostly);
    EXPECT_EQ(FindContainersByAnchors(views, first, bytes).has_value(), !c.anchorsTooCostly);
    // Whether or not the anchors are too costly, the answers must be the same.
    ExpectSameAsPairwise(c.strings);
  }
}

TEST(Containment, EmptyListAndOnlyEmptyStrings) {
  EXPECT_TRUE(FindContainers({}).empty());
  const std::vector<std::string> empties = {"", "", ""};
  // An empty string gets no container even when the list holds nothing else.
  for (const auto& c : FindContainers(Views(empties))) EXPECT_EQ(c.copy, -1);
}

}  // namespace
}  // namespace trelvan
