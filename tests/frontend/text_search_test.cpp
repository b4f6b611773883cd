/*
 * Checks text matching and the find and replace that walks a whole project. The plain tests call
 * the matcher, the filter and the index conversions directly with tables of cases. The fixture
 * tests fill request_ through Request, then call Run, which hands project, request and callbacks
 * to FindNext. Its outcome comes back as a result and through the callbacks, which append to
 * shown_, count in asked_ and replacedEvents_, and take prompt answers from answers_. These
 * members pile up over several runs in one test.
 */
#include "frontend/text_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "tables/table_items.h"

namespace trelvan {
namespace {

// The expected value is an index in UTF-16 units, or -1 for no hit. From start 1 in "abc abc" the
// hit at 0 is already behind, so 4 is expected; from 5 only "bc" is left.
TEST(TextMatcher, FindsFromTheStartIndexWithOrWithoutCase) {
  struct Case {
    const char16_t* text;
    const char16_t* what;
    bool matchCase;
    int32_t start;
    int32_t expected;
  };
  const Case cases[] = {
      {u"abc abc", u"abc", true, 0, 0},
      {u"abc abc", u"abc", true, 1, 4},
      {u"abc abc", u"abc", true, 5, -1},
      {u"abc", u"abc", true, 3, -1},   // start at the end
      {u"abc", u"abc", true, -1, -1},  // negative start
      {u"", u"a", false, 0, -1},
      {u"abc", u"", false, 0, -1},  // an empty search text never matches
      {u"Hello World", u"WORLD", true, 0, -1},
      {u"Hello World", u"WORLD", false, 0, 6},
      {u"Привет, мир", u"МИР", false, 0, 8},  // Cyrillic folds too
      {u"ПРИВЕТ", u"привет", false, 0, 0},
      {u"привет", u"ПРИВЕТ", true, 0, -1},
      {u"ἀλφα ΣΙΓΜΑ", u"σιγμα", false, 0, 5},
      // One-to-one mapping keeps indexes: "ß" does not grow into "SS" in front of the hit.
      {u"straße x", u"X", false, 0, 7},
      // A surrogate pair (Deseret) folds as one code point.
      {u"a\U00010428b", u"\U00010400B", false, 0, 1},
      {u"ab", u"abc", false, 0, -1},
  };
  for (const Case& c : cases) {
    const TTextMatcher matcher(c.what, c.matchCase);
    EXPECT_EQ(matcher.Find(c.text, c.start), c.expected)
        << "what: " << std::u16string(c.what).size() << " start " << c.start;
  }
}

// The filter is narrower than TTextMatcher: with case ignored "Hello" meets "HELLO", but Cyrillic
// letters must agree exactly. An empty text finds nothing in either.
TEST(TextMatcher, FilterFoldsOnlyLatinLetters) {
  EXPECT_TRUE(FilterContains(u"000001 Hello", u"HELLO", false));
  EXPECT_FALSE(FilterContains(u"000001 Hello", u"HELLO", true));
  EXPECT_TRUE(FilterContains(u"000002 МИР", u"МИР", false));
  EXPECT_FALSE(FilterContains(u"000002 мир", u"МИР", false));
  EXPECT_FALSE(FilterContains(u"000003 x", u"", false));
}

// Core indexes count CR and LF as two units, pane indexes as one. So "cd" starts at core 4 and
// pane 3, and "e", two more pairs on, at core 10 and pane 7. The pair 11 and 8 is the end of the
// text.
TEST(TextMatcher, PaneIndexesCountALineEndOnce) {
  const std::u16string text = u"ab\r\ncd\r\n\r\ne";
  struct Case {
    int32_t core;
    int32_t pane;
  };
  // Core 3 lies inside the CR LF pair; it maps to the pane's line feed at 2.
  const Case cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 3}, {6, 5}, {10, 7}, {11, 8}};
  for (const Case& c : cases) EXPECT_EQ(PaneIndexOfCore(text, c.core), c.pane) << c.core;
  // The way back has no core 3: pane 2 gives the CR at core 2, so it does not land inside the
  // pair.
  const Case back[] = {{0, 0}, {2, 2}, {4, 3}, {6, 5}, {8, 6}, {10, 7}, {11, 8}};
  for (const Case& c : back) EXPECT_EQ(CoreIndexOfPane(text, c.pane), c.core) << c.pane;
}

