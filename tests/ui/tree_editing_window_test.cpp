/*
 * Runs tree commands through the main window and checks that the project's records, the tree's
 * current node and the group tabs agree afterwards. Tests pick a node with SelectNode, give a
 * command with Execute and then compare record addresses, so a record that merely looks the same
 * does not pass. Captions are changed through the tree model instead, and the last test works from
 * the list tabs.
 */
#include <gtest/gtest.h>

#include <QTabBar>

#include "ui/models/value_rows_model.h"
#include "ui/widgets/property_grid.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

/// The demo project open, commands given with the tree focused.
class TreeEditingWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without the
    // one open project.
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
  }

  const void* Selected() { return TProjectTreeModel::DataOf(form_->Tree()->currentIndex()); }
};

TEST_F(TreeEditingWindowTest, AddedRecordsAreSelectedAndMarkTheProject) {
  SelectNode(&Project());
  form_->Execute(TCommand::MenuProjectTableAdd);
  ASSERT_EQ(Project().tpTables.Last()->tbName, u"Table1");
  EXPECT_EQ(Selected(), Project().tpTables.Last());
  EXPECT_FALSE(Project().tpSaved);

  form_->Execute(TCommand::MenuProjectGroupAdd);
  TGroup* group = Project().tpGroups.Last();
  EXPECT_EQ(group->grName, u"Group1");
  EXPECT_EQ(Selected(), group);
  EXPECT_EQ(form_->GroupTabs()->count(), Project().tpGroups.Count());

  // The folder node is identified by the address of the group's own list, so the new pointer table
  // goes into this group.
  SelectNode(&group->grPtrTables);
  form_->Execute(TCommand::MenuProjectItemAdd);
  ASSERT_EQ(group->grPtrTables.Count(), 1);
  EXPECT_EQ(Selected(), group->grPtrTables.First());
}

TEST_F(TreeEditingWindowTest, ANewGroupStoresThePluginTheGridShows) {
  SelectNode(&Project());
  form_->Execute(TCommand::MenuProjectGroupAdd);
  TGroup* group = Project().tpGroups.Last();
  ASSERT_FALSE(group->grPlugin.empty()) << "Add Pointers would find no plug-in";
  SelectNode(group);
  const TValueRowsModel* rows = form_->PropertyGrid()->Model();
  int row = 0;
  while (rows->RowAt(row) && rows->RowAt(row)->Key != u"grPlugin") ++row;
  // RowAt gives null past the last row, which ends the search; a null here means that the key was
  // not found.
  ASSERT_NE(rows->RowAt(row), nullptr);
  EXPECT_EQ(rows->index(row, 1).data().toString(), QString::fromStdU16String(group->grPlugin));
}

TEST_F(TreeEditingWindowTest, RemovingAsksNothingAndUndoBringsTheRecordBack) {
  SelectNode(&Project());
  form_->Execute(TCommand::MenuProjectGroupAdd);
  TGroup* group = Project().tpGroups.Last();
  // Counted after the add: with two groups at first this is 3, then 2 after the removal and 3
  // again after the undo.
  const int groups = Project().tpGroups.Count();
  SelectNode(group);
  answer_ = mrNo;
  form_->Execute(TCommand::MenuProjectItemRemove);
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_EQ(Project().tpGroups.Count(), groups - 1);
  EXPECT_EQ(form_->GroupTabs()->count(), groups - 1);
  form_->Execute(TCommand::MenuEditUndo);
  // Compares addresses: undo has to bring back the very record, since other code may still point
  // to it.
  EXPECT_EQ(Project().tpGroups.Last(), group);
  EXPECT_EQ(form_->GroupTabs()->count(), groups);
}

TEST_F(TreeEditingWindowTest, MovingAGroupUpReordersItsTabs) {
  TGroup* second = Project().tpGroups.ItemAt(1);
  ASSERT_NE(second, nullptr);
  SelectNode(second);
  form_->Execute(TCommand::MenuProjectItemUp);
  EXPECT_EQ(Project().tpGroups.First(), second);
  EXPECT_EQ(form_->GroupTabs()->tabText(0), QString::fromStdU16String(second->grName));
  EXPECT_EQ(Selected(), second);
}

TEST_F(TreeEditingWindowTest, CaptionsTypedInPlaceRenameOrAreRefused) {
  TGroup* first = Project().tpGroups.First();
  TGroup* second = Project().tpGroups.ItemAt(1);
  const QModelIndex node = form_->TreeModel()->IndexOfData(first);
  ASSERT_TRUE(form_->TreeModel()->setData(node, QStringLiteral("Renamed")));
  QApplication::processEvents();
  EXPECT_EQ(first->grName, u"Renamed");
  EXPECT_FALSE(Project().tpSaved);

  const QModelIndex other = form_->TreeModel()->IndexOfData(second);
  // Depends on the rename above: "renamed" clashes only because the first group is now "Renamed".
  form_->TreeModel()->setData(other, QStringLiteral("renamed"));
  QApplication::processEvents();
  EXPECT_NE(second->grName, u"renamed") << "a name that differs only in case is taken";
  // Exactly one box also shows that the accepted rename raised none.
  EXPECT_EQ(boxes_.size(), 1);
}

TEST_F(TreeEditingWindowTest, ClearOnTheListTabsGivesEveryStringItsTerminator) {
  form_->ListTabs()->setFocus();
  QApplication::processEvents();
  form_->Execute(TCommand::MenuEditClear);
  for (const TPointer& pointer : form_->Selection().ShownPtrTable()->ptPointers)
    for (const TString& string : pointer.pnStrings) EXPECT_EQ(string.stNew, u"/FF");
  EXPECT_TRUE(boxes_.isEmpty()) << "the tabs clear without a question";
}

}  // namespace
}  // namespace trelvan::ui
