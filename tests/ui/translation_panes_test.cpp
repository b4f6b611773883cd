/*
 * Works the translation pane by keystroke and command and checks what follows from it: the stored
 * string, its line in the list, the marks for characters without a code, the pane's colour, undo
 * and the saved file. The fixture opens the demo on its first string with the pane focused, so a
 * test can type at once. Edits flow from the pane into the current string and from there to the
 * list and the project's saved flag. Where a command could mean either the pane or the list, the
 * focus decides, and some tests move it to the list first.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include "exchange/project_file.h"
#include "tables/table_items.h"
#include "ui/models/string_list_model.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

/// The demo project open, its first list shown and the translation pane focused.
class TranslationPanesTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    Memo()->setFocus();
  }

  TTranslateMemo* Memo() { return form_->TranslateMemo(); }
  int CurrentRow() { return form_->StringList()->currentIndex().row(); }
  int Rows() { return form_->StringList()->model()->rowCount(); }
  TString* CurrentString() { return const_cast<TString*>(form_->Selection().CurrentString()); }
};

TEST_F(TranslationPanesTest, TypingWritesTheTranslationAndItsListLine) {
  // Selecting everything makes the first key replace the old text instead of adding to it.
  Memo()->selectAll();
  QTest::keyClicks(Memo(), QStringLiteral("Hi"));
  EXPECT_EQ(CurrentString()->stNew, u"Hi");
  EXPECT_EQ(form_->StringList()->currentIndex().data().toString(), QStringLiteral("000001 Hi"));
  EXPECT_FALSE(Project().tpSaved);
}

TEST_F(TranslationPanesTest, OverwriteReplacesTheNextCharacterAndAppendsAtTheEnd) {
  Memo()->setPlainText(QStringLiteral("abc"));
  QTest::keyClick(Memo(), Qt::Key_Insert);
  EXPECT_FALSE(Memo()->InsertMode());
  QTextCursor cursor = Memo()->textCursor();
  // With the cursor behind "a", X replaces b and Y replaces c; Z finds nothing left to replace and
  // is appended, which gives aXYZ.
  cursor.setPosition(1);
  Memo()->setTextCursor(cursor);
  QTest::keyClicks(Memo(), QStringLiteral("XYZ"));
  EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("aXYZ"));
  QTest::keyClick(Memo(), Qt::Key_Insert);
  EXPECT_TRUE(Memo()->InsertMode());
}

TEST_F(TranslationPanesTest, CharactersWithoutACodeAreMarkedAndCounted) {
  // The demo's table has no code for é or ü.
  Memo()->setPlainText(QStringLiteral("Caf\u00E9 x\u00FC"));
  const QList<QTextEdit::ExtraSelection> marks = Memo()->extraSelections();
  ASSERT_EQ(marks.size(), 2);
  EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("\u00E9"));
  EXPECT_EQ(marks[1].cursor.selectedText(), QStringLiteral("\u00FC"));
  // In "Café xü" the é is character 3 and the ü character 6, counted from 0.
  EXPECT_EQ(marks[1].cursor.selectionStart(), 6);
  auto* count = form_->findChild<QLabel*>(QStringLiteral("ListStatusBarPanel1"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QStringLiteral("Without a code: 2"));
  const QAbstractItemModel* rows = form_->StringList()->model();
  const int row = CurrentRow();
  EXPECT_TRUE(rows->index(row, 0).data(Qt::BackgroundRole).isValid()) << "the list marks it too";
  EXPECT_FALSE(rows->index(row + 1, 0).data(Qt::BackgroundRole).isValid());
  // With codes for all characters, the list mark, the pane's marks and the count must all go away
  // again.
  Memo()->setPlainText(QStringLiteral("Cafe"));
  EXPECT_FALSE(rows->index(row, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(Memo()->extraSelections().isEmpty());
  EXPECT_TRUE(count->text().isEmpty());
}

// Position 2 lies between b and the line end. Overwriting there would join the two lines, so X has
// to be inserted before the break.
TEST_F(TranslationPanesTest, OverwriteNeverReplacesALineEnd) {
  Memo()->setPlainText(QStringLiteral("ab\ncd"));
  QTest::keyClick(Memo(), Qt::Key_Insert);
  QTextCursor cursor = Memo()->textCursor();
  cursor.setPosition(2);
  Memo()->setTextCursor(cursor);
  QTest::keyClicks(Memo(), QStringLiteral("X"));
  EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("abX\ncd"));
  QTest::keyClick(Memo(), Qt::Key_Insert);
}

TEST_F(TranslationPanesTest, ShiftEnterTypesTheSecondLineBreakEntry) {
  // Adds a break entry with the code FD next to the demo's own FE. With two entries present, Enter
  // types the first and Shift+Enter the second.
  TTable& table = *form_->Selection().CurrentPointer()->pnTable2;
  TTableItem* second = table.tbBreaks.Add();
  second->tiCodes = "\xFD";
  second->tiState = isBreak;
  UpdateTableStats(table);
  Project().tpFlags = 0;  // break codes are typed, not shown as line ends
  for (const auto& [modifiers, expected] :
       {std::pair{Qt::NoModifier, QStringLiteral("a/FE\n")},
        std::pair{Qt::ShiftModifier, QStringLiteral("a/FD\n")}}) {
    Memo()->setPlainText(QStringLiteral("a"));
    // setPlainText leaves the cursor at the start, so without this move the break would land
    // before the "a".
    Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(Memo(), Qt::Key_Return, modifiers);
    EXPECT_EQ(Memo()->toPlainText(), expected) << int(modifiers);
  }
}

TEST_F(TranslationPanesTest, EnterTypesTheLineBreakCodesUnlessLineEndsAreShown) {
  // Pairs the project flags and the held key with the text expected after Enter. With flags 0,
  // Enter writes the code and then a line end; Ctrl leaves out the code, and so does flag value 1.
  struct Case {
    int32_t flags;
    Qt::KeyboardModifiers modifiers;
    QString expected;
  };
  const Case cases[] = {
      {0, Qt::NoModifier, QStringLiteral("a/FE\n")},
      {0, Qt::ShiftModifier, QStringLiteral("a/FE\n")},  // one break entry serves Shift too
      {0, Qt::ControlModifier, QStringLiteral("a\n")},
      {1, Qt::NoModifier, QStringLiteral("a\n")},
  };
  for (const Case& c : cases) {
    Project().tpFlags = c.flags;
    Memo()->setPlainText(QStringLiteral("a"));
    Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(Memo(), Qt::Key_Return, c.modifiers);
    EXPECT_EQ(Memo()->toPlainText(), c.expected) << c.flags << " " << int(c.modifiers);
  }
}

// One character more than the original is enough to change the colour, while a text of equal
// length still counts as fitting.
TEST_F(TranslationPanesTest, LongerTranslationTurnsThePaneSalmonAndBackWhite) {
  Memo()->setPlainText(form_->OriginalMemo()->toPlainText() + QStringLiteral("!"));
  // Called directly so the colour is up to date before it is read.
  form_->UpdateStatusPanels();
  EXPECT_EQ(Memo()->palette().color(QPalette::Base), QColor(233, 150, 122));
  Memo()->setPlainText(form_->OriginalMemo()->toPlainText());
  form_->UpdateStatusPanels();
  EXPECT_EQ(Memo()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(TranslationPanesTest, StringSizeVariableFollowsEveryKeystroke) {
  TPointerTable& list = *form_->Selection().ShownPtrTable();
  TVariable* size = list.ptVariables.items.Add();
  // The variable takes one byte, so the pointer's parameter data below is made one byte long to
  // hold it.
  size->vrType = vtByte;
  size->vrFlags = 2;
  // The cast removes const so the test can set the parameter data itself.
  TPointer* pointer = const_cast<TPointer*>(form_->Selection().CurrentPointer());
  pointer->pnParamData = std::string(1, '\0');
  Memo()->selectAll();
  QTest::keyClicks(Memo(), QStringLiteral("ABC"));
  // Three typed characters give the value 3, written into the data without any further command.
  EXPECT_EQ(pointer->pnParamData, std::string(1, '\x03'));
}

// Stepping up from the first row or down from the last leaves the row where it is; it does not go
// round.
TEST_F(TranslationPanesTest, ControlKeysStepThroughTheListAndStopAtItsEnds) {
  QTest::keyClick(Memo(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(CurrentRow(), 0);
  QTest::keyClick(Memo(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(CurrentRow(), 1);
  QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(CurrentRow(), Rows() - 1);
  QTest::keyClick(Memo(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(CurrentRow(), Rows() - 1);
  QTest::keyClick(Memo(), Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(CurrentRow(), 0);
}

TEST_F(TranslationPanesTest, EditCommandsActOnTheFocusedPane) {
  Memo()->setPlainText(QStringLiteral("abc"));
  form_->Execute(TCommand::MenuEditSelectAll);
  form_->Execute(TCommand::MenuEditCut);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  // Cutting in the pane leaves an empty string, unlike cutting whole strings in the list, which
  // leaves the terminator.
  EXPECT_EQ(CurrentString()->stNew, u"");
  form_->Execute(TCommand::MenuEditPaste);
  form_->Execute(TCommand::MenuEditPaste);
  EXPECT_EQ(CurrentString()->stNew, u"abcabc");
  // The two pastes are separate undo steps, so one undo leaves a single "abc".
  form_->Execute(TCommand::MenuEditUndo);
  EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("abc"));
}

TEST_F(TranslationPanesTest, StringsGoToTheClipboardAndComeBackFromIt) {
  auto* model = form_->StringModel();
  model->StringAt(0)->stNew = u"first";
  model->StringAt(1)->stNew = u"second\r\nline";
  form_->StringList()->setFocus();
  auto* selection = form_->StringList()->selectionModel();
  // The first call drops the earlier selection and the second adds to it, leaving exactly rows 0
  // and 1.
  selection->select(form_->StringList()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
  selection->select(form_->StringList()->model()->index(1, 0), QItemSelectionModel::Select);
  form_->Execute(TCommand::MenuEditCut);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("first\r\n{END}\r\n\r\nsecond\r\nline\r\n{END}\r\n\r\n"));
  // A cut string is not left empty: it keeps the terminator code as its text.
  EXPECT_EQ(model->StringAt(0)->stNew, u"/FF");
  EXPECT_EQ(model->StringAt(1)->stNew, u"/FF");

  // One selected row is enough as a target: the two blocks fill that row and the one after it.
  selection->select(form_->StringList()->model()->index(4, 0), QItemSelectionModel::ClearAndSelect);
  form_->Execute(TCommand::MenuEditPaste);
  EXPECT_EQ(model->StringAt(4)->stNew, u"first");
  EXPECT_EQ(model->StringAt(5)->stNew, u"second\r\nline");
  EXPECT_FALSE(Project().tpSaved);
}

TEST_F(TranslationPanesTest, GotoLineSelectsThatString) {
  form_->GotoLine(3);
  EXPECT_EQ(CurrentRow(), 2);
  EXPECT_EQ(form_->StringList()->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(TranslationPanesTest, ClearGivesSelectedStringsTheTerminator) {
  form_->StringList()->setFocus();
  auto* selection = form_->StringList()->selectionModel();
  // Row 0 is already selected when the project opens, so adding row 1 makes two; the next line
  // confirms this before anything is cleared.
  selection->select(form_->StringList()->model()->index(1, 0), QItemSelectionModel::Select);
  ASSERT_EQ(selection->selectedIndexes().size(), 2);
  ASSERT_TRUE(Enabled(TCommand::MenuEditClear));
  form_->Execute(TCommand::MenuEditClear);
  auto* model = form_->StringModel();
  EXPECT_EQ(model->StringAt(0)->stNew, u"/FF");
  EXPECT_EQ(model->StringAt(1)->stNew, u"/FF");
  EXPECT_NE(model->StringAt(2)->stNew, u"/FF");
}

TEST_F(TranslationPanesTest, DoubleClickOnAPointerSelectsItsFirstString) {
  TPointerTable& list = *form_->Selection().ShownPtrTable();
  const TPointer* pointer = list.ptPointers.ItemAt(5);
  const QModelIndex node = form_->TreeModel()->IndexOfData(pointer);
  form_->Tree()->setCurrentIndex(node);
  // Emits the signal itself, so the test does not depend on where the node is drawn.
  emit form_->Tree()->nodeDoubleClicked(node);
  auto* model = form_->StringModel();
  EXPECT_EQ(CurrentRow(), model->FirstRowOf(pointer));
  EXPECT_EQ(form_->Selection().CurrentPointer(), pointer);
}

TEST_F(TranslationPanesTest, TypedTranslationSavedWithCtrlSIsThereWhenReopened) {
  form_->activateWindow();
  Memo()->setFocus();
  Memo()->selectAll();
  QTest::keyClicks(Memo(), QStringLiteral("Saved text"));
  // The key goes to the window instead of calling Execute, so the shortcut is tested together with
  // the command.
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Project().tpSaved);

  // Reads the file into a second project, so the text checked comes from the disk and not from the
  // open window.
  TProject reopened;
  ASSERT_TRUE(ReadProjectFile(reopened, FromUtf8((folder_.path() / "demo.tpx").string()),
                              ConsoleLoadHooks()));
  // First group, first list, first pointer, first string: the string the fixture had open while
  // typing.
  const TString* first =
      reopened.tpGroups.First()->grPtrTables.First()->ptPointers.First()->pnStrings.First();
  EXPECT_EQ(first->stNew, u"Saved text");
}

}  // namespace
}  // namespace trelvan::ui
