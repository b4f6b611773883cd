/*
 * Runs the search commands through the main window, from the menu command and its dialog to the
 * selected text, the tabs, the list and the status line. The fixture opens the demo project, and
 * each test plants translations where it wants hits. Because a command runs its dialog before it
 * returns, the dialog is filled in by a timer armed beforehand. Find stores a request that Find
 * Next continues from the current selection, replacing uses the same request with a prompt, and
 * the Filter button fills a separate result list. Message boxes are collected by the base fixture
 * unless a test installs its own handler.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/dialogs/search_dialogs.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::C;

/// The demo project open on its first string, with translations the tests choose.
class SearchWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    ASSERT_EQ(Project().tpGroups.Count(), 2);
    // The tests type into and search the translation pane, so a read-only pane would make their
    // results meaningless.
    ASSERT_FALSE(form_->TranslateMemo()->isReadOnly());
  }

  /// Row `row` of list `list` of group `group`.
  TString& At(int group, int list, int row) {
    TPointerTable* table = Project().tpGroups.ItemAt(group)->grPtrTables.ItemAt(list);
    // Rows count strings across pointers, not pointers. With pointers of one and two strings, row
    // 2 passes the first string (2 to 1) and the second (1 to 0) and returns the third.
    for (TPointer& pointer : table->ptPointers)
      for (TString& string : pointer.pnStrings)
        if (row-- == 0) return string;
    throw std::out_of_range("no such string");
  }

  /// Runs `command`, filling its dialog as `fill` does once it is shown.
  template <typename Dialog>
  void RunDialog(C command, std::function<void(Dialog&)> fill) {
    // Armed before the command, since the callback has to run while Execute is still inside the
    // dialog. It holds its own copy of the fill function, and with the form as context it is
    // dropped if the form goes first.
    QTimer::singleShot(0, form_.get(), [this, fill] {
      auto* dialog = form_->findChild<Dialog*>();
      // A failed assertion leaves the callback, not the test, so the dialog is then neither filled
      // nor closed.
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(dialog->isVisible());
      fill(*dialog);
    });
    form_->Execute(command);
  }

  void Find(const QString& text, bool caseSensitive = false, bool source = false) {
    // Captured by value because the function object is copied into the timer callback.
    RunDialog<TSearchTextDialog>(C::MenuSearchFind, [=](TSearchTextDialog& dialog) {
      dialog.SearchText()->setEditText(text);
      dialog.CaseCheckBox()->setChecked(caseSensitive);
      // Ticking this box makes the search look at the source text instead of the translation.
      dialog.WholeCheckBox()->setChecked(source);
      dialog.OkButton()->click();
    });
  }

  void Replace(const QString& text, const QString& with, bool prompt, bool all) {
    RunDialog<TReplaceTextDialog>(C::MenuSearchFindReplace, [=](TReplaceTextDialog& dialog) {
      dialog.SearchText()->setEditText(text);
      dialog.ReplaceText()->setEditText(with);
      dialog.PromptCheckBox()->setChecked(prompt);
      (all ? dialog.ReplaceAllButton() : dialog.OkButton())->click();
    });
  }

  QString Selected(QPlainTextEdit* pane) { return pane->textCursor().selectedText(); }
  int Row() { return form_->StringList()->currentIndex().row(); }
  QString NotFound() { return QStringLiteral("Search text is not found."); }
  QString Wrapped() {
    return QStringLiteral("Reached the end of the project; searched on from its start");
  }
};

TEST_F(SearchWindowTest, FindFoldsCyrillicAndSwitchesBothTabRows) {
  // The text is in the second group while the window opens on the first, so the hit has to switch
  // the group tab as well as the row.
  At(1, 0, 3).stNew = u"Старый ПРИВЕТ";
  Find(QStringLiteral("привет"));
  EXPECT_EQ(form_->GroupTabs()->currentIndex(), 1);
  EXPECT_EQ(form_->ListTabs()->currentIndex(), 0);
  EXPECT_EQ(Row(), 3);
  EXPECT_EQ(form_->Selection().CurrentString(), &At(1, 0, 3));
  // The selection keeps the spelling of the text, which shows that the lower-case search word
  // matched by folding case.
  EXPECT_EQ(Selected(form_->TranslateMemo()), QStringLiteral("ПРИВЕТ"));
  EXPECT_EQ(form_->focusWidget(), form_->TranslateMemo());
  EXPECT_TRUE(boxes_.isEmpty());

  // Nothing after it: the walk goes on from the start and comes back to the only hit.
  form_->Execute(C::MenuSearchFindNext);
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_EQ(form_->Selection().CurrentString(), &At(1, 0, 3));
  EXPECT_EQ(Selected(form_->TranslateMemo()), QStringLiteral("ПРИВЕТ"));
  EXPECT_EQ(form_->statusBar()->currentMessage(), Wrapped());
}

TEST_F(SearchWindowTest, FindNextWrapsToAnEarlierGroupAndSaysSo) {
  At(0, 0, 1).stNew = u"a lamp";
  At(1, 0, 2).stNew = u"the lamp";
  // The translations were written straight into the records, so the list is brought up to date
  // before the search.
  form_->RefreshList();
  Find(QStringLiteral("lamp"));
  ASSERT_EQ(form_->Selection().CurrentString(), &At(0, 0, 1));
  EXPECT_TRUE(form_->statusBar()->currentMessage().isEmpty()) << "no wrap yet";
  form_->Execute(C::MenuSearchFindNext);
  ASSERT_EQ(form_->Selection().CurrentString(), &At(1, 0, 2));
  EXPECT_TRUE(form_->statusBar()->currentMessage().isEmpty()) << "no wrap yet";

  form_->Execute(C::MenuSearchFindNext);
  EXPECT_EQ(form_->GroupTabs()->currentIndex(), 0);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(form_->Selection().CurrentString(), &At(0, 0, 1));
  // The hit in "a lamp" starts behind the letter and the space, at position 2.
  EXPECT_EQ(form_->TranslateMemo()->textCursor().selectionStart(), 2);
  EXPECT_EQ(form_->statusBar()->currentMessage(), Wrapped());
  EXPECT_TRUE(boxes_.isEmpty());

  // The next hit lies ahead again; the line about the wrap goes.
  form_->Execute(C::MenuSearchFindNext);
  EXPECT_EQ(form_->Selection().CurrentString(), &At(1, 0, 2));
  EXPECT_TRUE(form_->statusBar()->currentMessage().isEmpty());
}

TEST_F(SearchWindowTest, ATextNowhereInTheProjectIsStillReportedAsNotFound) {
  Find(QStringLiteral("zzz-nowhere"));
  EXPECT_EQ(boxes_, QStringList{NotFound()});
  EXPECT_NE(form_->statusBar()->currentMessage(), Wrapped());
}

TEST_F(SearchWindowTest, FindNextContinuesBehindTheSelectionAcrossLineEnds) {
  // The record stores each line end as two characters, so the hits are at 9 and 14 there; the pane
  // counts one per line end and has them at 8 and 12. A search that mixed the two counts would
  // select the wrong text or find the same word twice.
  At(0, 0, 0).stNew = u"one\r\ntwo cat\r\ncat";
  At(0, 0, 2).stNew = u"cat three";
  form_->RefreshList();
  Find(QStringLiteral("cat"));
  EXPECT_EQ(Row(), 0);
  QTextCursor cursor = form_->TranslateMemo()->textCursor();
  EXPECT_EQ(cursor.selectionStart(), 8);  // the pane counts each line end once
  form_->Execute(C::MenuSearchFindNext);
  EXPECT_EQ(form_->TranslateMemo()->textCursor().selectionStart(), 12);
  form_->Execute(C::MenuSearchFindNext);
  // The first string has no third hit, so the search leaves it and starts the next match at the
  // beginning of row 2.
  EXPECT_EQ(Row(), 2);
  EXPECT_EQ(form_->TranslateMemo()->textCursor().selectionStart(), 0);
}

TEST_F(SearchWindowTest, SourceSearchSelectsInTheSourcePane) {
  Find(QStringLiteral("LANTERN"), false, true);
  ASSERT_TRUE(boxes_.isEmpty());
  // Compared in upper case because the search ignores case and the source may spell the word
  // differently.
  EXPECT_EQ(Selected(form_->OriginalMemo()).toUpper(), QStringLiteral("LANTERN"));
  EXPECT_EQ(form_->focusWidget(), form_->OriginalMemo());
}

TEST_F(SearchWindowTest, AnEmptySearchTextKeepsTheDialogOpen) {
  RunDialog<TSearchTextDialog>(C::MenuSearchFind, [this](TSearchTextDialog& dialog) {
    dialog.SearchText()->setEditText({});
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("Type the text to find.")});
    // The refused click left the dialog open, so it must be closed here for Execute to return.
    dialog.reject();
  });
  // Neither the empty text nor the cancelled dialog leaves a request that Find Next could
  // continue.
  EXPECT_FALSE(form_->SearchRequest().CanSearch);
}

TEST_F(SearchWindowTest, BothDialogsShareTheSearchHistory) {
  // Searched twice on purpose: the second run shows whether the history merges equal entries.
  Find(QStringLiteral("Lantern"));
  Find(QStringLiteral("Lantern"));
  RunDialog<TReplaceTextDialog>(C::MenuSearchFindReplace, [](TReplaceTextDialog& dialog) {
    QStringList items;
    for (int i = 0; i < dialog.SearchText()->count(); ++i)
      items.append(dialog.SearchText()->itemText(i));
    EXPECT_EQ(items, (QStringList{"Lantern", "Lantern"}));  // duplicates are kept
    dialog.reject();
  });
}

TEST_F(SearchWindowTest, PromptIsPlacedOnTheStringListAndNoEndsTheCommand) {
  At(0, 0, 1).stNew = u"a cat";
  At(0, 0, 4).stNew = u"cat and cat";
  At(1, 0, 0).stNew = u"CAT";
  QStringList asked;
  // Answers are used up from the front: No to the first question, Yes to All to the second. A
  // further question gets Cancel, which ends the command, and the count of questions below would
  // expose it.
  std::vector<int32_t> answers = {mrNo, mrYesToAll};
  // The handler refers to local variables, so the fixture's handler is kept here and put back
  // before they go out of scope.
  const TMessageBoxAnswerer fixture = SetMessageBoxAnswerer([&](TLocMessageForm& box) {
    asked.append(box.Message()->text());
    const QWidget* view = form_->StringList()->viewport();
    const QPoint bottomLeft = view->mapToGlobal(QPoint(0, view->height()));
    EXPECT_EQ(box.x(), bottomLeft.x());
    // The lower edge of the box lies on the lower edge of the list's viewport and their left edges
    // line up.
    EXPECT_EQ(box.y() + box.height(), bottomLeft.y());
    // Both return statements must have the same type for the lambda's return type to be deduced.
    if (answers.empty()) return static_cast<int32_t>(mrCancel);
    const int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  Replace(QStringLiteral("cat"), QStringLiteral("dog"), true, false);
  // No: the hit stays selected, nothing changes and the command ends.
  EXPECT_EQ(asked, QStringList{QStringLiteral("Replace this occurrence of 'cat'?")});
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(Selected(form_->TranslateMemo()), QStringLiteral("cat"));
  EXPECT_EQ(At(0, 0, 1).stNew, u"a cat");

  // Find Next goes on behind it; Yes to All replaces up to the end, silently.
  form_->Execute(C::MenuSearchFindNext);
  SetMessageBoxAnswerer(fixture);
  // Find Next asked once, and that answer covered three replacements: two in row 4 and one in the
  // second group.
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(At(0, 0, 1).stNew, u"a cat");
  EXPECT_EQ(At(0, 0, 4).stNew, u"dog and dog");
  EXPECT_EQ(At(1, 0, 0).stNew, u"dog");
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_TRUE(form_->SearchRequest().ReplaceAll);
  // Yes to All turns the pending request into a silent one: the prompt bit is cleared and the
  // replace-all flag is set.
  EXPECT_EQ(form_->SearchRequest().Options & soPromt, 0);
  EXPECT_FALSE(Project().tpSaved);
  // The window shows the last replacement, with the pane and the list line up to date.
  EXPECT_EQ(form_->GroupTabs()->currentIndex(), 1);
  EXPECT_EQ(form_->TranslateMemo()->toPlainText(), QStringLiteral("dog"));
  EXPECT_EQ(form_->StringList()->currentIndex().data().toString(), QStringLiteral("000001 dog"));
}

TEST_F(SearchWindowTest, ReplaceAllWithAnEmptyReplacementDeletesEveryOccurrence) {
  At(0, 0, 0).stNew = u"xx ab xx";
  At(0, 0, 7).stNew = u"xx";
  At(1, 0, 2).stNew = u"Xx";
  form_->RefreshList();
  Replace(QStringLiteral("xx"), {}, false, true);
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_EQ(At(0, 0, 0).stNew, u" ab ");
  EXPECT_EQ(At(0, 0, 7).stNew, u"");
  EXPECT_EQ(At(1, 0, 2).stNew, u"");
  // The message ends in the number of occurrences, not of strings: two in the first string and one
  // in each of the others make 4.
  EXPECT_TRUE(form_->statusBar()->currentMessage().endsWith(QStringLiteral(": 4")))
      << form_->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(form_->Selection().CurrentString(), &At(1, 0, 2));
  form_->GroupTabs()->setCurrentIndex(0);
  // The list line is the six-digit number, a space and the text. The text now starts with a space
  // itself, hence two in a row.
  EXPECT_EQ(form_->StringList()->model()->index(0, 0).data().toString(),
            QStringLiteral("000001  ab "));
}

TEST_F(SearchWindowTest, ReplaceAllRepaintsTheRowsItChanged) {
  At(0, 0, 3).stNew = u"zz";
  form_->RefreshList();
  // Watching starts before the command, so repaint signals sent during the replacement are caught.
  QSignalSpy changed(form_->StringList()->model(), &QAbstractItemModel::dataChanged);
  Replace(QStringLiteral("zz"), QStringLiteral("yy"), false, true);
  ASSERT_EQ(At(0, 0, 3).stNew, u"yy");
  form_->GroupTabs()->setCurrentIndex(0);
  bool repainted = false;
  for (const QList<QVariant>& signal : changed) {
    const auto first = signal[0].value<QModelIndex>().row();
    const auto last = signal[1].value<QModelIndex>().row();
    // A signal covers a range of rows, so any range that includes row 3 counts, be it that row
    // alone or the whole list.
    repainted = repainted || (first <= 3 && 3 <= last);
  }
  EXPECT_TRUE(repainted) << "the list would show the old text until scrolled";
}

TEST_F(SearchWindowTest, SourceFilterListsTheNumberAndTheSourceText) {
  // The translation does not contain the words searched for, so a line in the result can only come
  // from the source text.
  At(0, 0, 0).stNew = u"Willkommen in Aschfurt";
  form_->RefreshList();
  RunDialog<TSearchTextDialog>(C::MenuSearchFind, [](TSearchTextDialog& dialog) {
    dialog.SearchText()->setEditText(QStringLiteral("welcome TO"));
    dialog.CaseCheckBox()->setChecked(false);
    dialog.WholeCheckBox()->setChecked(true);
    dialog.FilterButton()->click();
  });
  const QStringList lines = form_->ResultList()->stringList();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.front(), QStringLiteral("000001 Welcome to Ashford,\ntraveller./FF"));
  EXPECT_EQ(Row(), 0);
}

TEST_F(SearchWindowTest, FilterFoldsOnlyLatinLettersAndADoubleClickOpensTheString) {
  At(0, 0, 2).stNew = u"мир и Lantern";
  At(0, 0, 5).stNew = u"МИР";
  At(0, 0, 6).stNew = u"lantern";
  form_->RefreshList();
  QAbstractItemModelTester tester(form_->ResultList());
  const auto filter = [this](const QString& text, bool caseSensitive) {
    RunDialog<TSearchTextDialog>(C::MenuSearchFind, [=](TSearchTextDialog& dialog) {
      dialog.SearchText()->setEditText(text);
      dialog.CaseCheckBox()->setChecked(caseSensitive);
      dialog.WholeCheckBox()->setChecked(false);
      dialog.FilterButton()->click();
    });
    return form_->ResultList()->stringList();
  };
  // Row 2 holds the same word in lower case and is not listed, although case is ignored. Find, in
  // contrast, folds Cyrillic letters too.
  EXPECT_EQ(filter(QStringLiteral("МИР"), false), QStringList{QStringLiteral("000006 МИР")});
  const QStringList lanterns = filter(QStringLiteral("LANTERN"), false);
  // Checked with contains because the demo project may hold further translations with this word.
  EXPECT_TRUE(lanterns.contains(QStringLiteral("000003 мир и Lantern")));
  EXPECT_TRUE(lanterns.contains(QStringLiteral("000007 lantern")));
  EXPECT_EQ(filter(QStringLiteral("LANTERN"), true), QStringList{});
  // The Filter sets no search request.
  EXPECT_FALSE(form_->SearchRequest().CanSearch);

  filter(QStringLiteral("lantern"), true);
  const QModelIndex line = form_->ResultList()->index(form_->ResultList()->rowCount() - 1, 0);
  ASSERT_EQ(line.data().toString(), QStringLiteral("000007 lantern"));
  // Row 6 must not be current yet, or the check after the double click would prove nothing.
  ASSERT_NE(Row(), 6);
  auto* results = form_->findChild<QListView*>(QStringLiteral("result_list"));
  results->setCurrentIndex(line);
  emit results->doubleClicked(line);
  // The line opens its string by number: 000007 gives 7, and less one that is row 6.
  EXPECT_EQ(Row(), line.data().toString().left(6).toInt() - 1);
}

}  // namespace
}  // namespace trelvan::ui
