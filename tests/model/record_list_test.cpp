/*
 * Checks the order, lookup and ownership rules of the record list, with TGroups as the example.
 * Fill builds a list of one-letter groups and Order reads it back as a string, so an expected
 * order fits into one literal. First, Last and Count are compared beside the order, because a list
 * may iterate correctly while its ends are stale. Records are identified by address, and null or a
 * record of another list leaves a list as it was.
 */
#include "support/record_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "model/group.h"

namespace trelvan {
namespace {

/// A group list "ABC..." built from the letters of `names`.
void Fill(TGroups& groups, std::u16string_view names) {
  // Add appends a record that the list owns and returns its address, so calling Fill on a list
  // with records extends it.
  for (char16_t c : names) groups.Add()->grName = std::u16string(1, c);
}

std::u16string Order(const TGroups& groups) {
  std::u16string order;
  for (const TGroup& g : groups) order += g.grName;
  return order;
}

// Which record MoveUp is given: an index into the list, or one of these.
constexpr int kNil = -1;
// Both markers are negative, so neither can be mistaken for an index.
constexpr int kStranger = -2;

// One call of MoveUp on "ABC": the record to move, the order expected afterwards and the name
// Last() must then have. The text in what becomes part of the test name.
struct MoveUpCase {
  const char* what;
  int record;
  const char16_t* expected;
  const char16_t* last;
};

class MoveUp : public ::testing::TestWithParam<MoveUpCase> {};

TEST_P(MoveUp, SwapsWithPredecessorOrDoesNothing) {
  const MoveUpCase& c = GetParam();
  TGroups groups;
  Fill(groups, u"ABC");
  TGroups others;
  Fill(others, u"X");
  // A stranger is a live record that belongs to others, so it must be turned away by identity and
  // not by its contents.
  const TGroup* record = c.record == kNil        ? nullptr
                         : c.record == kStranger ? others.First()
                                                 : groups.ItemAt(c.record);
  groups.MoveUp(record);
  EXPECT_EQ(Order(groups), c.expected);
  EXPECT_EQ(groups.Count(), 3);
  EXPECT_EQ(groups.First()->grName, std::u16string(1, c.expected[0]));
  EXPECT_EQ(groups.Last()->grName, c.last);
  EXPECT_EQ(Order(others), u"X");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveUp,
    ::testing::Values(MoveUpCase{"first", 0, u"ABC", u"C"}, MoveUpCase{"nil", kNil, u"ABC", u"C"},
                      MoveUpCase{"stranger", kStranger, u"ABC", u"C"},
                      MoveUpCase{"second becomes first", 1, u"BAC", u"C"},
                      MoveUpCase{"last moves, predecessor becomes last", 2, u"ACB", u"B"}),
    [](const auto& info) {
      // GoogleTest does not allow spaces or commas in parameter names, so "second becomes first"
      // turns into "second_becomes_first". The results must stay unique within the suite.
      std::string name = info.param.what;
      for (char& ch : name) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(RecordList, RemovingTheOnlyRecordEmptiesTheList) {
  TGroups groups;
  Fill(groups, u"A");
  groups.Remove(groups.First());
  EXPECT_EQ(groups.Count(), 0);
  EXPECT_EQ(groups.First(), nullptr);
  EXPECT_EQ(groups.Last(), nullptr);
}

TEST(RecordList, RemovingTheLastRecordMovesLastToItsPredecessor) {
  TGroups groups;
  Fill(groups, u"ABC");
  groups.Remove(groups.Last());
  EXPECT_EQ(Order(groups), u"AB");
  EXPECT_EQ(groups.Last()->grName, u"B");
  // B must no longer link to the removed record, or a walk through the list would run into freed
  // memory.
  EXPECT_EQ(groups.Next(groups.Last()), nullptr);
}

TEST(RecordList, RemovingNilOrAStrangerChangesNothing) {
  TGroups groups;
  Fill(groups, u"AB");
  TGroups others;
  Fill(others, u"X");
  groups.Remove(nullptr);
  groups.Remove(others.First());
  EXPECT_EQ(Order(groups), u"AB");
  EXPECT_EQ(Order(others), u"X");
}

TEST(RecordList, LookupsOutsideTheListGiveNilOrMinusOne) {
  TGroups groups;
  Fill(groups, u"AB");
  EXPECT_EQ(groups.ItemAt(-1), nullptr);
  // Count() is the first index past the end; with two records that is 2.
  EXPECT_EQ(groups.ItemAt(groups.Count()), nullptr);
  EXPECT_EQ(groups.ItemAt(1)->grName, u"B");
  EXPECT_EQ(groups.IndexOf(nullptr), -1);
  TGroup stranger;
  EXPECT_EQ(groups.IndexOf(&stranger), -1);
  EXPECT_EQ(groups.IndexOf(groups.Last()), 1);
}

TEST(RecordList, ClearEmptiesAndTheListCanBeFilledAgain) {
  TGroups groups;
  Fill(groups, u"ABC");
  groups.Clear();
  EXPECT_EQ(groups.Count(), 0);
  EXPECT_EQ(groups.First(), nullptr);
  EXPECT_EQ(groups.Last(), nullptr);
  // Filling again shows that no old end was left behind for the new record to be attached to.
  Fill(groups, u"D");
  EXPECT_EQ(Order(groups), u"D");
}

TEST(RecordList, AddingANilRecordLeavesTheListAlone) {
  TGroups groups;
  Fill(groups, u"A");
  // The typed empty pointer selects the overload that takes over an existing record, not the one
  // that creates a new record.
  EXPECT_EQ(groups.Add(std::unique_ptr<TGroup>()), nullptr);
  EXPECT_EQ(Order(groups), u"A");  // iterating would dereference a hole
  EXPECT_EQ(groups.Count(), 1);
}

TEST(RecordList, AddGivesDefaultsAndAPointerTableKnowsItsGroup) {
  TGroups groups;
  TGroup* group = groups.Add();
  EXPECT_EQ(group->grDictMaxWordLen, 2);
  EXPECT_EQ(group->grDictCodeSize, 1);
  EXPECT_EQ(group->grDictTable, nullptr);
  // AddPtrTable sets the link from the new table back to its group.
  TPointerTable* table = group->AddPtrTable();
  EXPECT_EQ(table->ptGroup, group);
  EXPECT_EQ(table->ptItemIndex, -1);
  EXPECT_TRUE(table->ptSeekSame);
  TBlock* block = group->grBlocks.Add();
  EXPECT_EQ(block->blStart, 0);
  EXPECT_EQ(block->blCount, 1);
}

TEST(RecordList, AnExtractedRecordGoesBackToItsPlaceOrToAnEnd) {
  const struct {
    int32_t index;
    std::u16string_view order;
  } cases[] = {{0, u"BAC"}, {1, u"ABC"}, {2, u"ACB"}, {-5, u"BAC"}, {9, u"ACB"}};
  // With B taken out the list is "AC", so index 0 gives "BAC", 1 gives "ABC" and 2 gives "ACB". An
  // index below the range means the front, one above it the end.
  for (const auto& c : cases) {
    TGroups groups;
    Fill(groups, u"ABC");
    TGroup* b = groups.ItemAt(1);
    // Extract hands over ownership without destroying the record, so b stays valid and Insert can
    // return the same address.
    std::unique_ptr<TGroup> held = groups.Extract(b);
    EXPECT_EQ(groups.Insert(c.index, std::move(held)), b) << "the same record comes back";
    EXPECT_EQ(Order(groups), c.order) << c.index;
  }
  TGroups groups;
  EXPECT_EQ(groups.Insert(0, nullptr), nullptr);
  EXPECT_TRUE(groups.Empty());
}

}  // namespace
}  // namespace trelvan
