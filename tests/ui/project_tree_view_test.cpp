/*
 * Drives a shown tree view with simulated keys and mouse buttons and checks which actions it
 * carries out itself and which it merely reports by signal. The fixture binds a test project to
 * the model and the model to the view, and nodes are addressed by the record behind them, so no
 * test depends on row numbers below the root. Signal spies catch the requests meant for the
 * window, such as removal or the popup. The last tests change the project or swap it and check
 * what survives the model's rebuild.
 */
#include "ui/widgets/project_tree_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ui/models/project_tree_model.h"
#include "ui/tree_test_project.h"

namespace trelvan::ui {
namespace {

using test::TreeTestProject;

class ProjectTreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.SetProject(&fx.project);
    view.setModel(&model);
    view.resize(300, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }

  // Indexes are looked up afresh on each call because a rebuild may move a record to another row;
  // the record's address stays a valid key for as long as the record lives.
  QModelIndex At(const void* data) const { return model.IndexOfData(data); }

  // Makes the node visible and answers its centre in viewport coordinates.
  QPoint CentreOf(const QModelIndex& index) {
    // A row under a collapsed ancestor has an empty visual rectangle, so the whole chain of
    // parents is opened before the view scrolls and measures. The index itself is not expanded.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) view.expand(up);
    view.scrollTo(index);
    return view.visualRect(index).center();
  }

  // Members are destroyed in reverse order: the view goes first, then the model it shows, then the
  // project the model points into. Keep this order.
  TreeTestProject fx;
  TProjectTreeModel model;
  TProjectTreeView view;
};

TEST_F(ProjectTreeViewTest, BackspaceCollapsesAndSelectsTheParentOrFoldsATopNode) {
  view.setCurrentIndex(At(fx.pointer));
  view.expand(At(fx.list));
  QTest::keyClick(&view, Qt::Key_Backspace);
  EXPECT_EQ(view.currentIndex(), At(fx.list));
  EXPECT_FALSE(view.isExpanded(At(fx.list)));

  // The root has no parent to move to, so the key folds it in place and it stays current.
  const QModelIndex root = model.index(0, 0);
  view.setCurrentIndex(root);
  view.expand(root);
  QTest::keyClick(&view, Qt::Key_Backspace);
  EXPECT_EQ(view.currentIndex(), root);
  EXPECT_FALSE(view.isExpanded(root));
}

TEST_F(ProjectTreeViewTest, SpaceExpandsOneLevel) {
  view.setCurrentIndex(At(fx.group));
  ASSERT_FALSE(view.isExpanded(At(fx.group)));
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_TRUE(view.isExpanded(At(fx.group)));
  // The group's own child node stays closed, which tells one level of expansion from a recursive
  // one.
  EXPECT_FALSE(view.isExpanded(At(&fx.group->grPtrTables)));
  EXPECT_EQ(view.currentIndex(), At(fx.group));
}

TEST_F(ProjectTreeViewTest, DeleteAsksForRemovalWithoutTouchingTheTree) {
  QSignalSpy removal(&view, &TProjectTreeView::removeRequested);
  view.setCurrentIndex(At(fx.pointer));
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_EQ(removal.count(), 1);
  // Both rows of the list are still there: the key raises the request, and removing the record is
  // left to whoever receives the signal.
  EXPECT_EQ(model.rowCount(At(fx.list)), 2);
}

TEST_F(ProjectTreeViewTest, F2EditsOnlyEditableCaptions) {
  // A node under edit carries its editor as index widget.
  view.setCurrentIndex(At(&fx.project.tpTables));
  QTest::keyClick(&view, Qt::Key_F2);
  EXPECT_EQ(view.indexWidget(At(&fx.project.tpTables)), nullptr);

  view.setCurrentIndex(At(fx.table));
  QTest::keyClick(&view, Qt::Key_F2);
  EXPECT_NE(view.indexWidget(At(fx.table)), nullptr);
}

TEST_F(ProjectTreeViewTest, RightPressSelectsTheNodeAndAsksForThePopupBesideTheMouse) {
  QSignalSpy popup(&view, &TProjectTreeView::popupRequested);
  QSignalSpy current(&view, &TProjectTreeView::currentNodeChanged);
  const QPoint centre = CentreOf(At(fx.list));
  QTest::mousePress(view.viewport(), Qt::RightButton, {}, centre);
  ASSERT_EQ(popup.count(), 1);
  EXPECT_EQ(popup.at(0).at(0).value<QModelIndex>(), At(fx.list));
  EXPECT_EQ(popup.at(0).at(1).toPoint(), view.viewport()->mapToGlobal(centre) + QPoint(4, 4));
  EXPECT_EQ(view.currentIndex(), At(fx.list));
  ASSERT_GE(current.count(), 1);
  EXPECT_EQ(current.last().at(0).value<QModelIndex>(), At(fx.list));

  // Below the last row there is no node: nothing happens.
  QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(10, view.height() - 5));
  EXPECT_EQ(popup.count(), 1);
  EXPECT_EQ(view.currentIndex(), At(fx.list));
}

