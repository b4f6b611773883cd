/*
 * Tests adding pointers to a list over a range of file offsets, from the typed text to the state
 * the window is left in. One group drives the dialog alone and checks which numbers it takes and
 * what it says when it refuses. The other runs the menu command in a window on the demo project,
 * where a replaced dialog runner types the offsets and closes the dialog, so that no user is
 * needed. The tests then inspect the list, the tree, the message boxes and the saved mark that the
 * command leaves.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/dialogs/add_pointers_dialog.h"
#include "ui/main_window/message_area.h"
#include "ui/models/string_list_model.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

/// The dialog's number rules: each row is typed into a shown dialog and OK pressed.
struct OffsetCase {
  const char* start;
  const char* finish;
  // Empty for a row that must be refused; refusal then holds the exact text of the one message box
  // expected.
  std::optional<TAddPointersRange> accepted;
  const char* refusal = "";
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter, so it has to
// stay in the namespace of OffsetCase.
void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << '"' << c.start << "\" to \"" << c.finish << '"';
}

class AddPointersDialogTest : public ::testing::Test {
 protected:
  AddPointersDialogTest() {
    // The answerer stands in for the real box: it notes the text and answers OK at once. It
    // captures this, so the destructor puts the old one back before the fixture goes away.
    previous_ = SetMessageBoxAnswerer([this](TLocMessageForm& box) {
      boxes_.push_back(box.Message()->text());
      return mrOk;
    });
  }
  ~AddPointersDialogTest() override { SetMessageBoxAnswerer(previous_); }

  QStringList boxes_;
  TMessageBoxAnswerer previous_;
};

class AddPointersOffsetTest : public AddPointersDialogTest,
                              public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(AddPointersOffsetTest, AcceptsValidOffsetsAndRefusesWithTheMessage) {
  const OffsetCase& c = GetParam();
  TAddPointersDialog dialog;
  dialog.show();
  dialog.BlockStartEdit()->setText(QString::fromUtf8(c.start));
  dialog.BlockEndEdit()->setText(QString::fromUtf8(c.finish));
  // Clicking the button, not calling accept(), brings the button's connection into the test.
  dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
  if (c.accepted) {
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Range().start, c.accepted->start);
    EXPECT_EQ(dialog.Range().finish, c.accepted->finish);
  } else {
    EXPECT_EQ(boxes_, QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_TRUE(dialog.isVisible()) << "a refused dialog stays open";
  }
}

// Hex may be written with a leading h, $ or 0x or a trailing h; plain digits are decimal, so 1000
// stays 1000. An empty finish takes the start value, but an empty start is an error. h7FFFFFFF,
// the largest signed 32-bit value, passes, while 4294967296, the first value beyond 32 bits, does
// not. In the last row h10 is 16, which is below 20.
INSTANTIATE_TEST_SUITE_P(
    Offsets, AddPointersOffsetTest,
    ::testing::Values(
        OffsetCase{"h100", "h109", TAddPointersRange{0x100, 0x109}},
        OffsetCase{"HfF", "", TAddPointersRange{0xFF, 0xFF}},
        OffsetCase{"1000", "1009", TAddPointersRange{1000, 1009}},
        OffsetCase{"h7FFFFFFF", "", TAddPointersRange{0x7FFFFFFF, 0x7FFFFFFF}},
        OffsetCase{"", "", std::nullopt, "'' is invalid decimal value."},
        OffsetCase{"100h", "$200", TAddPointersRange{0x100, 0x200}},
        OffsetCase{"0x100", "", TAddPointersRange{0x100, 0x100}},
        OffsetCase{"h123456789", "", std::nullopt, "'h123456789' is invalid decimal value."},
        OffsetCase{"12345678901", "", std::nullopt, "'12345678901' is invalid decimal value."},
        OffsetCase{"4294967296", "", std::nullopt, "'4294967296' is invalid decimal value."},
        OffsetCase{"-5", "", std::nullopt, "Start offset is lower than zero."},
        // An invalid number is reported before any range error.
        OffsetCase{"-5", "x", std::nullopt, "'x' is invalid decimal value."},
        OffsetCase{"10", "h", std::nullopt, "'h' is invalid decimal value."},
        OffsetCase{"-5", "-1", std::nullopt, "Start offset is lower than zero."},
        OffsetCase{"5", "-1", std::nullopt, "Finish offset is lower than zero."},
        OffsetCase{"20", "h10", std::nullopt, "Finish offset is lower than start offset."}));

TEST_F(AddPointersDialogTest, CancelClosesWithoutChecking) {
  TAddPointersDialog dialog;
  dialog.show();
  // OK would refuse this text, so the empty box list shows that Cancel skips the number rules.
  dialog.BlockStartEdit()->setText(QStringLiteral("nonsense"));
  dialog.Buttons()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

/// The typed texts and what the command's dialog looked like.
struct DialogRun {
  QString start = QStringLiteral("h100");
  QString finish = QStringLiteral("h109");
  // Counts how often the command opened the dialog, which tells a refusal before it (0) from a
  // return to it (2).
  int runs = 0;
  QString title;
  bool startFocused = false;
};

/// The demo project open with a new, empty list of 2-byte pointers in its Script group, over
/// the same source table as the demo's Dialogue list, selected in the tree.
class AddPointersCommandTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    list_ = Project().tpGroups.First()->AddPtrTable();
    list_->ptName = u"Added";
    list_->ptSrcTable = FirstList().ptSrcTable;
    list_->SetPointerSize(2);
    // The list was added straight to the project, so the tree is refreshed before its node is
    // selected; the command works on that selection.
    form_->RefreshTree(0);
    SelectNode(list_);
    // Takes the place of the modal dialog. Title and focus are recorded before anything is typed,
    // as a user would first see them, and the dialog's own result is returned to the command.
    previousRunner_ = SetAddPointersDialogRunner([this](TAddPointersDialog& dialog) {
      ++run_.runs;
      run_.title = dialog.windowTitle();
      run_.startFocused = dialog.focusWidget() == dialog.BlockStartEdit();
      dialog.BlockStartEdit()->setText(run_.start);
      dialog.BlockEndEdit()->setText(run_.finish);
      dialog.accept();
      return dialog.result();
    });
  }

  void TearDown() override {
    // The runner captures this fixture, so it is taken out before the window is torn down.
    SetAddPointersDialogRunner(previousRunner_);
    WindowTest::TearDown();
  }

  // Keeps the list's order, so comparing the result also checks the order of the pointers.
  std::vector<int32_t> Positions() const {
    std::vector<int32_t> positions;
    for (const TPointer& pointer : list_->ptPointers) positions.push_back(pointer.pnPos);
    return positions;
  }

  // Gives null when the demo list has no pointer there; a caller must test for that before reading
  // from it.
  const TPointer* DemoPointerAt(int32_t pos) {
    for (const TPointer& pointer : FirstList().ptPointers)
      if (pointer.pnPos == pos) return &pointer;
    return nullptr;
  }

  TPointerTable* list_ = nullptr;
  DialogRun run_;
  TAddPointersDialogRunner previousRunner_;
};

// The interval is the gap between pointers, so the step is the pointer size plus the interval: 2 +
// 0 goes from 0x100 to 0x102, 2 + 2 to 0x104. The last pointer, at 0x108, fills 0x108 and 0x109,
// which is the inclusive end of the range.
struct IntervalCase {
  int32_t interval;
  std::vector<int32_t> positions;
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
  *os << "interval " << c.interval;
}

class AddPointersIntervalTest : public AddPointersCommandTest,
                                public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AddPointersIntervalTest, AddsReadsAndExtractsThenShowsTheNewPointers) {
  list_->ptInterval = GetParam().interval;
  // Set to true first so that the check below can see the command clear it.
  Project().tpSaved = true;
  form_->Execute(TCommand::MenuProjectPointersAdd);

  EXPECT_EQ(run_.runs, 1);
  EXPECT_EQ(run_.title, QStringLiteral("Add Pointers"));
  EXPECT_TRUE(run_.startFocused);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
  ASSERT_EQ(Positions(), GetParam().positions);
  // The demo's own list holds the same positions: the same targets and the same text.
  for (const TPointer& pointer : list_->ptPointers) {
    const TPointer* demo = DemoPointerAt(pointer.pnPos);
    ASSERT_NE(demo, nullptr) << pointer.pnPos;
    EXPECT_EQ(pointer.pnPtr, demo->pnPtr) << pointer.pnPos;
    ASSERT_EQ(pointer.pnStrings.Count(), 1) << pointer.pnPos;
    EXPECT_EQ(pointer.pnStrings.First()->stOriginal, demo->pnStrings.First()->stOriginal);
  }
  EXPECT_FALSE(Project().tpSaved);

  // The tree selects the first new pointer under the list; the string list shows the list.
  TPointer* first = list_->ptPointers.First();
  const QModelIndex current = form_->Tree()->currentIndex();
  EXPECT_EQ(TProjectTreeModel::DataOf(current), first);
  EXPECT_EQ(TProjectTreeModel::DataOf(current.parent()), list_);
  EXPECT_EQ(form_->TreeModel()->rowCount(current.parent()), list_->ptPointers.Count());
  EXPECT_EQ(form_->Selection().SelectedPtrTable(), list_);
  auto* strings = form_->StringModel();
  EXPECT_EQ(strings->PtrTable(), list_);
  ASSERT_EQ(strings->rowCount(), list_->ptPointers.Count());
  // StringAt also reports through owner which pointer the row's string belongs to.
  TPointer* owner = nullptr;
  EXPECT_EQ(strings->StringAt(0, &owner), first->pnStrings.First());
  EXPECT_EQ(owner, first);
}

INSTANTIATE_TEST_SUITE_P(Intervals, AddPointersIntervalTest,
                         ::testing::Values(IntervalCase{0, {0x100, 0x102, 0x104, 0x106, 0x108}},
                                           IntervalCase{2, {0x100, 0x104, 0x108}}));

// The second range starts again at 0x100, so 0x100 and 0x102 are met twice and reported in hex,
// while 0x104 and 0x106 are added. The first run reports nothing, which is why two lines are
// expected in all.
TEST_F(AddPointersCommandTest, OverlappingRangeReportsTheExistingPositionsAndAddsTheRest) {
  run_.finish = QStringLiteral("h103");
  form_->Execute(TCommand::MenuProjectPointersAdd);
  ASSERT_EQ(Positions(), (std::vector<int32_t>{0x100, 0x102}));
  run_.finish = QStringLiteral("h107");
  form_->Execute(TCommand::MenuProjectPointersAdd);
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0x100, 0x102, 0x104, 0x106}));
  const QStringList lines = form_->MessageArea()->Lines();
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Pointer at offset 100 is already exist.")))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Pointer at offset 102 is already exist.")))
      << lines[1].toStdString();
  // The selection moves to the first pointer of this run.
  EXPECT_EQ(TProjectTreeModel::DataOf(form_->Tree()->currentIndex()), list_->ptPointers.ItemAt(2));
}

TEST_F(AddPointersCommandTest, TableWithoutPointersAsksForTextDirectly) {
  // With size 0 there are no pointers to read, so the range is cut into pieces of ptStringLength:
  // 0x4000 to 0x403F is 64 bytes, or four pieces of 16. The first entry's target is its own
  // position.
  list_->SetPointerSize(0);
  list_->ptStringLength = 16;
  run_.start = QStringLiteral("h4000");
  run_.finish = QStringLiteral("h403F");
  form_->Execute(TCommand::MenuProjectPointersAdd);
  EXPECT_EQ(run_.title, QStringLiteral("Add Text Directly"));
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0x4000, 0x4010, 0x4020, 0x4030}));
  EXPECT_EQ(list_->ptPointers.First()->pnPtr, 0x4000);
}

TEST_F(AddPointersCommandTest, CancelledDialogChangesNothing) {
  SetAddPointersDialogRunner([this](TAddPointersDialog&) {
    ++run_.runs;
    return static_cast<int>(QDialog::Rejected);
  });
  Project().tpSaved = true;
  form_->Execute(TCommand::MenuProjectPointersAdd);
  EXPECT_EQ(run_.runs, 1);
  EXPECT_TRUE(list_->ptPointers.Empty());
  EXPECT_TRUE(Project().tpSaved);
}

TEST_F(AddPointersCommandTest, PointersLeadingOutsideTheImageAreAddedOnlyWhenConfirmed) {
  // Every pointer of the range leads far beyond the demo ROM.
  list_->ptReference = 0x7FFF0000;
  QStringList shownStarts;
  SetAddPointersDialogRunner([this, &shownStarts](TAddPointersDialog& dialog) {
    // Read before anything is typed, so it shows what the dialog held when it opened.
    shownStarts.push_back(dialog.BlockStartEdit()->text());
    // After a No the command opens the dialog again. Rejecting it there ends the exchange, which
    // would otherwise repeat with the same offsets.
    if (++run_.runs > 1 && answer_ == mrNo) return static_cast<int>(QDialog::Rejected);
    dialog.BlockStartEdit()->setText(run_.start);
    dialog.BlockEndEdit()->setText(run_.finish);
    dialog.accept();
    return dialog.result();
  });

  // No goes back to the dialog, which still holds the offsets; cancelling it adds nothing.
  answer_ = mrNo;
  form_->Execute(TCommand::MenuProjectPointersAdd);
  EXPECT_EQ(run_.runs, 2);
  EXPECT_EQ(shownStarts, (QStringList{QString(), QStringLiteral("h100")}));
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(
      boxes_[0].startsWith(QStringLiteral("5 of the 5 new pointers lead outside the "
                                          "source image of ")))
      << boxes_[0].toStdString();
  EXPECT_TRUE(boxes_[0].contains(QStringLiteral("the first, at $100, leads to $7FFF")))
      << boxes_[0].toStdString();
  EXPECT_TRUE(list_->ptPointers.Empty());

  answer_ = mrYes;
  run_.runs = 0;
  boxes_.clear();
  form_->Execute(TCommand::MenuProjectPointersAdd);
  EXPECT_EQ(run_.runs, 1);
  EXPECT_EQ(boxes_.size(), 1);
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0x100, 0x102, 0x104, 0x106, 0x108}));
  answer_ = mrNo;
}

/// A failed check before adding: its box, and neither the dialog nor a pointer.
struct CheckCase {
  const char* name;
  // Breaks one precondition of the command after SetUp has prepared the list. The lambdas below
  // capture nothing, so they convert to this plain function pointer.
  void (*spoil)(TProject& project, TPointerTable& list);
  const char* box;
};

class AddPointersCheckTest : public AddPointersCommandTest,
                             public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AddPointersCheckTest, RefusesBeforeTheDialog) {
  GetParam().spoil(Project(), *list_);
  form_->Execute(TCommand::MenuProjectPointersAdd);
  EXPECT_EQ(boxes_, QStringList{QString::fromUtf8(GetParam().box)});
  EXPECT_EQ(run_.runs, 0);
  EXPECT_TRUE(list_->ptPointers.Empty());
}

// The third row relies on a newly added table having no terminator. The names become part of the
// test names, so they keep to letters, as GoogleTest does not accept spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(
    Checks, AddPointersCheckTest,
    ::testing::Values(CheckCase{"NoSourceTable",
                                [](TProject&, TPointerTable& list) { list.ptSrcTable = nullptr; },
                                "TBL is not selected."},
                      CheckCase{"PluginMissing",
                                [](TProject&, TPointerTable& list) {
                                  list.ptGroup->grPlugin = u"absent.tpl";
                                },
                                "Plugin 'absent.tpl' not found."},
                      CheckCase{"NoTerminator",
                                [](TProject& project, TPointerTable& list) {
                                  TTable& bare = *project.tpTables.Add();
                                  bare.tbName = u"bare";
                                  list.ptSrcTable = &bare;
                                },
                                "No string termination code in 'bare' TBL."}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

}  // namespace
}  // namespace trelvan::ui
