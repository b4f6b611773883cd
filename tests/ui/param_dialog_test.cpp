/*
 * Drives a shown TParamDialog through its widgets and compares what its two pages display with
 * what ends up in a TPointerTable. The fixture fills the table, starts the dialog on it and swaps
 * message boxes for recorded texts with a preset answer, so a question never blocks a test. Edits
 * stay in the dialog until OK or Apply writes them to the table, and Finish then reports whether
 * anything was changed. The last test instead goes through Execute, which runs its own modal loop.
 */
#include "ui/dialogs/param_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <ostream>
#include <vector>

#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

// Readable failures: gtest finds this through the argument's (global) namespace.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace trelvan::ui {
namespace {

constexpr TVarSide kAfter = TVarSide::After;
constexpr TVarSide kBefore = TVarSide::Before;

const QString kCloseConfirm =
    QStringLiteral("Are you sure you want to close?\nAll modified data will be lost.");
const QString kDuplicate = QStringLiteral("Variable with a such name is already exist.");

// One variable to preload. `type` holds a vt constant and `flags` may be left out, which means no
// flags set.
struct VarSpec {
  const char16_t* name;
  bool before;
  uint8_t type;
  int32_t flags = 0;
};

/// A shown dialog over `table`, driven without a modal loop; message boxes are recorded and
/// answered with `answer`.
class ParamDialogTest : public ::testing::Test {
 protected:
  // The answerer handed back by the setter is kept so that the destructor can reinstall it. The
  // lambda reads `answer` at the moment a box appears, so a test can change it between two clicks.
  ParamDialogTest() {
    previous_ = SetMessageBoxAnswerer([this](TLocMessageForm& box) {
      boxes.push_back(box.Message()->text());
      return answer;
    });
  }
  // Hiding sends no close event, so a dialog left with changes asks nothing here. The answerer
  // must be restored in this body, because it refers to `boxes` and `answer`, which are destroyed
  // before `dialog`.
  ~ParamDialogTest() override {
    dialog.hide();
    SetMessageBoxAnswerer(previous_);
  }

  // Puts the records into the table directly and keeps the used-byte totals by hand, one type size
  // per variable: a Word and a Byte after the pointer give vrAfterUsed 3. Start must come after
  // this filling, since it is what loads the table into the dialog. A failed wait ends only this
  // helper, not the calling test.
  void Open(int32_t interval, int32_t beforeBytes, const std::vector<VarSpec>& specs) {
    table.ptInterval = interval;
    table.ptVariables.vrBeforeBytes = beforeBytes;
    for (const VarSpec& spec : specs) {
      TVariable* variable = table.ptVariables.items.Add();
      variable->vrName = spec.name;
      variable->vrBefore = spec.before;
      variable->vrType = spec.type;
      variable->vrFlags = spec.flags;
      (spec.before ? table.ptVariables.vrBeforeUsed : table.ptVariables.vrAfterUsed) +=
          VariableTypeSize(spec.type);
    }
    dialog.Start(table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }

  const TParamDialog::TPage& Page(TVarSide side) const { return dialog.Page(side); }
  // Tab 0 holds the variables after the pointer and tab 1 those before it.
  void ShowPage(TVarSide side) { dialog.PageControl()->setCurrentIndex(side == kAfter ? 0 : 1); }

  QStringList Names(TVarSide side) const {
    QStringList names;
    const QTreeWidget* tree = Page(side).tree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) names << tree->topLevelItem(i)->text(0);
    return names;
  }
  // Row of the current variable, or -1 when the page has none.
  int Selected(TVarSide side) const {
    const QTreeWidget* tree = Page(side).tree;
    return tree->currentItem() ? tree->indexOfTopLevelItem(tree->currentItem()) : -1;
  }
  // QComboBox emits `activated` only for a user's choice, not for setCurrentIndex, so the signal
  // is sent by hand. The vt constant doubles as the combo box index, which ties the helper to the
  // order of the entries.
  void ChooseType(TVarSide side, int type) {
    Page(side).type->setCurrentIndex(type);
    emit Page(side).type->activated(type);
  }
  // Selecting the old text first makes the first key replace it. The keys arrive one by one, so
  // the dialog also reacts to each intermediate text.
  void TypeBytes(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  /// Renames a variable through the in-place editor, as a user types a caption and presses
  /// Enter.
  void Rename(TVarSide side, int index, const QString& name) {
    QTreeWidget* tree = Page(side).tree;
    tree->editItem(tree->topLevelItem(index), 0);
    // Item views create their in-place editors as children of the viewport, which is where the
    // line edit is looked up.
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.OkButton()->isEnabled(); }, 2000))
        << "OK stays enabled while a caption is edited";
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's standard item delegate commits on Return through a queued call, so events must be
    // processed before the new caption can reach the dialog.
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.OkButton()->isEnabled(); }, 2000));
  }
  // Polls for up to two seconds, so a test does not depend on the button changing within the same
  // call as the edit.
  bool WaitApplyEnabled(bool enabled) {
    return QTest::qWaitFor([&] { return dialog.ApplyButton()->isEnabled() == enabled; }, 2000);
  }

  // Lists the table's own records, not the dialog's copy, in stored order. The prefix gives the
  // side: ">Len" lies after the pointer, "<Flag" before it.
  std::vector<QString> Stored() const {
    std::vector<QString> names;
    for (const TVariable& v : table.ptVariables.items)
      names.push_back((v.vrBefore ? QStringLiteral("<") : QStringLiteral(">")) +
                      ToQString(v.vrName));
    return names;
  }

  // Declared ahead of `dialog` so that the table outlives the dialog started on it.
  TPointerTable table;
  TParamDialog dialog;
  std::vector<QString> boxes;
  int32_t answer = mrYes;

 private:
  TMessageBoxAnswerer previous_;
};

