/*
 * Checks that the keep-as-is marks of strings survive a save and a load of the project archive,
 * where they have a member of their own. The fixture builds the sample project in a temporary
 * folder, the tests set stKeepAsIs on chosen strings, and MarkPlaces turns the marks into a list
 * that can be compared. One line of the member is one place: group, list and row, all counted from
 * 0. ReadKeepMarks is also called directly with hand-written text.
 */
#include <gtest/gtest.h>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/keep_marks_member.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"
#include "project/sample_project.h"

namespace trelvan {
namespace {

using namespace test;

// Group, list and string row of every marked string, in project order.
using TMarkPlaces = std::vector<std::tuple<int, int, int>>;

// The row runs on over all pointers of a list and starts again at 0 for the next list. Two
// pointers with 1 and 3 strings give the rows 0 to 3, so the last string of the second pointer is
// row 3.
TMarkPlaces MarkPlaces(const TProject& project) {
  TMarkPlaces places;
  int groupIndex = 0;
  for (const TGroup& group : project.tpGroups) {
    int listIndex = 0;
    for (const TPointerTable& list : group.grPtrTables) {
      int row = 0;
      for (const TPointer& pointer : list.ptPointers)
        for (const TString& string : pointer.pnStrings) {
          if (string.stKeepAsIs) places.emplace_back(groupIndex, listIndex, row);
          ++row;
        }
      ++listIndex;
    }
    ++groupIndex;
  }
  return places;
}

// The string at a row across the list's pointers.
TString* StringAt(TProject& project, int group, int list, int row) {
  TPointerTable* table = project.tpGroups.ItemAt(group)->grPtrTables.ItemAt(list);
  for (TPointer& pointer : table->ptPointers)
    for (TString& string : pointer.pnStrings)
      if (row-- == 0) return &string;
  return nullptr;
}

class KeepMarksArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("game.rom", SampleRomBytes());
    folder_.WriteFile("out/game-translated.rom", "old");
    BuildSampleProject(project_, folder_.path(), 65001);
  }

  std::vector<std::pair<std::string, std::string>> SavedMembers() {
    EXPECT_TRUE(WriteProjectArchive(project_));
    return ReadZipMembers(folder_.path() / "sample.tpx");
  }

  // Members are destroyed in reverse order, so the project is gone before the plug-in list is
  // released.
  ProjectEnvironment environment_;
  TempFolder folder_;
  RecordingSinks sinks_;
  TProject project_;
};

TEST_F(KeepMarksArchiveTest, MarksComeBackOnTheSameStrings) {
  // A string past the first pointer and the last string of another list, so that the rows are
  // counted across pointers and lists are told apart.
  TString* inside = StringAt(project_, 0, 0, 1);
  const TPointerTable& lastList = *project_.tpGroups.ItemAt(0)->grPtrTables.ItemAt(1);
  // Starting at -1 turns the string count into the last index: the two strings of this list give
  // 1.
  int lastRow = -1;
  for (const TPointer& pointer : lastList.ptPointers) lastRow += pointer.pnStrings.Count();
  ASSERT_NE(inside, nullptr);
  ASSERT_GE(lastRow, 0);
  inside->stKeepAsIs = true;
  StringAt(project_, 0, 1, lastRow)->stKeepAsIs = true;
  ASSERT_TRUE(WriteProjectArchive(project_));

  TProject loaded;
  ASSERT_TRUE(ReadProjectArchive(loaded, WidePath(folder_.path() / "sample.tpx"), MessageListLoadHooks()));
  EXPECT_EQ(MarkPlaces(loaded), (TMarkPlaces{{0, 0, 1}, {0, 1, lastRow}}));
  ExpectSameProject(project_, loaded);
}

TEST_F(KeepMarksArchiveTest, AProjectWithoutMarksIsSavedAsBeforeTheMarks) {
  const auto withoutMarks = SavedMembers();
  StringAt(project_, 0, 0, 0)->stKeepAsIs = true;
  auto withMarks = SavedMembers();
  // Exactly one member more, and it comes last, so pop_back below leaves two lists that can be
  // compared.
  ASSERT_EQ(withMarks.size(), withoutMarks.size() + 1);
  EXPECT_EQ(withMarks.back().first, "sample.keep");
  EXPECT_EQ(withMarks.back().second, "0 0 0\n");
  withMarks.pop_back();
  EXPECT_EQ(withMarks, withoutMarks) << "the marks changed another member";

  StringAt(project_, 0, 0, 0)->stKeepAsIs = false;
  EXPECT_EQ(SavedMembers(), withoutMarks);
}

TEST_F(KeepMarksArchiveTest, AnArchiveWithoutTheMemberLoadsWithoutMarks) {
  // Written before the marks existed: the same archive without the member.
  ASSERT_TRUE(WriteProjectArchive(project_));
  TProject loaded;
  ASSERT_TRUE(ReadProjectArchive(loaded, WidePath(folder_.path() / "sample.tpx"), MessageListLoadHooks()));
  EXPECT_TRUE(MarkPlaces(loaded).empty());
  EXPECT_TRUE(sinks_.messages.empty());
}

TEST_F(KeepMarksArchiveTest, BadLinesAndPlacesTheProjectLacksArePassedOver) {
  const int rows = [&] {
    int count = 0;
    for (const TPointer& pointer : project_.tpGroups.ItemAt(0)->grPtrTables.ItemAt(0)->ptPointers)
      count += pointer.pnStrings.Count();
    return count;
  }();
  // Rows count from 0, so the row equal to the string count is the first one missing: with 4
  // strings that is row 4.
  const std::string rowPastEnd = "0 0 " + std::to_string(rows) + "\n";
  // The case with an inner NUL states its length, 5 + 1 + 7 = 13, because a string made from the
  // bare literal would end at the NUL and become the valid line "0 0 1".
  const struct {
    std::string member;
    TMarkPlaces expected;
  } cases[] = {
      {"0 0 1\n", {{0, 0, 1}}},
      {"0 0 1\r\n0 0 0", {{0, 0, 0}, {0, 0, 1}}},  // CR LF, no last line end, any order
      {"0 0 1\n0 0 1\n", {{0, 0, 1}}},
      {rowPastEnd + "9 0 0\n0 9 0\n", {}},
      {"-1 0 0\n0 0 -1\n", {}},
      {"0 0\n0 0 1 2\n0  0 1\n 0 0 1\n0 0 x\n", {}},
      {"99999999999999999999 0 0\n", {}},
      {std::string("0 0 1\0garbage", 13), {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // A new project for each case, so that marks set by one case cannot satisfy the next.
    TProject project;
    BuildSampleProject(project, folder_.path(), 65001);
    ReadKeepMarks(project, c.member);
    EXPECT_EQ(MarkPlaces(project), c.expected) << c.member;
  }
}

}  // namespace
}  // namespace trelvan
