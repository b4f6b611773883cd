/*
 * Checks how the selection of a workspace reports its changes and how it lets go of released
 * projects. The setters run from the project down to the string, and a listener collects the part
 * named by each notice in `heard`. Comparing that list checks both the order and the number of the
 * notices.
 */
#include "workspace/selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "workspace/workspace.h"

namespace trelvan {
namespace {

// Two projects, each with a group, a list and one string, and the parts the listener heard.
struct SelectionTest : ::testing::Test {
  SelectionTest() {
    for (TProject** project : {&first, &second}) {
      *project = workspace.Projects().Add();
      TGroup* group = (*project)->tpGroups.Add();
      group->AddPtrTable()->ptPointers.Add()->pnStrings.Add();
    }
    selection().Listen([this](TSelectionPart part) { heard.push_back(part); });
  }

  TSelection& selection() { return workspace.Selection(); }
  void SelectStringOf(TProject& project) {
    TGroup* group = project.tpGroups.First();
    TPointer* pointer = group->grPtrTables.First()->ptPointers.First();
    selection().SetSelectedRoot(&project);
    selection().SetSelectedData(group);
    selection().SetLastTreeRoot(&project);
    selection().SetCurrentGroup(group);
    selection().SetCurrentPointer(pointer);
    selection().SetCurrentString(pointer->pnStrings.First());
  }

  TWorkspace workspace;
  TProject* first = nullptr;
  TProject* second = nullptr;
  std::vector<TSelectionPart> heard;
};

using P = TSelectionPart;

TEST_F(SelectionTest, EachChangeIsHeardOnceWithItsPartAndNoChangeIsNotHeard) {
  SelectStringOf(*first);
  // Six setters give six notices: the root and the data report TreeNode, the last tree root and
  // the group report GroupTab, the pointer and the string report String.
  EXPECT_EQ(heard, (std::vector{P::TreeNode, P::TreeNode, P::GroupTab, P::GroupTab, P::String,
                                P::String}));
  heard.clear();
  SelectStringOf(*first);
  EXPECT_TRUE(heard.empty()) << "the same selection again";
  selection().SetCurrentGroup(second->tpGroups.First());
  EXPECT_EQ(heard, std::vector{P::GroupTab});
}

TEST_F(SelectionTest, ReleasingAProjectLetsGoOfItsSelectionButNotOfAnothers) {
  SelectStringOf(*first);
  heard.clear();
  workspace.Release(second);
  EXPECT_EQ(selection().CurrentString(),
            first->tpGroups.First()->grPtrTables.First()->ptPointers.First()->pnStrings.First());
  // The selection lies wholly in the first project, so releasing the second changes nothing and
  // must stay silent.
  EXPECT_TRUE(heard.empty());

  workspace.Release(first);
  EXPECT_EQ(selection().SelectedRoot(), nullptr);
  EXPECT_EQ(selection().SelectedData(), nullptr);
  EXPECT_EQ(selection().CurrentGroup(), nullptr);
  EXPECT_EQ(selection().ShownPtrTable(), nullptr);
  EXPECT_EQ(selection().CurrentString(), nullptr);
  EXPECT_EQ(selection().CurrentPointer(), nullptr);
  // The release clears several values of one part together, so it sends one notice for the part,
  // where the single setters sent two.
  EXPECT_EQ(heard, (std::vector{P::TreeNode, P::GroupTab, P::String})) << "each part once";
}

TEST_F(SelectionTest, ReleasingEverythingSelectsNothingAndKeepsTheListeners) {
  SelectStringOf(*second);
  workspace.ReleaseAll();
  EXPECT_EQ(selection().CurrentGroup(), nullptr);
  // Whatever ReleaseAll itself reported is left out, so the notice below can only come from the
  // new selection and shows that the listener is still attached.
  heard.clear();
  TProject* project = workspace.Projects().Add();
  selection().SetSelectedRoot(project);
  EXPECT_EQ(heard, std::vector{P::TreeNode});
}

}  // namespace
}  // namespace trelvan