TEST_F(ParamDialogTest, OpeningShowsTheListsVariablesBySide) {
  // The sides are mixed on purpose: each page must pick out its own variables and keep their
  // relative order. Of the 8 bytes 3 lie before the pointer, which leaves 5 after it; Len and Id
  // use 2 + 1 = 3 of those.
  Open(8, 3,
       {{u"Len", false, vtWord, kVarStringSize},
        {u"Flag", true, vtByte},
        {u"Id", false, vtByte, kVarBigEndian}});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Near-Pointer Variables"));
  EXPECT_EQ(dialog.TotalInterval()->text(), QStringLiteral("Total interval: 8"));
  EXPECT_EQ(dialog.AfterEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(dialog.BeforeEdit()->text(), QStringLiteral("3"));
  EXPECT_TRUE(dialog.AfterEdit()->isEnabled());
  EXPECT_EQ(Names(kAfter), (QStringList{"Len", "Id"}));
  EXPECT_EQ(Names(kBefore), (QStringList{"Flag"}));
  EXPECT_EQ(Page(kAfter).used->text(), QStringLiteral("Bytes used: 3"));
  EXPECT_EQ(Page(kBefore).used->text(), QStringLiteral("Bytes used: 1"));
  EXPECT_EQ(dialog.PageControl()->currentIndex(), 0);

  // The first variable of each page is selected and its settings shown.
  EXPECT_EQ(Selected(kAfter), 0);
  EXPECT_EQ(Page(kAfter).type->currentText(), QStringLiteral("Word"));
  EXPECT_TRUE(Page(kAfter).stringSize->isChecked());
  EXPECT_FALSE(Page(kAfter).bigEndian->isChecked());
  // Moving to another row must load that variable's type and flags in place of the first one's.
  Page(kAfter).tree->setCurrentItem(Page(kAfter).tree->topLevelItem(1));
  EXPECT_EQ(Page(kAfter).type->currentText(), QStringLiteral("Byte"));
  EXPECT_TRUE(Page(kAfter).bigEndian->isChecked());
  EXPECT_FALSE(Page(kAfter).stringSize->isChecked());

  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
  EXPECT_EQ(dialog.CloseButton()->text(), QStringLiteral("Close"));
}

// With an interval of 0 there are no bytes to divide, so Add must explain itself in a message box
// and leave the page empty, with its settings disabled.
TEST_F(ParamDialogTest, WithoutIntervalTheFieldsAreDisabledAndAddDoesNothing) {
  Open(0, 0, {});
  EXPECT_FALSE(dialog.AfterEdit()->isEnabled());
  EXPECT_FALSE(dialog.BeforeEdit()->isEnabled());
  for (const TVarSide side : {kAfter, kBefore}) {
    ShowPage(side);
    Page(side).add->click();
    EXPECT_TRUE(Names(side).isEmpty());
    ASSERT_FALSE(boxes.empty()) << "the dialog says why nothing was added";
    EXPECT_TRUE(boxes.back().contains(QStringLiteral("ptInterval")));
    EXPECT_FALSE(Page(side).type->isEnabled());
    EXPECT_FALSE(Page(side).stringSize->isChecked());
  }
  // A refused Add does not count as a change.
  EXPECT_FALSE(dialog.Finish());
}

TEST_F(ParamDialogTest, AddStopsAtTheIntervalAndATypeThatDoesNotFitIsRefused) {
  Open(4, 0, {});
  // A new variable is a Byte, so four of them fill the 4 bytes and the fifth click must add
  // nothing.
  for (int i = 0; i < 5; ++i) Page(kAfter).add->click();
  EXPECT_EQ(Names(kAfter), (QStringList{"Value1", "Value2", "Value3", "Value4"}));
  EXPECT_EQ(Selected(kAfter), 3);
  EXPECT_EQ(Page(kAfter).used->text(), QStringLiteral("Bytes used: 4"));

  Page(kAfter).remove->click();
  EXPECT_EQ(Selected(kAfter), 2);
  // Three bytes are in use after the removal. Changing the selected Byte frees its own byte, so at
  // most 4 - 2 = 2 bytes are available: LongInt is refused and the box returns to Byte, while Word
  // fits exactly.
  ChooseType(kAfter, vtLongInt);
  EXPECT_EQ(Page(kAfter).type->currentText(), QStringLiteral("Byte"));
  ChooseType(kAfter, vtWord);
  EXPECT_EQ(Page(kAfter).used->text(), QStringLiteral("Bytes used: 4"));
  EXPECT_EQ(Page(kAfter).type->currentText(), QStringLiteral("Word"));
}

TEST_F(ParamDialogTest, TheButtonShortcutsActOnThePageShown) {
  Open(4, 2, {});
  dialog.activateWindow();
  // Shortcuts reach only the active window, so the keys must wait for the activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ShowPage(kBefore);
  // A button's shortcut clicks it after a short animation.
  const auto press = [this](Qt::Key key, const QStringList& expected) {
    // Waiting for the expected list after each key keeps the next shortcut from arriving before
    // the previous click has taken effect.
    QTest::keyClick(&dialog, key, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Names(kBefore) == expected; }, 2000))
        << Names(kBefore).join(u',').toStdString();
  };
  press(Qt::Key_A, {"Value1"});
  press(Qt::Key_A, {"Value1", "Value2"});
  EXPECT_TRUE(Names(kAfter).isEmpty());
  // Value2, added last, is the selected variable, so it is the one moved up, moved down again and
  // finally deleted.
  press(Qt::Key_U, {"Value2", "Value1"});
  press(Qt::Key_H, {"Value1", "Value2"});
  press(Qt::Key_D, {"Value1"});
}