/// Two groups: "A" with the lists A1 (two pointers) and A2, "B" with B1.
class FindNextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Build();
    events_.show = [this](const TSearchShow& show) { shown_.push_back(show); };
    // Answers are used up from the front. With none left the prompt gives Cancel, so a run that
    // asks more often than planned stops, and asked_ shows the surplus.
    events_.ask = [this](const TSearchShow&) {
      ++asked_;
      const TReplaceAnswer answer = answers_.empty() ? TReplaceAnswer::Cancel : answers_.front();
      if (!answers_.empty()) answers_.erase(answers_.begin());
      return answer;
    };
    events_.replaced = [this](const TSearchPlace&) { ++replacedEvents_; };
  }

  // Clears the groups first, so a test can call it again to get the original texts back. Addresses
  // taken from At must then be fetched anew.
  void Build() {
    project_.tpGroups.Clear();
    TGroup* a = project_.tpGroups.Add();
    AddList(*a, {{u"one", u"two cat"}, {u"three"}});
    AddList(*a, {{u"Cat and cat"}});
    TGroup* b = project_.tpGroups.Add();
    AddList(*b, {{u"dog", u"CAT"}});
  }

  static void AddList(TGroup& group, std::vector<std::vector<std::u16string>> pointers) {
    TPointerTable* list = group.AddPtrTable();
    for (const auto& strings : pointers) {
      TPointer* pointer = list->ptPointers.Add();
      for (const std::u16string& text : strings) pointer->pnStrings.Add()->stNew = text;
    }
  }

  // Counts row down over the strings of the list's pointers. In the first list row 2 is "three",
  // as the first pointer uses up rows 0 and 1. A row past the end throws.
  TString& At(int group, int list, int row) {
    TPointerTable* table = project_.tpGroups.ItemAt(group)->grPtrTables.ItemAt(list);
    for (TPointer& pointer : table->ptPointers)
      for (TString& string : pointer.pnStrings)
        if (row-- == 0) return string;
    throw std::out_of_range("no such string");
  }

  TFindNextResult Run(const TString* open, int32_t from) {
    return FindNext(project_, request_, TSearchStart{open, from}, events_);
  }

  // A null with asks for a plain find; an empty one is still a replace, one that deletes the hits.
  void Request(const char16_t* what, const char16_t* with, TSearchOptions options,
               bool replaceAll = false) {
    request_ = TSearchTextRec{true, with != nullptr, replaceAll, what, with ? with : u"", options};
  }

  TProject project_;
  TSearchTextRec request_;
  TSearchEvents events_;
  std::vector<TSearchShow> shown_;
  std::vector<TReplaceAnswer> answers_;
  int asked_ = 0;
  int replacedEvents_ = 0;
};

// Each later run starts where the previous hit ended: 3 is behind "Cat", 11 behind the second hit
// at 8. Hits are compared by address, which also tells strings of equal text apart.
TEST_F(FindNextTest, FindWalksFromTheOpenStringAndWrapsAtTheEnd) {
  Request(u"cat", nullptr, 0);
  // Caret at the end of the open string: the next strings follow, in other lists and groups.
  const TString& open = At(0, 0, 1);
  ASSERT_EQ(Run(&open, 7).end, TFindNextEnd::Found);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].place.string, &At(0, 1, 0));
  EXPECT_EQ(shown_[0].place.groupIndex, 0);
  EXPECT_EQ(shown_[0].place.ptrTableIndex, 1);
  EXPECT_EQ(shown_[0].place.stringIndex, 0);
  EXPECT_EQ(shown_[0].start, 0);
  EXPECT_EQ(shown_[0].length, 3);

  // Behind that hit, the second occurrence of the same string.
  ASSERT_EQ(Run(shown_[0].place.string, 3).end, TFindNextEnd::Found);
  EXPECT_EQ(shown_[1].start, 8);
  // Then the other group; the row counts across the list's pointers.
  ASSERT_EQ(Run(shown_[1].place.string, 11).end, TFindNextEnd::Found);
  EXPECT_EQ(shown_[2].place.groupIndex, 1);
  EXPECT_EQ(shown_[2].place.stringIndex, 1);
  // The end of the project: the walk goes on from the first string, to "two cat".
  const TFindNextResult wrapped = Run(shown_[2].place.string, 3);
  EXPECT_EQ(wrapped.end, TFindNextEnd::Found);
  EXPECT_TRUE(wrapped.wrapped);
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_EQ(shown_[3].place.string, &At(0, 0, 1));
  EXPECT_EQ(shown_[3].place.groupIndex, 0);
  EXPECT_EQ(shown_[3].start, 4);
  // A hit before the end is no wrap.
  EXPECT_FALSE(Run(shown_[3].place.string, 7).wrapped);
  EXPECT_EQ(shown_[4].place.string, &At(0, 1, 0));
}

