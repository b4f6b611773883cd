/*
 * Checks how a word count is put into words and what preparing a dictionary run reports: nothing
 * to do without slots or without text, a bad word length, or ready with slot count, threshold and
 * gathered text filled in. Each case has a project of its own, but all pass the same run object.
 */
#include "dict/dictionary_run.h"

#include <gtest/gtest.h>

#include "dict/dict_test_project.h"

namespace trelvan {
namespace {

// The singular goes with counts ending in 1 but not in 11: 21 and 101 take it, 11 and 111 do not.
TEST(WordsCaption, FollowsThePluralRule) {
  const struct {
    int32_t count;
    const char16_t* caption;
  } cases[] = {{0, u"0 words"},   {1, u"1 word"},    {2, u"2 words"},   {5, u"5 words"},
               {11, u"11 words"}, {12, u"12 words"}, {21, u"21 word"},  {22, u"22 words"},
               {111, u"111 words"}, {101, u"101 word"}};
  for (const auto& c : cases) EXPECT_EQ(WordsCaption(c.count), c.caption) << c.count;
}

TEST(PrepareDictionaryRun, SaysWhenThereIsNothingToDo) {
  TDictionaryRun run;
  {
    test::TDictProject fixture({u"the the"}, 0);
    EXPECT_EQ(PrepareDictionaryRun(fixture.project, *fixture.dictionary, run),
              TDictionaryRunStart::Nothing);
  }
  {
    test::TDictProject fixture({}, 3);
    EXPECT_EQ(PrepareDictionaryRun(fixture.project, *fixture.dictionary, run),
              TDictionaryRunStart::Nothing);
  }
  {
    test::TDictProject fixture({u"the the"}, 3);
    fixture.dictionary->grDictMaxWordLen = -1;
    EXPECT_EQ(PrepareDictionaryRun(fixture.project, *fixture.dictionary, run),
              TDictionaryRunStart::BadWordLength);
  }
  {
    test::TDictProject fixture({u"the/00"}, 3);
    fixture.dictionary->grDictMaxWordLen = 4;
    fixture.dictionary->grDictFirstBytes = "\xF0";
    ASSERT_EQ(PrepareDictionaryRun(fixture.project, *fixture.dictionary, run),
              TDictionaryRunStart::Ready);
    EXPECT_EQ(run.slotCount, 3);
    EXPECT_EQ(run.threshold, 3);
    // The escape /00 turns into three tabs, one per character, so the line keeps its length.
    EXPECT_EQ(run.gathered.text, u"the\t\t\t\r\n");
  }
}

}  // namespace
}  // namespace trelvan