// The two fields always add up to the interval of 8: editing one recomputes the other, and a side
// cannot shrink below the bytes its variables use.
TEST_F(ParamDialogTest, TypedByteCountsMoveTheSplitAndNeverDropBelowTheUsedBytes) {
  Open(8, 0, {});
  TypeBytes(dialog.BeforeEdit(), QStringLiteral("3"));
  EXPECT_EQ(dialog.AfterEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(dialog.BeforeEdit()->text(), QStringLiteral("3"));

  ShowPage(kBefore);
  Page(kBefore).add->click();
  Page(kBefore).add->click();
  // Two Byte variables occupy this side, so the typed 1 is raised to 2 and the other field becomes
  // 8 - 2 = 6.
  TypeBytes(dialog.BeforeEdit(), QStringLiteral("1"));
  EXPECT_EQ(dialog.BeforeEdit()->text(), QStringLiteral("2"));
  EXPECT_EQ(dialog.AfterEdit()->text(), QStringLiteral("6"));

  TypeBytes(dialog.AfterEdit(), QStringLiteral("h"));  // waits for the digits
  EXPECT_EQ(dialog.BeforeEdit()->text(), QStringLiteral("2"));
  // These keys continue the "h" already in the field. Now the text is a number, 3, so the other
  // side gets 8 - 3 = 5, while the field keeps the text as typed.
  QTest::keyClicks(dialog.AfterEdit(), QStringLiteral("3"));
  EXPECT_EQ(dialog.AfterEdit()->text(), QStringLiteral("h3"));
  EXPECT_EQ(dialog.BeforeEdit()->text(), QStringLiteral("5"));
  // Text that is no number counts as 0. That is allowed here because no variable lies after the
  // pointer, and it gives all 8 bytes to the other side.
  TypeBytes(dialog.AfterEdit(), QStringLiteral("x"));
  EXPECT_EQ(dialog.AfterEdit()->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog.BeforeEdit()->text(), QStringLiteral("8"));

  dialog.OkButton()->click();
  EXPECT_EQ(table.ptVariables.vrBeforeBytes, 8);
}

// Names are unique across both pages, so the search for a free number covers both: Value1 and
// Value3 are taken, which makes the first new name Value2 and the next Value4. New variables go to
// the end whatever their number.
TEST_F(ParamDialogTest, AddTakesTheFirstFreeNumberOfEitherPage) {
  Open(8, 4, {{u"Value1", false, vtByte}, {u"Value3", true, vtByte}});
  ShowPage(kBefore);
  Page(kBefore).add->click();
  EXPECT_EQ(Names(kBefore), (QStringList{"Value3", "Value2"}));
  EXPECT_EQ(Selected(kBefore), 1);
  Page(kBefore).add->click();
  EXPECT_EQ(Names(kBefore), (QStringList{"Value3", "Value2", "Value4"}));
}

TEST_F(ParamDialogTest, RenamingToANameOfEitherPageIsRefusedWithAMessage) {
  Open(8, 4, {{u"Value1", false, vtByte}, {u"Value2", true, vtByte}});
  // The clash is with a variable on the other page. The caption must fall back to Value1 once the
  // message has been answered.
  Rename(kAfter, 0, QStringLiteral("Value2"));
  EXPECT_EQ(boxes, (std::vector<QString>{kDuplicate}));
  EXPECT_EQ(Names(kAfter), (QStringList{"Value1"}));

  ShowPage(kBefore);
  Rename(kBefore, 0, QStringLiteral("value1"));  // names differ in case only
  // Still the single message from the first rename, so the comparison of names is case-sensitive.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Names(kBefore), (QStringList{"value1"}));
  EXPECT_TRUE(WaitApplyEnabled(true));

  dialog.ApplyButton()->click();
  EXPECT_EQ(Stored(), (std::vector<QString>{">Value1", "<value1"}));
}

TEST_F(ParamDialogTest, CloseAfterAChangeAsksAndYesKeepsTheOldVariables) {
  Open(4, 0, {{u"Old", false, vtByte}});
  Page(kAfter).add->click();

  answer = mrNo;
  // Answering No must leave the dialog open with its changes still pending, which is why the next
  // close asks again.
  dialog.CloseButton()->click();
  EXPECT_EQ(boxes, (std::vector<QString>{kCloseConfirm}));
  EXPECT_TRUE(dialog.isVisible());

  answer = mrYes;
  dialog.close();  // the window's close box asks as well
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Finish answers true even though the change was discarded, so its result alone does not tell
  // that the table differs from before.
  EXPECT_TRUE(dialog.Finish());
  EXPECT_EQ(Stored(), (std::vector<QString>{">Old"}));
  EXPECT_EQ(table.ptVariables.vrAfterUsed, 1);
}

TEST_F(ParamDialogTest, CloseWithoutChangesNeitherAsksNorChanges) {
  Open(4, 1, {{u"Old", true, vtByte}});
  // Clearing the selection is not an edit, so Close must not ask because of it.
  Page(kBefore).tree->setCurrentItem(nullptr);
  dialog.CloseButton()->click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.Finish());
  EXPECT_EQ(Stored(), (std::vector<QString>{"<Old"}));
}

