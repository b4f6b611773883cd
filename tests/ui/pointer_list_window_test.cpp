/*
 * Runs pointer list commands through the main window and checks their effect on the project's
 * records. Each test starts with the demo project open and its first pointer list selected. The
 * commands then sort that list, toggle its insertion fields, or restore and reload its strings.
 */
#include <gtest/gtest.h>

#include <QListView>

#include "model/string_codec.h"
#include "tables/text_codec.h"
#include "ui/models/string_list_model.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

/// The demo project open with its first pointer list selected in the tree.
class PointerListWindowTest : public test::WindowTest {
 protected:
  // The base class must set up first, since `form_` is used right after. A fatal failure here
  // makes gtest skip the test body.
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    SelectNode(&FirstList());
  }
};

TEST_F(PointerListWindowTest, DescendingSortReversesThePositionsAndMarksTheProject) {
  form_->Execute(TCommand::PointersSortDesc);
  // Starting at the largest value lets the first pointer pass, and equal positions are accepted.
  int32_t previous = INT32_MAX;
  for (const TPointer& pointer : FirstList().ptPointers) {
    EXPECT_LE(pointer.pnPos, previous);
    previous = pointer.pnPos;
  }
  EXPECT_FALSE(Project().tpSaved);
}

TEST_F(PointerListWindowTest, ToggleInsertionFieldsAddsAndDropsTheDestinationRows) {
  ASSERT_EQ(FirstList().ptDest, nullptr);
  form_->Execute(TCommand::MenuProjectPointersToggleInsertFields);
  ASSERT_NE(FirstList().ptDest, nullptr);
  EXPECT_EQ(FirstList().ptDest->ptDestPtrSize, FirstList().ptPointerSize);
  form_->Execute(TCommand::MenuProjectPointersToggleInsertFields);
  EXPECT_EQ(FirstList().ptDest, nullptr);
}

TEST_F(PointerListWindowTest, RestoreOfSelectedRowsPutsTheDecodedOriginalsBack) {
  auto* model = form_->StringModel();
  // All four rows are changed but row 2 stays unselected, which shows that the command leaves the
  // rows in a gap alone.
  for (int row = 0; row < 4; ++row) model->StringAt(row)->stNew = u"changed";
  form_->StringList()->setFocus();
  auto* selection = form_->StringList()->selectionModel();
  selection->select(form_->StringList()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
  selection->select(form_->StringList()->model()->index(1, 0), QItemSelectionModel::Select);
  selection->select(form_->StringList()->model()->index(3, 0), QItemSelectionModel::Select);
  form_->Execute(TCommand::MenuProjectGroupTextReset);
  for (const int row : {0, 1, 3}) {
    TPointer* pointer = nullptr;
    // The pointer is fetched along with the string because its own table is needed to decode the
    // original bytes.
    const TString* string = model->StringAt(row, &pointer);
    EXPECT_EQ(string->stNew, DecodeString(FirstList(), pointer->pnTable1, string->stOriginal,
                                          LineBreakDisplayFlag(Project().tpFlags)))
        << row;
  }
  EXPECT_EQ(model->StringAt(2)->stNew, u"changed");
}

TEST_F(PointerListWindowTest, ReloadKeepsTheTranslations) {
  TString* first = FirstList().ptPointers.First()->pnStrings.First();
  first->stNew = u"kept";
  const std::string original = first->stOriginal;
  // A false original makes the test fail if the command reads nothing from the ROM.
  first->stOriginal = "x";
  form_->Execute(TCommand::MenuProjectGroupTextReload);
  // Looked up again, since the reload may have replaced the records and left the old pointer
  // dangling.
  first = FirstList().ptPointers.First()->pnStrings.First();
  EXPECT_EQ(first->stOriginal, original);
  EXPECT_EQ(first->stNew, u"kept");
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
}

}  // namespace
}  // namespace trelvan::ui
