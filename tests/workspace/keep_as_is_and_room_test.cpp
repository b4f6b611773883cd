/*
 * Checks two marks on the strings of a project: the keep-as-is flag, which an undoable step
 * changes, and the without-room mark, which is set and asked for through the workspace. The flag
 * sits in each string and follows undo and redo. The without-room marks are set for a project as a
 * whole, apply to the text a string had when it was marked, and end when the project's strings may
 * have been freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "workspace/keep_as_is_step.h"
#include "workspace/workspace.h"

namespace trelvan {
namespace {

// One list of four strings in a project of the workspace.
struct KeepAndRoomTest : ::testing::Test {
  KeepAndRoomTest() {
    project = workspace.Projects().Add();
    list = project->tpGroups.Add()->AddPtrTable();
    pointer = list->ptPointers.Add();
    for (int i = 0; i < 4; ++i) pointer->pnStrings.Add()->stNew = u"text";
  }

  TString& String(int i) { return *pointer->pnStrings.ItemAt(i); }
  std::vector<bool> Marks() {
    std::vector<bool> marks;
    for (const TString& string : pointer->pnStrings) marks.push_back(string.stKeepAsIs);
    return marks;
  }

  TWorkspace workspace;
  TProject* project = nullptr;
  TPointerTable* list = nullptr;
  TPointer* pointer = nullptr;
};

TEST_F(KeepAndRoomTest, TheKeyMarksAllUnlessAllAreMarkedAndUndoGivesBackEachMark) {
  const struct {
    std::vector<bool> before;
    std::vector<int> selected;
    std::vector<bool> after;
  } cases[] = {
      {{false, true, false, false}, {0, 1}, {true, true, false, false}},   // mixed: all marked
      {{false, true, true, false}, {1, 2}, {false, false, false, false}},  // all marked: off
      {{false, true, false, false}, {2, 3}, {false, true, true, true}},
  };
  for (const auto& c : cases) {
    std::vector<TString*> strings;
    // The cases share the four strings and each one ends in its own after state, so the flags are
    // first overwritten directly, outside the history.
    for (int i = 0; i < 4; ++i) String(i).stKeepAsIs = c.before[i];
    for (const int i : c.selected) strings.push_back(&String(i));
    // Only the selected strings decide the direction. In the third case string 1 is marked but not
    // selected, so strings 2 and 3 are turned on and string 1 keeps its mark.
    workspace.Perform(*project, TKeepAsIsStep::Toggle(u"Keep As Is of 2 strings", strings));
    EXPECT_EQ(Marks(), c.after);
    EXPECT_EQ(workspace.UndoText(*project), u"Undo Keep As Is of 2 strings");
    ASSERT_TRUE(workspace.Undo(*project));
    // Undo has to restore each flag rather than flip the selection. In the first case flipping
    // would leave string 1 unmarked, though it was marked before.
    EXPECT_EQ(Marks(), c.before);
    ASSERT_TRUE(workspace.Redo(*project));
    EXPECT_EQ(Marks(), c.after);
  }
  // An empty selection gives a null step, so there is nothing to hand to Perform.
  EXPECT_FALSE(TKeepAsIsStep::Toggle(u"none", {}));
}

TEST_F(KeepAndRoomTest, AStringStaysWithoutRoomUntilItsTextChanges) {
  workspace.SetWithoutRoom(*project, {&String(0), &String(2)});
  EXPECT_TRUE(workspace.WithoutRoom(*project, String(0)));
  EXPECT_FALSE(workspace.WithoutRoom(*project, String(1)));
  EXPECT_TRUE(workspace.WithoutRoom(*project, String(2)));

  workspace.TypeTranslation(*project, u"Typing", *list, *pointer, String(0), u"short", {}, 0);
  EXPECT_FALSE(workspace.WithoutRoom(*project, String(0)));
  EXPECT_TRUE(workspace.WithoutRoom(*project, String(2)));
  // Undo gives back the text that did not fit, and with it the mark.
  ASSERT_TRUE(workspace.Undo(*project));
  EXPECT_TRUE(workspace.WithoutRoom(*project, String(0)));

  // The next run replaces the marks of the one before.
  workspace.SetWithoutRoom(*project, {&String(1)});
  EXPECT_FALSE(workspace.WithoutRoom(*project, String(0)));
  EXPECT_TRUE(workspace.WithoutRoom(*project, String(1)));
}

TEST_F(KeepAndRoomTest, MarksWithoutRoomEndWhenStringsMayBeFreed) {
  TProject* other = workspace.Projects().Add();
  TString* elsewhere = other->tpGroups.Add()->AddPtrTable()->ptPointers.Add()->pnStrings.Add();
  workspace.SetWithoutRoom(*other, {elsewhere});
  workspace.SetWithoutRoom(*project, {&String(0)});
  // The marks are given as string addresses, so after a change that may free strings they could
  // name records that are gone. Only the changed project loses its marks.
  workspace.ChangedOutsideHistory(*project);
  EXPECT_FALSE(workspace.WithoutRoom(*project, String(0)));
  EXPECT_TRUE(workspace.WithoutRoom(*other, *elsewhere)) << "another project's marks went too";

  // The mark is set anew because the call above ended it. Otherwise the check after Loaded would
  // hold even if Loaded did nothing.
  workspace.SetWithoutRoom(*project, {&String(0)});
  workspace.Loaded(*project);
  EXPECT_FALSE(workspace.WithoutRoom(*project, String(0)));
}

}  // namespace
}  // namespace trelvan