TEST_F(ProjectTreeViewTest, DoubleClickReportsTheNodeAndKeepsItsExpansion) {
  QSignalSpy doubled(&view, &TProjectTreeView::nodeDoubleClicked);
  const QPoint centre = CentreOf(At(fx.list));
  // Opening the list adds rows below it, so the centre measured before still hits the same node.
  view.expand(At(fx.list));
  // As by hand: the first click selects, the second arrives as the double click.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre);
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled.at(0).at(0).value<QModelIndex>(), At(fx.list));
  EXPECT_TRUE(view.isExpanded(At(fx.list)));
}

TEST_F(ProjectTreeViewTest, RebuildKeepsTheCurrentRecordAndTheExpandedNodes) {
  // Called for its side effect: it opens the ancestors of the pointer, among them the list and the
  // group checked below. The returned point is not needed.
  CentreOf(At(fx.pointer));
  view.setCurrentIndex(At(fx.pointer));
  QSignalSpy current(&view, &TProjectTreeView::currentNodeChanged);

  // Moving a group up and adding a table shifts the rows, so a view that restored its state by row
  // number would end on the wrong nodes.
  fx.project.tpGroups.MoveUp(fx.emptyGroup);
  fx.project.tpTables.Add()->tbName = u"Second";
  model.Rebuild();
  EXPECT_EQ(TProjectTreeModel::DataOf(view.currentIndex()), fx.pointer);
  EXPECT_TRUE(view.isExpanded(At(fx.list)));
  EXPECT_TRUE(view.isExpanded(At(fx.group)));
  EXPECT_FALSE(view.isExpanded(At(fx.emptyGroup)));
  // The spy was created after the selection, so this one signal belongs to the rebuild, even
  // though the current record is the same as before.
  ASSERT_EQ(current.count(), 1);
  EXPECT_EQ(current.at(0).at(0).value<QModelIndex>(), At(fx.pointer));

  // Once the record is gone there is no current node, and the window hears so.
  fx.list->ptPointers.Remove(fx.pointer);
  model.Rebuild();
  EXPECT_FALSE(view.currentIndex().isValid());
  ASSERT_EQ(current.count(), 2);
  EXPECT_FALSE(current.at(1).at(0).value<QModelIndex>().isValid());
}

TEST_F(ProjectTreeViewTest, ANewProjectShowsItsTopLevelOpen) {
  TreeTestProject other;
  model.SetProject(&other.project);
  EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
  // The root is open but its child is not, so a new project starts with one level unfolded.
  EXPECT_FALSE(view.isExpanded(model.IndexOfData(&other.project.tpGroups)));
}

}  // namespace
}  // namespace trelvan::ui