// Index 5 is the end of "three", so the walk must go round the project and search the start string
// once more, now before the caret.
TEST_F(FindNextTest, AWrappedFindReachesTheOpenStringBeforeTheCaret) {
  Request(u"three", nullptr, 0);
  const TFindNextResult result = Run(&At(0, 0, 2), 5);
  EXPECT_EQ(result.end, TFindNextEnd::Found);
  EXPECT_TRUE(result.wrapped);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].place.string, &At(0, 0, 2));
  EXPECT_EQ(shown_[0].start, 0);
}

TEST_F(FindNextTest, ATextNowhereInTheProjectIsNotFoundEvenAfterWrapping) {
  Request(u"mouse", nullptr, 0);
  const TFindNextResult result = Run(&At(0, 1, 0), 0);
  EXPECT_EQ(result.end, TFindNextEnd::NotFound);
  EXPECT_FALSE(result.wrapped);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FindNextTest, AReplaceStopsAtTheEndOfTheProject) {
  Request(u"cat", u"dog", 0);
  // "two cat" lies before the open string; a replace run does not go back to it.
  EXPECT_EQ(Run(&At(1, 0, 1), 3).end, TFindNextEnd::NotFound);
  EXPECT_EQ(At(0, 0, 1).stNew, u"two cat");
  EXPECT_EQ(replacedEvents_, 0);
}

TEST_F(FindNextTest, WithoutAnOpenStringNothingIsSearched) {
  Request(u"cat", nullptr, 0);
  EXPECT_EQ(Run(nullptr, 0).end, TFindNextEnd::NotFound);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FindNextTest, MatchCaseSkipsOtherCases) {
  Request(u"CAT", nullptr, soMatchCase);
  ASSERT_EQ(Run(&At(0, 0, 0), 0).end, TFindNextEnd::Found);
  EXPECT_EQ(shown_.back().place.string, &At(1, 0, 1));
}

TEST_F(FindNextTest, SourceSearchLooksAtTheDecodedOriginal) {
  // Without a source table the original reads as code escapes.
  At(0, 0, 2).stOriginal = "\x12\x34";
  Request(u"/12/34", nullptr, soOriginal);
  ASSERT_EQ(Run(&At(0, 0, 0), 0).end, TFindNextEnd::Found);
  EXPECT_EQ(shown_.back().place.string, &At(0, 0, 2));
  EXPECT_TRUE(shown_.back().source);
}

// The hit at 4 is replaced by three characters, so the reported position is 4 + 3 = 7, and length
// 0 leaves nothing selected.
TEST_F(FindNextTest, ReplaceWithoutPromptHandlesOneHitAndLeavesTheCaretBehindIt) {
  Request(u"cat", u"dog", 0);
  ASSERT_EQ(Run(&At(0, 0, 0), 0).end, TFindNextEnd::Handled);
  EXPECT_EQ(At(0, 0, 1).stNew, u"two dog");
  EXPECT_EQ(At(0, 1, 0).stNew, u"Cat and cat");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].start, 7);
  EXPECT_EQ(shown_[0].length, 0);
  EXPECT_EQ(replacedEvents_, 1);
}