TEST_F(ParamDialogTest, OkAppliesWithTheVariablesAfterThePointerFirst) {
  Open(8, 0, {{u"A", false, vtByte}});
  // Splits the interval 4 and 4. Without this step the before side would have no room for the
  // variables added next.
  TypeBytes(dialog.BeforeEdit(), QStringLiteral("4"));
  ShowPage(kBefore);
  Page(kBefore).add->click();
  // Type and flag edits act on the selected variable. Add selects the one it creates, so these
  // calls must directly follow it.
  ChooseType(kBefore, vtSmallInt);
  Page(kBefore).bigEndian->click();
  ShowPage(kAfter);
  Page(kAfter).add->click();
  Page(kAfter).stringSize->click();
  // Moves Value2 above A, so the page order differs from the order of creation and the stored
  // order can prove that the page order wins.
  Page(kAfter).up->click();
  ShowPage(kBefore);
  Page(kBefore).add->click();
  EXPECT_TRUE(table.ptVariables.items.Count() == 1) << "nothing reaches the list before OK";

  dialog.OkButton()->click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Finish());
  EXPECT_EQ(Stored(), (std::vector<QString>{">Value2", ">A", "<Value1", "<Value3"}));
  // Record 2 is the first one of the before side, Value1, since Value2 and A from the other page
  // precede it. Its 2 bytes plus one for Value3 give the vrBeforeUsed of 3 checked below.
  const TVariable& word = *table.ptVariables.items.ItemAt(2);
  EXPECT_EQ(word.vrType, vtSmallInt);
  EXPECT_EQ(word.vrFlags, kVarBigEndian);
  EXPECT_EQ(table.ptVariables.items.ItemAt(0)->vrFlags, kVarStringSize);
  EXPECT_EQ(table.ptVariables.vrBeforeBytes, 4);
  EXPECT_EQ(table.ptVariables.vrAfterUsed, 2);
  EXPECT_EQ(table.ptVariables.vrBeforeUsed, 3);
}

