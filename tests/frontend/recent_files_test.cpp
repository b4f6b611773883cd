/*
 * Checks a recent-files list of at most four names, newest first, in which names differing only in
 * case count as one. Names enter singly through Add, whose result tells whether the list changed,
 * or as a stored set through Load, which replaces the earlier names and keeps the given order.
 * Stored returns the same names as Items, filled up to four with empty strings.
 */
#include "frontend/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using Items = std::vector<std::u16string>;

TRecentFiles Adding(const Items& fileNames) {
  TRecentFiles recent;
  for (const auto& fileName : fileNames) recent.Add(fileName);
  return recent;
}

TEST(RecentFiles, NewestFirst) {
  EXPECT_EQ(Adding({u"/p/a.tpx", u"/p/b.tpx", u"/p/c.tpx"}).Items(),
            (Items{u"/p/c.tpx", u"/p/b.tpx", u"/p/a.tpx"}));
}

TEST(RecentFiles, RepeatInOtherCaseMovesUpWithItsNewSpelling) {
  TRecentFiles recent = Adding({u"/p/a.tpx", u"/p/b.tpx", u"/p/c.tpx"});
  EXPECT_TRUE(recent.Add(u"/P/A.TPX"));
  EXPECT_EQ(recent.Items(), (Items{u"/P/A.TPX", u"/p/c.tpx", u"/p/b.tpx"}));
  // The same spelling at the head changes nothing.
  EXPECT_FALSE(recent.Add(u"/P/A.TPX"));
  // The head in another case takes the new spelling.
  EXPECT_TRUE(recent.Add(u"/p/a.tpx"));
  EXPECT_EQ(recent.Items(), (Items{u"/p/a.tpx", u"/p/c.tpx", u"/p/b.tpx"}));
}

TEST(RecentFiles, FifthDropsTheOldestAndRepeatOfTheOldestKeepsFour) {
  // The fifth name pushes out /1.tpx. Adding /2.tpx again, by then the oldest, only moves it to
  // the head, because a repeat gives up its own place.
  TRecentFiles recent = Adding({u"/1.tpx", u"/2.tpx", u"/3.tpx", u"/4.tpx", u"/5.tpx"});
  EXPECT_EQ(recent.Items(), (Items{u"/5.tpx", u"/4.tpx", u"/3.tpx", u"/2.tpx"}));
  EXPECT_TRUE(recent.Add(u"/2.tpx"));
  EXPECT_EQ(recent.Items(), (Items{u"/2.tpx", u"/5.tpx", u"/4.tpx", u"/3.tpx"}));
  EXPECT_EQ(recent.Stored(),
            (std::array<std::u16string, 4>{u"/2.tpx", u"/5.tpx", u"/4.tpx", u"/3.tpx"}));
}

TEST(RecentFiles, OnlyProjectArchivesAreRecorded) {
  TRecentFiles recent = Adding({u"/p/a.tpx"});
  // Only a name that ends in .tpx, in either case, is taken. The extension without its dot,
  // followed by more text, or in a folder name does not count.
  for (const char16_t* other :
       {u"/p/old.tpj", u"/p/old.TPJ", u"/p/tpx", u"/p/a.tpx.bak", u"/p.tpx/readme", u""}) {
    EXPECT_FALSE(recent.Add(other)) << ToUtf8(other);
  }
  EXPECT_TRUE(recent.Add(u"/p/b.TpX"));
  EXPECT_EQ(recent.Items(), (Items{u"/p/b.TpX", u"/p/a.tpx"}));
}

TEST(RecentFiles, LoadSkipsEmptyMissingAndRepeatedEntries) {
  test::TempFolder folder;
  const std::u16string a = FromUtf8(folder.WriteFile("a.tpx", "").string());
  const std::u16string b = FromUtf8(folder.WriteFile("b.tpx", "").string());
  const std::u16string missing = FromUtf8((folder.path() / "gone.tpx").string());
  // Only the five characters of the file name change case. Where the file system tells case apart
  // this names no file, elsewhere it repeats a; both ways Load must leave it out.
  std::u16string aInCase = a;
  aInCase.replace(aInCase.size() - 5, 5, u"A.TPX");

  TRecentFiles recent;
  recent.Add(u"/earlier.tpx");
  recent.Load({missing, a, aInCase, b});
  EXPECT_EQ(recent.Items(), (Items{a, b}));
  EXPECT_EQ(recent.Stored(), (std::array<std::u16string, 4>{a, b, u"", u""}));

  recent.Load({u"", b, u"", a});
  EXPECT_EQ(recent.Items(), (Items{b, a}));
}

}  // namespace
}  // namespace trelvan