// Without case there are four hits in walk order: one in "two cat", two in "Cat and cat", one in
// "CAT". Yes, No, Yes, No therefore changes the first and the third. Yes to All ends as Finished
// although replaceAll starts as false.
TEST_F(FindNextTest, PromptAnswers) {
  struct Case {
    const char* name;
    std::vector<TReplaceAnswer> answers;
    bool replaceAll;
    TFindNextEnd end;
    int asked;
    std::u16string a01;  // "two cat"
    std::u16string a10;  // "Cat and cat"
    std::u16string b01;  // "CAT"
  };
  using A = TReplaceAnswer;
  const Case cases[] = {
      {"No leaves the hit and ends",
       {A::No},
       false,
       TFindNextEnd::Handled,
       1,
       u"two cat",
       u"Cat and cat",
       u"CAT"},
      {"Cancel ends at once",
       {A::Cancel},
       true,
       TFindNextEnd::Cancelled,
       1,
       u"two cat",
       u"Cat and cat",
       u"CAT"},
      {"Replace All with the prompt goes on after Yes and No",
       {A::Yes, A::No, A::Yes, A::No},
       true,
       TFindNextEnd::Finished,
       4,
       u"two x",
       u"Cat and x",
       u"CAT"},
      {"Yes to All replaces the rest without asking",
       {A::YesToAll},
       false,
       TFindNextEnd::Finished,
       1,
       u"two x",
       u"x and x",
       u"x"},
  };
  for (const Case& c : cases) {
    // Each case needs fresh texts and a fresh request, because a run rewrites the strings and Yes
    // to All changes request_ itself.
    Build();
    asked_ = 0;
    Request(u"cat", u"x", soPromt, c.replaceAll);
    answers_ = c.answers;
    EXPECT_EQ(Run(&At(0, 0, 0), 0).end, c.end) << c.name;
    EXPECT_EQ(asked_, c.asked) << c.name;
    EXPECT_EQ(At(0, 0, 1).stNew, c.a01) << c.name;
    EXPECT_EQ(At(0, 1, 0).stNew, c.a10) << c.name;
    EXPECT_EQ(At(1, 0, 1).stNew, c.b01) << c.name;
  }
}

// Yes to All sets ReplaceAll and takes soPromt out of the options but keeps the other flag. Case
// still counts, so only the second word of "Cat and cat" changes.
TEST_F(FindNextTest, YesToAllStaysInTheRequest) {
  Request(u"cat", u"x", soPromt | soMatchCase);
  answers_ = {TReplaceAnswer::YesToAll};
  Run(&At(0, 0, 0), 0);
  EXPECT_TRUE(request_.ReplaceAll);
  EXPECT_EQ(request_.Options, soMatchCase);
  EXPECT_EQ(At(0, 1, 0).stNew, u"Cat and x");
}

// The four replacements are one in "two cat", two in "Cat and cat" and one in "CAT". The start is
// 0 because an empty replacement leaves the caret where the hit began.
TEST_F(FindNextTest, ReplaceAllShowsOnlyTheLastReplacement) {
  Request(u"cat", u"", 0, true);
  const TFindNextResult result = Run(&At(0, 0, 0), 0);
  EXPECT_EQ(result.end, TFindNextEnd::Finished);
  EXPECT_EQ(result.replacements, 4);
  // An empty replacement deletes; a string with two hits loses both.
  EXPECT_EQ(At(0, 0, 1).stNew, u"two ");
  EXPECT_EQ(At(0, 1, 0).stNew, u" and ");
  EXPECT_EQ(At(1, 0, 1).stNew, u"");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].place.string, &At(1, 0, 1));
  EXPECT_EQ(shown_[0].start, 0);
}

// The search must go on behind the inserted text. In "aba" the first "a" becomes "aa" and the next
// look starts at 2; starting at 1 would find the new "a" again and again.
TEST_F(FindNextTest, ReplaceAllDoesNotFindItsOwnReplacements) {
  Request(u"a", u"aa", 0, true);
  At(0, 0, 0).stNew = u"aba";
  EXPECT_EQ(Run(&At(0, 0, 0), 0).end, TFindNextEnd::Finished);
  EXPECT_EQ(At(0, 0, 0).stNew, u"aabaa");
  EXPECT_EQ(At(0, 1, 0).stNew, u"Caat aand caat");
}

TEST_F(FindNextTest, ReplaceAllWithoutAnyHitReportsNotFound) {
  Request(u"zebra", u"x", 0, true);
  EXPECT_EQ(Run(&At(0, 0, 0), 0).end, TFindNextEnd::NotFound);
}

// A replacement also updates the pointer's parameter data: 7, the length of "two cat", becomes 9
// for "two mouse".
TEST_F(FindNextTest, ReplacementRewritesTheStringSizeVariable) {
  TTable table;
  AnsiFill(table);
  UpdateTableStats(table);
  TPointerTable& list = *project_.tpGroups.First()->grPtrTables.First();
  list.ptVariables.items.Add()->vrFlags = 2;  // a byte holding the string's size
  TPointer& pointer = *list.ptPointers.First();
  pointer.pnTable2 = &table;
  pointer.pnParamData = std::string(1, '\x07');
  Request(u"cat", u"mouse", 0);
  Run(&At(0, 0, 0), 0);
  ASSERT_EQ(At(0, 0, 1).stNew, u"two mouse");
  EXPECT_EQ(pointer.pnParamData, std::string(1, '\x09'));
}

}  // namespace
}  // namespace trelvan
