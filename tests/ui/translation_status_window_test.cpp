/*
 * Checks how the window reports the progress of a translation: the state of each row, the counts
 * in the status bar and the tree, the filter over the list, the keys that jump to untranslated
 * strings, and the mark that keeps a string as it is. States belong to rows of the full string
 * model, while the list may show a filtered selection of them, so the helpers keep the two kinds
 * of row apart. Counts lag behind edits and are therefore waited for. A second fixture shrinks the
 * room for one group and inserts the text, so that some strings end up without a place.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/models/string_filter_model.h"
#include "ui/models/string_list_model.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui::test {
namespace {

using S = TStringState;

/// The demo open on its dialogue, where every third line (rows 3, 6, 9, ...) still waits for
/// its translation.
class TranslationStatusTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    // Nine rows guarantee three untranslated ones, at rows 2, 5 and 8 counted from 0, which the
    // filter and jump tests rely on.
    ASSERT_GE(Rows(), 9);
  }

  // The model as the list shows it, filter included. Its rows match those of StringAt and
  // StateOfRow only while nothing is filtered out.
  QAbstractItemModel* View() { return form_->StringList()->model(); }
  int Rows() { return form_->StringModel()->rowCount(); }
  TString* StringAt(int row) { return form_->StringModel()->StringAt(row); }
  // Asks the unfiltered model, so the row means the same string whatever the filter shows.
  S StateOfRow(int row) {
    return static_cast<S>(
        form_->StringModel()->index(row).data(TStringListModel::StateRole).toInt());
  }
  int Untranslated() { return Rows() / 3; }  // rows 3, 6, 9, ... of the demo
  QString CountText() {
    return form_->findChild<QLabel*>(QStringLiteral("TranslatedCount"))->text();
  }
  QString StatusMessage() {
    return form_->findChild<QStatusBar*>(QStringLiteral("ListStatusBar"))->currentMessage();
  }
  /// Waits until the counts show `text`; they follow edits once typing pauses.
  bool CountBecomes(const QString& text) {
    // The event loop runs while waiting, so delayed updates can happen; after three seconds
    // without a match the result is false.
    return QTest::qWaitFor([&] { return CountText() == text; }, 3000);
  }
  // The default modifiers are those of the jump keys. The key goes to the window, so it takes the
  // way of a real one through shortcuts and the focused widget.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier) {
    QTest::keyClick(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
  }
  /// Clicks a row of the list as it is shown.
  void ClickViewRow(int viewRow) {
    QListView* list = form_->StringList();
    const QModelIndex index = list->model()->index(viewRow, 0);
    // Needed before the click: the rectangle of a row scrolled out of view lies outside the
    // viewport.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  }
};

TEST_F(TranslationStatusTest, EachRowShowsTheStateOfItsTranslation) {
  // Taken before the pane is edited, so two cases can be built from it: an exact copy, which still
  // counts as untranslated, and a longer text.
  const QString original = form_->OriginalMemo()->toPlainText();
  const struct {
    QString translation;
    S expected;
  } cases[] = {
      {QString(), S::Untranslated},
      {original, S::Untranslated},
      {QStringLiteral("Hi"), S::Translated},
      {original + QStringLiteral(" and a good deal more than before"), S::Longer},
      {QStringLiteral("Caf\u00E9"), S::Uncodable},
  };
  for (const auto& c : cases) {
    form_->TranslateMemo()->setPlainText(c.translation);
    EXPECT_EQ(StateOfRow(0), c.expected) << c.translation.toStdString();
    const QModelIndex row = View()->index(0, 0);
    EXPECT_EQ(row.data(Qt::DecorationRole).value<QColor>(), StateColour(c.expected));
    // Compares the first line of the hint alone, as the tooltip may hold more than that.
    EXPECT_TRUE(row.data(Qt::ToolTipRole)
                    .toString()
                    .contains(StateHint(c.expected).section(QStringLiteral("<br>"), 0, 0)));
  }
}

TEST_F(TranslationStatusTest, TheCountsFollowEditsAndUndo) {
  const int translated = Rows() - Untranslated();
  ASSERT_TRUE(CountBecomes(QStringLiteral("%1 of %2 translated").arg(translated).arg(Rows())))
      << CountText().toStdString();
  // The tree shows a rounded-down percentage: with 9 rows, 6 of them translated, 600 / 9 gives 66.
  // The edit role has to return the bare name, so that renaming does not pick up the figure.
  const QModelIndex dialogue = form_->TreeModel()->IndexOfData(&FirstList());
  EXPECT_EQ(dialogue.data().toString(),
            QStringLiteral("Dialogue \u2014 %1 %").arg(translated * 100 / Rows()));
  EXPECT_EQ(dialogue.data(Qt::EditRole).toString(), QStringLiteral("Dialogue"));
  const QModelIndex script = form_->TreeModel()->IndexOfData(Project().tpGroups.First());
  EXPECT_TRUE(script.data().toString().startsWith(QStringLiteral("Script \u2014 ")));

  form_->GotoLine(3);
  form_->TranslateMemo()->setFocus();
  form_->TranslateMemo()->selectAll();
  QTest::keyClicks(form_->TranslateMemo(), QStringLiteral("Yes"));
  EXPECT_TRUE(CountBecomes(QStringLiteral("%1 of %2 translated").arg(translated + 1).arg(Rows())))
      << CountText().toStdString();
  form_->StringList()->setFocus();
  // A single undo from the list has to take back all three keystrokes; a leftover "Ye" would still
  // count as translated.
  form_->Execute(C::MenuEditUndo);
  EXPECT_TRUE(CountBecomes(QStringLiteral("%1 of %2 translated").arg(translated).arg(Rows())))
      << CountText().toStdString();
}

TEST_F(TranslationStatusTest, TheFilteredRowPickedIsTheStringThatGetsEdited) {
  form_->StringFilter()->setCurrentIndex(static_cast<int>(TStringFilter::Untranslated));
  ASSERT_EQ(View()->rowCount(), Untranslated());
  for (int viewRow = 0; viewRow < View()->rowCount(); ++viewRow)
    EXPECT_EQ(View()->index(viewRow, 0).data(TStringListModel::StateRole).toInt(),
              static_cast<int>(S::Untranslated));

  ClickViewRow(1);  // the second untranslated string: row 6 of the list
  EXPECT_EQ(form_->CurrentStringRow(), 5);
  EXPECT_EQ(form_->Selection().CurrentString(), StringAt(5));
  // Row 2 is the first row of the filtered view. It is watched to make sure the typing does not
  // land in a neighbour.
  const std::u16string before = StringAt(2)->stNew;
  form_->TranslateMemo()->setFocus();
  form_->TranslateMemo()->selectAll();
  QTest::keyClicks(form_->TranslateMemo(), QStringLiteral("Done"));
  EXPECT_EQ(StringAt(5)->stNew, u"Done");
  EXPECT_EQ(StringAt(2)->stNew, before);
  // Also once the counts have followed the edit.
  EXPECT_TRUE(CountBecomes(
      QStringLiteral("%1 of %2 translated").arg(Rows() - Untranslated() + 1).arg(Rows())));
  EXPECT_EQ(View()->rowCount(), Untranslated()) << "the row typed in stays until the filter is set";
  EXPECT_EQ(form_->CurrentStringRow(), 5);

  // Removing the filter moves the open string from view row 1 to view row 5, while its place in
  // the full list stays the same.
  form_->StringFilter()->setCurrentIndex(static_cast<int>(TStringFilter::All));
  EXPECT_EQ(View()->rowCount(), Rows());
  EXPECT_EQ(form_->CurrentStringRow(), 5) << "the open string stays open";
}

TEST_F(TranslationStatusTest, TheProblemFilterShowsOnlyProblems) {
  // The strings are changed behind the pane's back, so their states have to be worked out when the
  // filter is set.
  StringAt(0)->stNew = u"Caf\u00E9";
  StringAt(1)->stNew += u" and a good deal more than before";
  form_->StringFilter()->setCurrentIndex(static_cast<int>(TStringFilter::Problems));
  // At least two, since the demo may hold problems of its own.
  ASSERT_GE(View()->rowCount(), 2);
  for (int viewRow = 0; viewRow < View()->rowCount(); ++viewRow)
    EXPECT_TRUE(IsProblem(
        static_cast<S>(View()->index(viewRow, 0).data(TStringListModel::StateRole).toInt())));
  EXPECT_EQ(form_->Selection().CurrentString(), StringAt(0)) << "the first problem opens";
}

TEST_F(TranslationStatusTest, TheKeysJumpBetweenUntranslatedStringsAndGoRound) {
  form_->GotoLine(1);
  form_->StringList()->setFocus();
  // The steps build on each other from row 0: down to 2, down to 5, up to 2, and down to 5 again,
  // this time from the pane, so the keys must work from either focus.
  const struct {
    int key;
    QWidget* focus;
    int expectedRow;
  } steps[] = {
      {Qt::Key_Down, form_->StringList(), 2},
      {Qt::Key_Down, form_->StringList(), 5},
      {Qt::Key_Up, form_->StringList(), 2},
      {Qt::Key_Down, form_->TranslateMemo(), 5},
  };
  for (const auto& step : steps) {
    step.focus->setFocus();
    Key(step.key);
    EXPECT_EQ(form_->CurrentStringRow(), step.expectedRow);
    // The status message is kept for going round, so an ordinary jump must leave it empty.
    EXPECT_TRUE(StatusMessage().isEmpty());
  }
  // With 9 rows this is 3 * 3 - 1 = 8. GotoLine counts from 1, hence the plus one below.
  const int lastUntranslated = Untranslated() * 3 - 1;
  form_->GotoLine(lastUntranslated + 1);
  form_->StringList()->setFocus();
  Key(Qt::Key_Down);
  EXPECT_EQ(form_->CurrentStringRow(), 2);
  EXPECT_FALSE(StatusMessage().isEmpty()) << "going round is told";
  Key(Qt::Key_Up);
  EXPECT_EQ(form_->CurrentStringRow(), lastUntranslated);
}

TEST_F(TranslationStatusTest, WithEveryStringTranslatedTheJumpStaysAndSaysSo) {
  // With no target anywhere, the search must end and leave row 3 open instead of going round for
  // ever.
  for (int row = 0; row < Rows(); ++row) StringAt(row)->stNew = u"Done";
  form_->GotoLine(4);
  form_->StringList()->setFocus();
  Key(Qt::Key_Down);
  EXPECT_EQ(form_->CurrentStringRow(), 3);
  EXPECT_FALSE(StatusMessage().isEmpty());
}

TEST_F(TranslationStatusTest, TheKeepKeyMarksTheSelectionAsOneUndoStep) {
  const int translated = Rows() - Untranslated();
  form_->GotoLine(3);
  form_->StringList()->setFocus();
  ASSERT_EQ(StateOfRow(2), S::Untranslated);
  Key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(StringAt(2)->stKeepAsIs);
  EXPECT_EQ(StateOfRow(2), S::KeptAsIs);
  EXPECT_TRUE(CountBecomes(QStringLiteral("%1 of %2 translated").arg(translated + 1).arg(Rows())));
  // Brings the action's text up to date before it is read.
  form_->UpdateCommands();
  EXPECT_EQ(form_->Actions()->Action(C::MenuEditUndo)->text(),
            QStringLiteral("Undo Keep As Is of string 3"));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(StringAt(2)->stKeepAsIs);
  EXPECT_EQ(StateOfRow(2), S::Untranslated);
  EXPECT_TRUE(CountBecomes(QStringLiteral("%1 of %2 translated").arg(translated).arg(Rows())));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(StringAt(2)->stKeepAsIs);
  EXPECT_FALSE(Project().tpSaved);

  // A selection of marked and unmarked strings gets the mark; marked ones lose it.
  form_->StringList()->selectAll();
  Key(Qt::Key_K, Qt::ControlModifier);
  for (int row = 0; row < Rows(); ++row) EXPECT_TRUE(StringAt(row)->stKeepAsIs) << row;
  Key(Qt::Key_K, Qt::ControlModifier);
  for (int row = 0; row < Rows(); ++row) EXPECT_FALSE(StringAt(row)->stKeepAsIs) << row;
}

TEST_F(TranslationStatusTest, TheCountAndTheFilterFollowALanguageSwitch) {
  const int translated = Rows() - Untranslated();
  ASSERT_TRUE(CountBecomes(QStringLiteral("%1 of %2 translated").arg(translated).arg(Rows())));
  form_->LoadLanguages(fs::path(TRELVAN_BIN_DIR) / "Lang");
  const struct {
    int language;
    QString count;
    QString problems;
  } cases[] = {
      {1, QStringLiteral("Переведено %1 из %2"), QStringLiteral("С проблемами")},
      {0, QStringLiteral("%1 of %2 translated"), QStringLiteral("Problems")},
  };
  // Ends with language 0, so the switch back is tested too. The count is read without waiting: the
  // new wording must be there as soon as the switch returns.
  for (const auto& c : cases) {
    form_->LangActionClick(c.language);
    EXPECT_EQ(CountText(), c.count.arg(translated).arg(Rows()));
    EXPECT_EQ(form_->StringFilter()->itemText(static_cast<int>(TStringFilter::Problems)),
              c.problems);
  }
}

/// The demo's item names squeezed into three bytes, so that most of them find no room.
class WithoutRoomTest : public TranslationStatusTest {
 protected:
  // The base class has to open the demo first, because the lines below change that project.
  void SetUp() override {
    TranslationStatusTest::SetUp();
    // Replaces the result dialog with a function that does nothing, so the insert does not stop to
    // wait for a click. The former one is kept for TearDown.
    previousShower_ = SetInsertResultShower([](TInsertResultDialog&) {});
    // The insert writes to this copy in the test's own folder, leaving demo_translated.rom as it
    // was.
    const fs::path destination = folder_.path() / "window.rom";
    fs::copy_file(folder_.path() / "demo_translated.rom", destination);
    Project().tpDestinationROM = FromUtf8(destination.string());
    // The second group loses all its blocks but the first, and that one shrinks to three bytes.
    TGroup& items = *Project().tpGroups.ItemAt(1);
    while (items.grBlocks.Count() > 1) items.grBlocks.Remove(items.grBlocks.ItemAt(1));
    items.grBlocks.First()->blCount = 3;
  }
  // Closes a progress dialog left from the insert while the window still exists, and puts the
  // former result function back so later tests do not inherit the silent one.
  void TearDown() override {
    if (auto* progress = form_->findChild<TMyProgressDialog*>()) progress->close();
    SetInsertResultShower(previousShower_);
    TranslationStatusTest::TearDown();
  }

  TInsertResultShower previousShower_;
};

TEST_F(WithoutRoomTest, StringsWithoutRoomAreProblemsUntilTheirTextChanges) {
  form_->Execute(C::MenuProjectTextInsert);
  // Shows the second group, the one squeezed in SetUp, so Rows and StateOfRow now speak of its
  // list.
  form_->GroupTabs()->setCurrentIndex(1);
  std::vector<int> withoutRoom;
  for (int row = 0; row < Rows(); ++row)
    if (StateOfRow(row) == S::WithoutRoom) withoutRoom.push_back(row);
  ASSERT_FALSE(withoutRoom.empty());

  form_->StringFilter()->setCurrentIndex(static_cast<int>(TStringFilter::Problems));
  // More rows may appear than were collected, because the filter also lets through the other kinds
  // of problem.
  EXPECT_GE(View()->rowCount(), static_cast<int>(withoutRoom.size()));
  form_->StringFilter()->setCurrentIndex(static_cast<int>(TStringFilter::All));

  const int row = withoutRoom.front();
  form_->GotoLine(row + 1);
  form_->TranslateMemo()->setFocus();
  form_->TranslateMemo()->selectAll();
  QTest::keyClicks(form_->TranslateMemo(), QStringLiteral("X"));
  // The mark belongs to the text that found no room, so typing anything new takes it off without
  // another insert.
  EXPECT_NE(StateOfRow(row), S::WithoutRoom);
  // How many strings find no room depends on the demo, so a second one is checked when there is
  // one.
  if (withoutRoom.size() > 1) {
    EXPECT_EQ(StateOfRow(withoutRoom[1]), S::WithoutRoom) << "another string keeps its mark";
  }
}

}  // namespace
}  // namespace trelvan::ui::test