TEST_F(ParamDialogTest, ApplyIsEnabledWhileAChangeWaitsAndThenCloseDoesNotAsk) {
  Open(4, 0, {{u"A", false, vtByte}, {u"B", false, vtByte}});
  // Opening selected A, so Down moves A below B and the selection follows it to row 1.
  Page(kAfter).down->click();
  EXPECT_EQ(Selected(kAfter), 1);
  ASSERT_TRUE(WaitApplyEnabled(true));
  dialog.ApplyButton()->click();
  EXPECT_EQ(Stored(), (std::vector<QString>{">B", ">A"}));
  ASSERT_TRUE(WaitApplyEnabled(false));

  dialog.CloseButton()->click();
  EXPECT_TRUE(boxes.empty());
  // Close discarded nothing, but the change written by Apply still counts for the result.
  EXPECT_TRUE(dialog.Finish());
}

TEST_F(ParamDialogTest, RemoveSelectsTheNextVariableThenThePrevious) {
  Open(4, 0, {{u"A", false, vtByte}, {u"B", false, vtWord}, {u"C", false, vtByte}});
  Page(kAfter).tree->setCurrentItem(Page(kAfter).tree->topLevelItem(1));
  // Removing the two-byte B leaves 4 - 2 = 2 bytes in use, and C moves up into the selected row 1.
  // C is then the last row, so removing it selects A at row 0.
  Page(kAfter).remove->click();
  EXPECT_EQ(Names(kAfter), (QStringList{"A", "C"}));
  EXPECT_EQ(Selected(kAfter), 1);
  EXPECT_EQ(Page(kAfter).used->text(), QStringLiteral("Bytes used: 2"));
  Page(kAfter).remove->click();
  EXPECT_EQ(Selected(kAfter), 0);
  Page(kAfter).remove->click();
  EXPECT_EQ(Selected(kAfter), -1);
  EXPECT_FALSE(Page(kAfter).type->isEnabled());
  EXPECT_EQ(Page(kAfter).used->text(), QStringLiteral("Bytes used: 0"));
}

TEST_F(ParamDialogTest, ExecuteRunsModallyAndReportsTheChange) {
  table.ptInterval = 2;
  // Execute blocks until the dialog closes, so the clicks are queued beforehand and run inside its
  // modal loop. Open is not used because it would show the dialog outside that loop.
  QTimer::singleShot(0, &dialog, [this] {
    dialog.Page(kAfter).add->click();
    dialog.OkButton()->click();
  });
  EXPECT_TRUE(dialog.Execute(table));
  EXPECT_EQ(Stored(), (std::vector<QString>{">Value1"}));

  // Each run starts from the list's stored variables.
  QTimer::singleShot(0, &dialog, [this] {
    EXPECT_EQ(Names(kAfter), (QStringList{"Value1"}));
    dialog.CloseButton()->click();
  });
  EXPECT_FALSE(dialog.Execute(table));
}

}  // namespace
}  // namespace trelvan::ui
