/*
 * Gives edits through the window's commands and checks that one Undo restores the project and one
 * Redo applies the edit again. The two table-driven tests compare snapshots taken before the edit,
 * after it and after the undo and redo: State gathers strings and parameters, Records the tree's
 * records. Their cases share one project and end undone, so the next case starts from the same
 * state. The other tests follow an undone edit into the panes, the keyboard shortcuts, the
 * emulator setting and the saved archive. Where tpSaved is expected to be true after an undo, the
 * history must be back at the state on disk.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "project/zip_reader.h"
#include "tables/table_items.h"
#include "ui/dialogs/search_dialogs.h"
#include "ui/models/string_list_model.h"
#include "ui/models/value_rows_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::C;

/// Everything an edit of strings can change, in project order.
struct TStringsState {
  // Originals and translations grow together, one element for each string, while params has one
  // for each pointer; the vectors can differ in length.
  std::vector<std::string> originals;
  std::vector<std::u16string> translations;
  std::vector<std::string> params;
  // Compares the vectors element by element, lengths included, so a lost or reordered string
  // counts as a difference.
  bool operator==(const TStringsState&) const = default;
};

/// The demo project open on its first string.
class UndoWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    // Stands in for the file dialog. The lambda reads chosen_ when it is called, so a test sets
    // the path just before the command that asks for it.
    form_->FileDialogs().SetChooser([this](TFileKind, const QString&) { return chosen_; });
  }

  TStringsState State() {
    TStringsState state;
    for (const TGroup& group : Project().tpGroups)
      for (const TPointerTable& list : group.grPtrTables)
        for (const TPointer& pointer : list.ptPointers) {
          // Taken once per pointer, outside the loop over strings, so a pointer without strings
          // still counts.
          state.params.push_back(pointer.pnParamData);
          for (const TString& string : pointer.pnStrings) {
            state.originals.push_back(string.stOriginal);
            state.translations.push_back(string.stNew);
          }
        }
    return state;
  }

  // Rows count from 0: SelectRows(1, 2) selects rows 1 and 2, which are strings 2 and 3. The list
  // gets the focus because the same command acts on other things when the tabs or the tree have
  // it. Only the selection changes, not the current index.
  void SelectRows(int first, int count) {
    QListView* list = form_->StringList();
    list->setFocus();
    // Needed because the Select flag below adds to what is already selected.
    list->selectionModel()->clearSelection();
    for (int row = first; row < first + count; ++row)
      list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
  }

  QString UndoText() {
    // Brings the action's text up to date first; otherwise it could still describe the step
    // before.
    form_->UpdateCommands();
    return form_->Actions()->Action(C::MenuEditUndo)->text();
  }

  /// The saved archive's comment and members, name and bytes: everything a save writes but the
  /// members' times, which follow the clock.
  std::vector<std::string> SavedArchive() {
    // Saves the project as a side effect, so the state at the time of the call becomes the one on
    // disk.
    form_->Execute(C::MenuFileSave);
    TZipReader zip;
    EXPECT_TRUE(zip.Open(folder_.path() / "demo.tpx"));
    // The comment comes first, then two elements for each member: an archive of 3 members gives 7
    // parts.
    std::vector<std::string> parts{std::string(zip.Comment())};
    for (int32_t i = 0; i < zip.MemberCount(); ++i) {
      parts.emplace_back(zip.MemberRawName(i));
      // A member that cannot be extracted leaves "(damaged)" in its place, which keeps names and
      // contents in pairs. 64 << 20 is 67,108,864.
      parts.push_back(zip.Extract(i, size_t{64} << 20).value_or("(damaged)"));
    }
    return parts;
  }

  QString chosen_;
};

// One row of a table-driven test. The caption is compared as a prefix, since names and counts can
// follow it. Only the loop of the tree test runs prepare; a case given to the strings test must
// not rely on it.
struct TUndoCase {
  const char* name;
  std::function<void()> act;
  const char* caption;                 ///< the start of the Undo item's text after the edit
  std::function<void()> prepare = {};  ///< sets the project up for the edit, before "before"
};

TEST_F(UndoWindowTest, EveryEditOfStringsIsUndoneAndRedoneAsOneStep) {
  // Two blocks, each closed by {END} and a blank line, to match the two rows selected in the paste
  // case.
  const std::u16string blocks = u"one\r\n{END}\r\n\r\ntwo\r\n{END}\r\n\r\n";
  // Binary mode keeps the \r\n pairs as written on any platform. The stream is a temporary, so the
  // file is closed at the end of this statement, before the load case reads it.
  std::ofstream(folder_.path() / "two.txt", std::ios::binary) << "first\r\n{END}\r\n\r\n";
  const std::vector<TUndoCase> cases = {
      {"typing",
       [this] {
         form_->TranslateMemo()->setFocus();
         // Five key presses that have to end up as a single step: the loop below undoes only once
         // and expects the state from before the "H".
         QTest::keyClicks(form_->TranslateMemo(), QStringLiteral("Hello"));
       },
       "Undo Typing in string 1 of "},
      {"clear of selected strings",
       [this] {
         SelectRows(0, 3);
         form_->Execute(C::MenuEditClear);
       },
       "Undo Clear of 3 strings"},
      {"clear of the list tab",
       [this] {
         // With the focus on the tabs, the command that cleared three strings above now clears the
         // whole list.
         form_->ListTabs()->setFocus();
         form_->Execute(C::MenuEditClear);
       },
       "Undo Clear of list "},
      {"paste into selected strings",
       [&] {
         QGuiApplication::clipboard()->setText(QString::fromStdU16String(blocks));
         SelectRows(1, 2);
         form_->Execute(C::MenuEditPaste);
       },
       "Undo Paste of 2 strings"},
      {"cut of a string",
       [this] {
         answer_ = mrYes;
         // Row 4 is the fifth string, hence "string 5" in the caption.
         SelectRows(4, 1);
         form_->Execute(C::MenuEditCut);
       },
       "Undo Cut of string 5"},
      {"restore source text of the group",
       [this] {
         form_->GroupTabs()->setFocus();
         form_->Execute(C::MenuProjectGroupTextReset);
       },
       "Undo Restore Source Text of group "},
      {"restore source text of selected strings",
       [this] {
         // Selected rows narrow the command to two strings, where the focus on the group tabs made
         // it act on the group.
         SelectRows(2, 2);
         form_->Execute(C::MenuProjectGroupTextReset);
       },
       "Undo Restore Source Text of 2 strings"},
      {"load from file into the list",
       [this] {
         chosen_ = QString::fromStdString((folder_.path() / "two.txt").string());
         form_->ListTabs()->setFocus();
         form_->Execute(C::MenuEditLoad);
       },
       "Undo Load From File of list "},
      {"replace all",
       [this] {
         // Queued before the command because Execute does not return while the dialog is open. The
         // zero timer fires in the dialog's own event loop, fills in the fields and presses the
         // button.
         QTimer::singleShot(0, form_.get(), [this] {
           auto* dialog = form_->findChild<TReplaceTextDialog*>();
           ASSERT_NE(dialog, nullptr);
           dialog->SearchText()->setEditText(QStringLiteral("e"));
           dialog->ReplaceText()->setEditText(QStringLiteral("E"));
           // Without prompting, the replacements run through in one go and no question holds up
           // the test.
           dialog->PromptCheckBox()->setChecked(false);
           dialog->ReplaceAllButton()->click();
         });
         form_->Execute(C::MenuSearchFindReplace);
       },
       "Undo Find And Replace"},
  };
  for (const TUndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TStringsState before = State();
    c.act();
    const TStringsState after = State();
    // Without this check, an edit that did nothing would pass the undo comparison below. It is
    // fatal, so the cases after it do not run either.
    ASSERT_NE(after, before) << "the edit changed nothing";
    EXPECT_FALSE(Project().tpSaved);
    EXPECT_TRUE(UndoText().startsWith(QString::fromUtf8(c.caption))) << UndoText().toStdString();

    // Takes the focus away from whatever the edit left it on, such as the translation pane after
    // typing, so that Undo is given from the same place in all cases.
    form_->StringList()->setFocus();
    form_->Execute(C::MenuEditUndo);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(Project().tpSaved) << "undone back to the state on disk";
    form_->Execute(C::MenuEditRedo);
    EXPECT_EQ(State(), after);
    // Shows that a redone step can be undone again, and leaves the project as the next case
    // expects it.
    form_->Execute(C::MenuEditUndo);
    EXPECT_EQ(State(), before);
  }
}

/// The records of the project in order, by what identifies them to the user.
std::vector<std::string> Records(const TProject& project) {
  std::vector<std::string> records;
  for (const TTable& table : project.tpTables) {
    records.push_back("table " + ToUtf8(table.tbName));
    // Only the entries in tbChars are listed, not those in tbEnds or tbBreaks, so a case has to
    // edit tbChars for its change to show. The codes go in as raw bytes; the text is for
    // comparing, not for reading.
    for (const TTableItem& entry : table.tbChars)
      records.push_back("entry " + entry.tiCodes + "=" + ToUtf8(entry.tiString));
  }
  for (const TGroup& group : project.tpGroups) {
    records.push_back("group " + ToUtf8(group.grName));
    for (const TBlock& block : group.grBlocks)
      records.push_back("range " + std::to_string(block.blStart));
    for (const TPointerTable& list : group.grPtrTables) {
      // Insert fields and alignment are part of the line because some cases change nothing else;
      // without them such a case would fail as having changed nothing.
      records.push_back("list " + ToUtf8(list.ptName) + (list.ptDest ? " with insert fields" : "") +
                        " aligned " + std::to_string(list.ptAlignment));
      // A pointer at 16 with insert position 19 and no second table reads "pointer 16 to 19 no
      // table". The position cases and the table link case show up only here.
      for (const TPointer& pointer : list.ptPointers)
        records.push_back("pointer " + std::to_string(pointer.pnPos) + " to " +
                          std::to_string(pointer.pnInsertPos) +
                          (pointer.pnTable2 ? "" : " no table"));
    }
  }
  return records;
}

TEST_F(UndoWindowTest, RemovingAndMovingRecordsOfTheTreeIsUndone) {
  // These references are used by cases that run after the records were removed and brought back.
  // They hold only because undo returns the same objects; an undo that built new ones would leave
  // them dangling.
  TGroup& group = *Project().tpGroups.ItemAt(1);
  TPointerTable& list = FirstList();
  const std::vector<TUndoCase> cases = {
      {"remove a pointer",
       [&] {
         // Looked up when the case runs, not when the table of cases is built, so it is the
         // pointer that is fourth at that moment.
         SelectNode(list.ptPointers.ItemAt(3));
         form_->Execute(C::MenuProjectItemRemove);
       },
       "Undo Remove Item: "},
      {"remove a group",
       [&] {
         answer_ = mrYes;
         SelectNode(&group);
         form_->Execute(C::MenuProjectItemRemove);
       },
       "Undo Remove Item: "},
      {"remove a pointer list",
       [&] {
         answer_ = mrYes;
         SelectNode(&list);
         form_->Execute(C::MenuProjectItemRemove);
       },
       "Undo Remove Item: "},
      {"remove an insert range",
       [&] {
         SelectNode(group.grBlocks.First());
         form_->Execute(C::MenuProjectItemRemove);
       },
       "Undo Remove Item: "},
      {"move a pointer down",
       [&] {
         SelectNode(list.ptPointers.First());
         form_->Execute(C::MenuProjectItemDown);
       },
       "Undo Move Item Down"},
      {"add a group",
       [&] {
         SelectNode(&Project());
         form_->Execute(C::MenuProjectGroupAdd);
       },
       "Undo Add Group"},
      {"add a table",
       [&] {
         SelectNode(&Project());
         form_->Execute(C::MenuProjectTableAdd);
       },
       "Undo Add TBL"},
      {"add an insert range",
       [&] {
         SelectNode(group.grBlocks.First());
         form_->Execute(C::MenuProjectItemAdd);
       },
       "Undo "},
      {"fix pointers positions",
       [&] {
         // The case's prepare first moves the third pointer's insert position by 3, so that the
         // command has something to put right.
         SelectNode(&list);
         form_->Execute(C::MenuProjectPointerFixPointersPositions);
       },
       "Undo ", [&] { list.ptPointers.ItemAt(2)->pnInsertPos += 3; }},
      {"reset table links",
       [&] {
         // Here prepare takes the second table away from the second pointer, which gives the reset
         // a link to restore.
         SelectNode(&list);
         form_->Execute(C::MenuProjectPointersTableLinksReset);
       },
       "Undo ", [&] { list.ptPointers.ItemAt(1)->pnTable2 = nullptr; }},
      {"toggle insert fields",
       [&] {
         SelectNode(&list);
         form_->Execute(C::MenuProjectPointersToggleInsertFields);
       },
       "Undo "},
      {"remove a table entry",
       [&] {
         SelectNode(Project().tpTables.First()->tbChars.ItemAt(5));
         form_->Execute(C::MenuProjectItemRemove);
       },
       "Undo Remove Item: "},
      {"move a table entry up",
       [&] {
         SelectNode(Project().tpTables.First()->tbChars.ItemAt(5));
         form_->Execute(C::MenuProjectItemUp);
       },
       "Undo Move Item Up"},
      {"add a table entry",
       [&] {
         SelectNode(Project().tpTables.First()->tbChars.ItemAt(5));
         form_->Execute(C::MenuProjectItemAdd);
       },
       "Undo "},
      {"rename a table entry",
       [&] {
         const QModelIndex node =
             form_->TreeModel()->IndexOfData(Project().tpTables.First()->tbChars.ItemAt(5));
         // A failed ASSERT in a lambda leaves only that lambda. The loop carries on and stops at
         // its own check that the records changed.
         ASSERT_TRUE(node.isValid());
         // The caption is given as codes, an equals sign and the text.
         ASSERT_TRUE(form_->TreeModel()->setData(node, QStringLiteral("FE=Z")));
         // Lets pending events run before the loop takes its second snapshot.
         QApplication::processEvents();
       },
       "Undo Rename "},
      {"rename a group",
       [&] {
         const QModelIndex node = form_->TreeModel()->IndexOfData(&group);
         ASSERT_TRUE(form_->TreeModel()->setData(node, QStringLiteral("Renamed")));
         QApplication::processEvents();
       },
       "Undo Rename "},
      {"a value of the property grid",
       [&] {
         SelectNode(&list);
         TValueRowsModel* rows = form_->PropertyGrid()->Model();
         int row = 0;
         while (rows->RowAt(row) && rows->RowAt(row)->Key != u"ptAlignment") ++row;
         ASSERT_NE(rows->RowAt(row), nullptr);
         // Column 1 holds the value. The demo list's alignment must not be 4 already, or the case
         // would change nothing.
         ASSERT_TRUE(rows->setData(rows->index(row, 1), QStringLiteral("4")));
       },
       "Undo ptAlignment: 4"},
      {"sort pointers descending",
       [&] {
         SelectNode(&list);
         form_->Execute(C::PointersSortDesc);
       },
       "Undo "},
      {"clear a pointer list in the tree",
       [&] {
         SelectNode(&list);
         form_->Execute(C::MenuEditClear);
       },
       "Undo Clear: "},
      {"clear a group in the tree",
       [&] {
         SelectNode(&group);
         form_->Execute(C::MenuEditClear);
       },
       "Undo Clear: "},
      {"clear the groups folder",
       [&] {
         // The folder node is the project's list of groups itself. This clears the records that
         // group and list refer to, and the cases that follow need them back.
         SelectNode(&Project().tpGroups);
         form_->Execute(C::MenuEditClear);
       },
       "Undo Clear: "},
      {"clear the characters of a table",
       [&] {
         SelectNode(&Project().tpTables.First()->tbChars);
         form_->Execute(C::MenuEditClear);
       },
       "Undo Clear: "},
      {"ANSI fill of a table",
       [&] {
         SelectNode(&Project().tpTables.First()->tbChars);
         form_->Execute(C::MenuProjectTableAnsiFill);
       },
       "Undo ANSI Fill: "},
  };
  for (const TUndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prepare) {
      // Changes the records directly, with no undo step. MarkSaved then makes the prepared state
      // the saved one, so that tpSaved can be true after the undo. Both come before the first
      // snapshot, and the change stays in place for the cases that follow.
      c.prepare();
      form_->Workspace().MarkSaved(Project());
    }
    const std::vector<std::string> before = Records(Project());
    // Removing a pointer, list or group takes its strings along, so these are compared after the
    // undo as well as the records.
    const TStringsState strings = State();
    c.act();
    const std::vector<std::string> after = Records(Project());
    ASSERT_NE(after, before) << "the command changed nothing";
    // A bare "Undo " still requires something after the space, so there has to be a step with a
    // name.
    EXPECT_TRUE(UndoText().startsWith(QString::fromUtf8(c.caption))) << UndoText().toStdString();
    form_->StringList()->setFocus();
    form_->Execute(C::MenuEditUndo);
    EXPECT_EQ(Records(Project()), before);
    EXPECT_EQ(State(), strings);
    EXPECT_TRUE(Project().tpSaved);
    // The tabs must follow the project when groups come back, not just the data.
    EXPECT_EQ(form_->GroupTabs()->count(), Project().tpGroups.Count());
    form_->Execute(C::MenuEditRedo);
    EXPECT_EQ(Records(Project()), after);
    form_->Execute(C::MenuEditUndo);
    EXPECT_EQ(Records(Project()), before);
  }
}

TEST_F(UndoWindowTest, ATableLinkChangedInTheGridDecodesTheShownOriginalAgain) {
  // A second table reads every letter in lower case.
  TTable& demo = *Project().tpTables.First();
  // Added straight to the project, not by a command, so it makes no undo step. That is also why
  // the tree has to be refreshed below.
  TTable& lower = *Project().tpTables.Add();
  lower.tbName = u"lower";
  for (TTableItems* chain : {&demo.tbChars, &demo.tbEnds, &demo.tbBreaks})
    for (const TTableItem& item : *chain) {
      // Copies the whole entry, codes included, and then changes only the text, so the same bytes
      // decode to the same letters in lower case.
      auto copy = std::make_unique<TTableItem>(item);
      // Shifts A to Z only: 'C' is 67, and 67 - 65 + 97 gives 99, which is 'c'. Other characters
      // stay as they are. The copy then goes into the list of the same kind as the one it came
      // from.
      for (char16_t& c : copy->tiString)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      (chain == &demo.tbChars  ? lower.tbChars
       : chain == &demo.tbEnds ? lower.tbEnds
                               : lower.tbBreaks)
          .Add(std::move(copy));
    }
  // Called once the three lists are filled, so that the statistics include all the copies.
  UpdateTableStats(lower);
  form_->RefreshTree(0);

  TPointer& pointer = *FirstList().ptPointers.First();
  SelectNode(&pointer);
  SelectRows(0, 1);
  // SelectRows leaves the current index alone, so the first string is also made current before the
  // panes are read.
  form_->StringList()->setCurrentIndex(form_->StringList()->model()->index(0, 0));
  QApplication::processEvents();
  const QString before = form_->OriginalMemo()->toPlainText();
  // If the text had no capitals, both tables would show the same and the test would prove nothing.
  ASSERT_NE(before, before.toLower()) << "the first string has capitals";

  // Selected again after the work in the string list, so that the grid shows this pointer's rows.
  SelectNode(&pointer);
  TValueRowsModel* rows = form_->PropertyGrid()->Model();
  int row = 0;
  while (rows->RowAt(row) && rows->RowAt(row)->Key != u"pnSrcTable") ++row;
  ASSERT_NE(rows->RowAt(row), nullptr);
  // The grid takes the table by its name. The row's key is pnSrcTable, while the field it sets is
  // pnTable1.
  ASSERT_TRUE(rows->setData(rows->index(row, 1), QStringLiteral("lower")));
  QApplication::processEvents();
  ASSERT_EQ(pointer.pnTable1, &lower);
  // Only decoded letters change case, not the escape: "ABC/FF" becomes "abc/ff" here, and the next
  // line makes it "abc/FF".
  QString lowered = before.toLower();
  lowered.replace(QStringLiteral("/ff"), QStringLiteral("/FF"));  // the end code's escape
  EXPECT_EQ(form_->OriginalMemo()->toPlainText(), lowered);

  form_->StringList()->setFocus();
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(pointer.pnTable1, &demo);
  // Undo has to decode the shown original again too, not just put the link back.
  EXPECT_EQ(form_->OriginalMemo()->toPlainText(), before);
}

TEST_F(UndoWindowTest, ChoosingAnEmulatorIsUndone) {
  const std::u16string before = Project().tpEmulator;
  chosen_ = QStringLiteral("/usr/games/emulator");
  form_->Execute(C::MenuProjectEmulatorSelect);
  ASSERT_EQ(Project().tpEmulator, u"/usr/games/emulator");
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(Project().tpEmulator, before);
  EXPECT_TRUE(Project().tpSaved);
  // Choosing nothing changes nothing and leaves no step.
  chosen_.clear();
  form_->Execute(C::MenuProjectEmulatorSelect);
  EXPECT_TRUE(Project().tpSaved);
}

TEST_F(UndoWindowTest, TheUndoneStringShowsInThePanes) {
  form_->GroupTabs()->setFocus();
  form_->Execute(C::MenuProjectGroupTextReset);
  const QString restored = form_->TranslateMemo()->toPlainText();
  EXPECT_EQ(restored, form_->OriginalMemo()->toPlainText());
  form_->Execute(C::MenuEditUndo);
  // Holds only if the demo's first translation differs from its source text.
  EXPECT_NE(form_->TranslateMemo()->toPlainText(), restored);
  // The pane's text goes through CoreText before it is compared with the stored string.
  EXPECT_EQ(CoreText(form_->TranslateMemo()->toPlainText()),
            form_->Selection().CurrentString()->stNew);
}

TEST_F(UndoWindowTest, CtrlZInThePaneTakesBackTypingInAStringLeftBehind) {
  TTranslateMemo* memo = form_->TranslateMemo();
  memo->setFocus();
  // A copy, because typing changes the string it was read from.
  const std::u16string first = form_->Selection().CurrentString()->stNew;
  QTest::keyClicks(memo, QStringLiteral("abc"));
  // Moves on to the second string, so the undo below concerns a string that is no longer the
  // current one.
  QTest::keyClick(memo, Qt::Key_Down, Qt::ControlModifier);
  ASSERT_EQ(form_->StringList()->currentIndex().row(), 1);
  // Through the window system, where shortcuts are matched.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  form_->UpdateCommands();  // what the idle timer does: Undo is enabled once there is a step
  QTest::keyClick(form_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  // Reached through the project, since CurrentString would no longer be the string that was typed
  // in.
  EXPECT_EQ(
      Project().tpGroups.First()->grActivePtrTable->ptPointers.First()->pnStrings.First()->stNew,
      first);
  // Redo becomes possible only with the undo above, so the actions are updated again before the
  // shortcut is sent.
  form_->UpdateCommands();
  QTest::keyClick(form_->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_NE(
      Project().tpGroups.First()->grActivePtrTable->ptPointers.First()->pnStrings.First()->stNew,
      first);
}

TEST_F(UndoWindowTest, SavingAfterUndoWritesTheProjectAsItWas) {
  // The archive to compare with comes from a save of its own, so both sides are written by the
  // same code and differences from the demo file on disk do not matter.
  const std::vector<std::string> saved = SavedArchive();
  form_->GroupTabs()->setFocus();
  form_->Execute(C::MenuProjectGroupTextReset);
  // A second step on top of the restored text, which is why two undos follow.
  form_->Execute(C::MenuEditClear);
  EXPECT_FALSE(Project().tpSaved);
  form_->Execute(C::MenuEditUndo);
  form_->Execute(C::MenuEditUndo);
  EXPECT_TRUE(Project().tpSaved);
  EXPECT_EQ(form_->ProjectTabs()->tabText(0), QStringLiteral("demo.tpx"));
  // EXPECT_TRUE around the comparison keeps a failure from printing whole archives. The call saves
  // once more, which the redo below has to survive.
  EXPECT_TRUE(SavedArchive() == saved);
  // Saving keeps the history: the steps can be redone.
  form_->Execute(C::MenuEditRedo);
  EXPECT_FALSE(Project().tpSaved);
}

}  // namespace
}  // namespace trelvan::ui
