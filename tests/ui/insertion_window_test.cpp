/*
 * Runs the main window's insertion commands on a demo project and judges them by the bytes of the
 * destination ROM before and after. The fixture gives each test its own ROM copy and swaps the
 * result dialog for a recorder, so that a run needs no user. Outcomes come back by several ways:
 * the ROM file, the message boxes gathered in boxes_, the message area, the recorded result lines
 * and the progress dialog. A progress dialog that stays open keeps the window disabled, so tests
 * close it before they go on with the window.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <fstream>
#include <iterator>
#include <string>

#include "common/run_program.h"
#include "exchange/project_file.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"
#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main_window/message_area.h"
#include "window_test_fixture.h"

namespace trelvan::ui::test {
namespace {

// A file that cannot be opened reads as an empty string, with no error. The stream-buffer
// iterators take the bytes as they are, where formatted reading would skip those that look like
// blanks.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Keeps files from growing beyond a few bytes while it lives, also for root.
class TFileSizeLimit final {
 public:
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
  // limit fails with an error that the program under test can handle. Both settings hold for the
  // whole process, not just this object's scope.
  explicit TFileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered. The hard limit keeps its value, so the destructor may raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first, while the signal is still ignored, so no write in between can meet
  // the low limit together with the default action.
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }
  // A copy would put the process-wide settings back a second time, at the end of its own life.
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = nullptr;
};

/// The demo project in the window, inserting into its own copy of the destination ROM; the
/// result dialog is recorded instead of shown.
class InsertionWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The recorder captures the fixture, so TearDown has to take it out again. The previous shower
    // is kept for that.
    previousShower_ = SetInsertResultShower([this](TInsertResultDialog& dialog) {
      resultTitle_ = dialog.windowTitle();
      resultLines_ = dialog.Lines();
      ++resultShown_;
    });
    // The project is opened first because the destination is a field of the opened project. The
    // field is set directly, which leaves tpSaved true;
    // AMissingDestinationIsReportedAndNothingIsWritten relies on that.
    form_->OpenFile(Demo());
    fs::copy_file(folder_.path() / "demo_translated.rom", Destination());
    Project().tpDestinationROM = FromUtf8(Destination().string());
  }

  // findChild gives null when the window has no progress dialog, as in a test that never started a
  // run. The shower is restored before the base class tears down, so no recorder with a dead
  // fixture stays installed.
  void TearDown() override {
    if (TMyProgressDialog* progress = Progress()) progress->close();
    SetInsertResultShower(previousShower_);
    WindowTest::TearDown();
  }

  fs::path Destination() const { return folder_.path() / "window.rom"; }
  TMyProgressDialog* Progress() const { return form_->findChild<TMyProgressDialog*>(); }
  // Runs a whole insertion just to have the dialog at hand, so the destination ROM is already
  // written when this returns. A test that compares against an untouched ROM must copy it again
  // afterwards. The result count is cleared so that the preparatory run does not show up in it.
  void SetAutoClose(bool on) {
    // The settings are read-only from outside; the dialog's check box edits them.
    form_->Execute(C::MenuProjectTextInsert);
    Progress()->AutoCloseCheck()->setChecked(on);
    Progress()->close();
    resultShown_ = 0;
  }
  // Counts the direct entries of the folder only. The default-constructed iterator that {} stands
  // for is the end of the listing.
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder_.path()), {}));
  }
  // Gives the project's own group, not a copy, so changes through it reach the next run. The index
  // must exist, as the item is dereferenced unchecked; in the demo 0 is the script and 1 the
  // items.
  TGroup& Group(int index) { return *Project().tpGroups.ItemAt(index); }

  TInsertResultShower previousShower_;
  QString resultTitle_;
  QStringList resultLines_;
  int resultShown_ = 0;
};

// The console run gets its own project file and its own copy of the same starting ROM. Neither run
// sees the other's output, so equal bytes mean that both front ends insert alike.
TEST_F(InsertionWindowTest, InsertAllWritesTheSameRomAsTheConsoleRun) {
  TProject copy;
  ASSERT_TRUE(ReadProjectFile(copy, FromUtf8(Demo().toStdString()), ConsoleLoadHooks()));
  const fs::path consoleRom = folder_.path() / "console.rom";
  fs::copy_file(folder_.path() / "demo_translated.rom", consoleRom);
  copy.tpDestinationROM = FromUtf8(consoleRom.string());
  copy.tpFileName = u"console.tpx";
  ASSERT_TRUE(WriteProjectArchive(copy));
  const auto console = trelvan::test::RunProgram(
      std::string(TRELVAN_BIN_DIR) + "/trelvan7", {"-i", (folder_.path() / "console.tpx").string()},
      "", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  ASSERT_EQ(console.exitCode, 0) << console.output;

  const std::string before = ReadBytes(Destination());
  form_->Execute(C::MenuProjectTextInsert);
  const std::string written = ReadBytes(Destination());
  // Without this check two runs that wrote nothing would also compare equal below.
  EXPECT_NE(written, before) << "the translation went in";
  EXPECT_EQ(written, ReadBytes(consoleRom));
  EXPECT_EQ(resultShown_, 0);
  EXPECT_FALSE(Project().tpSaved);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join('\n').toStdString();
}

TEST_F(InsertionWindowTest, AGroupThatDoesNotFitGivesOneResultLineAndTheOtherGroupGoesIn) {
  // Only the second group overflows: its single range is cut to 3 bytes.
  TGroup& items = Group(1);
  while (items.grBlocks.Count() > 1) items.grBlocks.Remove(items.grBlocks.ItemAt(1));
  items.grBlocks.First()->blCount = 3;
  const std::string before = ReadBytes(Destination());
  form_->Execute(C::MenuProjectTextInsert);

  ASSERT_EQ(resultShown_, 1);
  EXPECT_EQ(resultTitle_, QStringLiteral("Not all text is inserted!"));
  ASSERT_EQ(resultLines_.size(), 1) << resultLines_.join('\n').toStdString();
  // The shortage is given in decimal and in hexadecimal, and both must be the same number. For
  // \"26 ($1A)\" the captures are 26 and 1A, and 1A read in base 16 is 26 again.
  const QRegularExpression line(
      QStringLiteral(R"(^\[Items\]: Not enough space for (\d+) \(\$([0-9A-F]+)\) bytes?\.$)"));
  const auto match = line.match(resultLines_[0]);
  ASSERT_TRUE(match.hasMatch()) << resultLines_[0].toStdString();
  EXPECT_EQ(match.captured(1).toInt(), match.captured(2).toInt(nullptr, 16));
  EXPECT_GT(match.captured(1).toInt(), 0);
  // The script still went in, and the window is usable again.
  EXPECT_NE(ReadBytes(Destination()), before);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(Progress()->isHidden()) << "closed when not everything went in";
}

// Two kinds of loss are set up: a character without a code in the first group, and a range too
// small for the second group's strings.
TEST_F(InsertionWindowTest, TheResultListsEachLostStringAndADoubleClickOpensIt) {
  TGroup& items = Group(1);
  while (items.grBlocks.Count() > 1) items.grBlocks.Remove(items.grBlocks.ItemAt(1));
  items.grBlocks.First()->blCount = 3;
  TPointerTable& dialogue = *Group(0).grPtrTables.First();
  // Index 4 is the fifth pointer, which the message below calls string 5, while the row opened in
  // the string list is again 4.
  dialogue.ptPointers.ItemAt(4)->pnStrings.First()->stNew += u"\u00E9";
  QStringList strings;
  std::vector<TFreeSpaceBar> bars;
  std::vector<std::pair<int, int>> opened;  // group tab and row after each double click
  // Replaces the fixture's recorder, so resultLines_ and resultShown_ stay untouched here. The
  // lambda refers to locals of this test; TearDown puts back the shower from before SetUp, so it
  // is not used after them.
  SetInsertResultShower([&](TInsertResultDialog& dialog) {
    bars = dialog.FreeSpaceMap()->Bars();
    for (int i = 0; i < dialog.StringCount(); ++i) strings << dialog.Strings()->item(i)->text();
    // The last line belongs to the Items group and the first to the script. Going from last to
    // first makes the two double clicks switch the tab to 1 and then back to 0, so neither can
    // pass by leaving the tab where it was.
    for (int i : {dialog.StringCount() - 1, 0}) {
      emit dialog.Strings()->itemDoubleClicked(dialog.Strings()->item(i));
      opened.emplace_back(form_->GroupTabs()->currentIndex(),
                          form_->StringList()->currentIndex().row());
    }
  });
  form_->Execute(C::MenuProjectTextInsert);

  ASSERT_GE(strings.size(), 2);
  EXPECT_EQ(strings.front(), QStringLiteral("\"Dialogue\" string 5: no code in the table for "
                                            "\u00E9 (U+00E9)."));
  EXPECT_TRUE(strings.back().contains(QStringLiteral("found no room")))
      << strings.back().toStdString();
  // One bar per range of each group, with the console's line.
  ASSERT_EQ(bars.size(), static_cast<size_t>(Group(0).grBlocks.Count() + 1));
  // The last bar is the cut range, as the Items group comes last. Its caption must agree with the
  // counts: with 2 bytes used it would end in \": 2 of 3 bytes used, 1 free.\"
  const TFreeSpaceBar& cut = bars.back();
  EXPECT_EQ(cut.count, 3);
  EXPECT_TRUE(cut.caption.startsWith(QStringLiteral("\"Items\" $")));
  EXPECT_TRUE(cut.caption.endsWith(
      QStringLiteral(": %1 of 3 bytes used, %2 free.").arg(cut.used).arg(3 - cut.used)))
      << cut.caption.toStdString();
  EXPECT_GT(bars.front().used, 0) << "the script went in";
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].first, 1) << "the Items group's tab";
  EXPECT_EQ(opened[1], std::make_pair(0, 4));
}

TEST_F(InsertionWindowTest, OneGroupTakesTheTreesGroupAndClearsOnlyItsRanges) {
  const TBlock items = *Group(1).grBlocks.First();
  // The range's last byte: the item names never reach it, so a run over Items zeroes it.
  const auto marker = static_cast<size_t>(items.blStart + items.blCount - 1);
  // The marker is patched into the file's current bytes, so it is the only difference from the
  // demo ROM.
  std::string rom = ReadBytes(Destination());
  // A marker in the Items range must survive an insertion of the Script group.
  rom[marker] = '\x5A';
  folder_.WriteFile("window.rom", rom);
  SelectNode(&Group(0));
  form_->Execute(C::MenuProjectGroupTextInsert);
  const std::string written = ReadBytes(Destination());
  // The marker alone would also survive a run that did nothing; the comparison after it shows that
  // the script was written.
  EXPECT_EQ(written[marker], '\x5A');
  EXPECT_NE(written, rom);
  EXPECT_EQ(Progress()->ProjectGauge()->isVisible(), false);

  // Focused on the Items group: its unused bytes become 0.
  Progress()->close();
  SelectNode(&Group(1));
  // These two preconditions make the tree's selection the one that counts. If the focus were
  // elsewhere, the command would take the current group instead, as the next test shows.
  ASSERT_EQ(QApplication::focusWidget(), form_->Tree());
  ASSERT_EQ(form_->Selection().SelectedGroup(), &Group(1));
  form_->Execute(C::MenuProjectGroupTextInsert);
  EXPECT_EQ(ReadBytes(Destination())[marker], '\0');
}

TEST_F(InsertionWindowTest, WithoutTheTreeFocusedOneGroupIsTheCurrentGroup) {
  const TBlock items = *Group(1).grBlocks.First();
  // The last byte of the range: a start of 100 and a count of 20 give 119.
  const auto marker = static_cast<size_t>(items.blStart + items.blCount - 1);
  std::string rom = ReadBytes(Destination());
  rom[marker] = '\x5A';
  folder_.WriteFile("window.rom", rom);
  // The tree keeps the other group selected: only its focus would make it the one.
  SelectNode(&Group(0));
  // From here the two candidates differ: the tab says Items and the tree still says Script. The
  // marker becomes 0 only if the command follows the tab.
  form_->GroupTabs()->setCurrentIndex(1);
  form_->StringList()->setFocus();
  // Lets Qt deliver the pending focus and selection events before the state is checked.
  QApplication::processEvents();
  ASSERT_EQ(form_->Selection().CurrentGroup(), &Group(1));
  ASSERT_EQ(form_->Selection().SelectedGroup(), &Group(0));
  form_->Execute(C::MenuProjectGroupTextInsert);
  EXPECT_EQ(ReadBytes(Destination())[marker], '\0');
  EXPECT_EQ(Progress()->GroupLabel()->text(), QStringLiteral("Items"));
  EXPECT_EQ(Progress()->PtrTableLabel()->text(), QStringLiteral("Item names"));
}

TEST_F(InsertionWindowTest, AutoCloseDecidesWhetherTheProgressStaysOpen) {
  struct Case {
    bool autoClose;
    bool staysOpen;
  } const cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    // Set anew in each round, as the choice is kept in the settings and would carry over from the
    // round before.
    SetAutoClose(c.autoClose);
    form_->Execute(C::MenuProjectTextInsert);
    TMyProgressDialog* progress = Progress();
    EXPECT_EQ(progress->isVisible(), c.staysOpen) << c.autoClose;
    EXPECT_EQ(form_->isEnabled(), !c.staysOpen) << "disabled until the progress closes";
    EXPECT_EQ(resultShown_, 0);
    EXPECT_TRUE(progress->CloseButton()->isEnabled());
    EXPECT_EQ(form_->Settings().insertProgressAutoClose, c.autoClose);
    if (c.staysOpen) {
      EXPECT_TRUE(progress->isEnabled()) << "the user can reach Close";
      EXPECT_EQ(progress->ProjectProgress(), 2);
      // The full height with both gauges shown. OneGroupShrinksTheProgressByTheProjectGauge
      // subtracts from the same 212.
      EXPECT_EQ(progress->height(), 212);
      // Closing the dialog is what enables the window again, so the check after the click differs
      // from the one before it.
      progress->CloseButton()->click();
      EXPECT_FALSE(progress->isVisible());
      EXPECT_TRUE(form_->isEnabled());
    }
  }
}

TEST_F(InsertionWindowTest, CancelEndsTheRunAndTheRomIsNotWritten) {
  SetAutoClose(false);
  // The destination as it was before any run, so that a run that writes changes it.
  fs::copy_file(folder_.path() / "demo_translated.rom", Destination(),
                fs::copy_options::overwrite_existing);
  const std::string before = ReadBytes(Destination());
  // Cancel is clicked as soon as the run begins, before the engine reaches its first list.
  bool clicked = false;
  // The lambda refers to a local of this test and would also cancel the second run, so the
  // connection is removed before that one starts.
  QObject::connect(Progress(), &TMyProgressDialog::runStarted, Progress(), [&] {
    // Noted before the click, because click() on a disabled button does nothing. The assertion on
    // it keeps the test from passing with a cancel that never happened.
    clicked = Progress()->CancelButton()->isEnabled();
    Progress()->CancelButton()->click();
  });
  form_->Execute(C::MenuProjectTextInsert);
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(ReadBytes(Destination()) == before) << "a cancelled run writes nothing";
  EXPECT_TRUE(form_->MessageArea()->toPlainText().contains(QStringLiteral("cancelled")))
      << form_->MessageArea()->toPlainText().toStdString();
  EXPECT_FALSE(Progress()->CancelButton()->isVisibleTo(Progress())) << "only while a run may stop";
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_EQ(resultShown_, 0);

  // The next run is not cancelled by the last one's request.
  QObject::disconnect(Progress(), &TMyProgressDialog::runStarted, nullptr, nullptr);
  // The dialog stayed open after the cancelled run. The ROM still equals its earlier bytes at this
  // point, so the difference below can only come from the next run.
  Progress()->close();
  form_->Execute(C::MenuProjectTextInsert);
  EXPECT_TRUE(ReadBytes(Destination()) != before) << "the next run writes";
}

// Drives the dialog by hand, with no engine behind it: GroupStarted puts it into the unfinished
// state and SetFinished ends that state. In between, even close() called from code must be
// refused.
TEST_F(InsertionWindowTest, AnUnfinishedRunCannotBeClosed) {
  SetAutoClose(false);
  TMyProgressDialog* progress = Progress();
  progress->show();
  progress->GroupStarted(QStringLiteral("Script"), 4);
  EXPECT_FALSE(progress->CloseButton()->isEnabled());
  progress->close();
  EXPECT_TRUE(progress->isVisible());
  progress->SetFinished(true);
  progress->close();
  EXPECT_FALSE(progress->isVisible());
}

TEST_F(InsertionWindowTest, OneGroupShrinksTheProgressByTheProjectGauge) {
  SetAutoClose(false);
  SelectNode(&Group(0));
  form_->Execute(C::MenuProjectGroupTextInsert);
  TMyProgressDialog* progress = Progress();
  ASSERT_TRUE(progress->isVisible());
  // A hidden widget keeps its geometry, so the project gauge can still be measured. If the bottoms
  // lay at 150 and 180, the gap would be 30 and the expected height 182.
  const int gap =
      progress->ProjectGauge()->geometry().bottom() - progress->GroupGauge()->geometry().bottom();
  EXPECT_GT(gap, 0);
  EXPECT_EQ(progress->height(), 212 - gap);
}

TEST_F(InsertionWindowTest, AFailedWriteKeepsTheOldRomAndSaysSo) {
  const std::string before = ReadBytes(Destination());
  const size_t entriesBefore = EntryCount();
  {
    // The inner block ends the limit before the checks, so that only the run itself meets it. A
    // write reaching past byte 16 fails.
    const TFileSizeLimit limit(16);
    form_->Execute(C::MenuProjectTextInsert);
  }
  EXPECT_EQ(ReadBytes(Destination()), before);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_[0].startsWith(QStringLiteral("Unable to save file '")))
      << boxes_[0].toStdString();
  EXPECT_TRUE(form_->isEnabled());
  // The project counts as changed although the ROM could not be written, unlike with a missing
  // destination, where it stays saved.
  EXPECT_FALSE(Project().tpSaved);
  EXPECT_EQ(EntryCount(), entriesBefore) << "no temporary file is left";
}

TEST_F(InsertionWindowTest, AMissingDestinationIsReportedAndNothingIsWritten) {
  fs::remove(Destination());
  form_->Execute(C::MenuProjectTextInsert);
  EXPECT_FALSE(fs::exists(Destination()));
  EXPECT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(Project().tpSaved);
}

TEST_F(InsertionWindowTest, AReadOnlyDestinationIsNotReplaced) {
  const std::string before = ReadBytes(Destination());
  // Replacing a file by renaming another over it needs write permission on the folder only, so
  // this mode does not by itself prevent a replacement.
  ASSERT_EQ(::chmod(Destination().c_str(), 0444), 0);
  form_->Execute(C::MenuProjectTextInsert);
  EXPECT_EQ(ReadBytes(Destination()), before);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_[0].startsWith(QStringLiteral("Unable to save file '")))
      << boxes_[0].toStdString();
  EXPECT_TRUE(form_->isEnabled());
  struct stat info {};
  ASSERT_EQ(::stat(Destination().c_str(), &info), 0);
  // The mask leaves the permission bits without the file type. An unchanged 0444 shows that no new
  // file with another mode took the old one's place.
  EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST_F(InsertionWindowTest, APluginGivingUnusableDataIsNamedAndNothingIsWritten) {
  // A plug-in that answers a string starting with byte 6E with a negative length.
  const std::u16string programFolder = SetPluginProgramFolder(u"" TRELVAN_PLUGIN_FIXTURE_DIR);
  const TDLL* nonsense = LoadPlugin(*CurrentPlugins(), u"nonsense.tpl");
  // Put back before the assertion, because a failed ASSERT leaves the test at once and later tests
  // would then inherit the fixture folder.
  SetPluginProgramFolder(programFolder);
  ASSERT_NE(nonsense, nullptr);
  Group(1).grPlugin = u"nonsense.tpl";
  Group(1).grPtrTables.First()->ptPointers.First()->pnStrings.First()->stNew = u"/6E";
  const std::string before = ReadBytes(Destination());
  form_->Execute(C::MenuProjectTextInsert);

  EXPECT_EQ(ReadBytes(Destination()), before);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_[0].contains(QStringLiteral("nonsense.tpl"))) << boxes_[0].toStdString();
  EXPECT_EQ(resultShown_, 0);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(Progress()->isHidden());
  // The window goes on: the same command works once the group has its plug-in back.
  Group(1).grPlugin = u"standard.tpl";
  Group(1).grPtrTables.First()->ptPointers.First()->pnStrings.First()->stNew = u"Sword";
  // The boxes add up over the whole test, so the one from the failed run must go before the list
  // can show that the second run raised none.
  boxes_.clear();
  form_->Execute(C::MenuProjectTextInsert);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join('\n').toStdString();
  EXPECT_NE(ReadBytes(Destination()), before);
}

TEST_F(InsertionWindowTest, ARangeOutsideTheImageIsReportedAndTheRestGoesIn) {
  TBlock& outside = *Group(1).grBlocks.Add();
  // The range would end at 0x7FFFFFF0 + 0x100 = 0x800000F0, which is beyond 0x7FFFFFFF, the
  // largest signed 32-bit value. It lies far outside the image and its end does not fit a signed
  // 32-bit sum either.
  outside.blStart = 0x7FFFFFF0;
  outside.blCount = 0x100;
  const std::string before = ReadBytes(Destination());
  form_->Execute(C::MenuProjectTextInsert);

  const std::string written = ReadBytes(Destination());
  EXPECT_NE(written, before);
  EXPECT_EQ(written.size(), before.size()) << "the image did not grow towards the range";
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join('\n').toStdString();
  const QString messages = form_->MessageArea()->toPlainText();
  EXPECT_TRUE(messages.contains(QStringLiteral("outside the ROM image"))) << messages.toStdString();
  // The progress is still open after this successful run, so the window becomes usable only once
  // it is closed.
  Progress()->close();
  EXPECT_TRUE(form_->isEnabled());
}

TEST_F(InsertionWindowTest, TheRangesARunDropsComeBackWithUndoButTheRomStaysWritten) {
  // The pointer is kept to tell the range by its identity: undo has to bring back this very
  // object, not an equal one.
  TBlock* outside = Group(1).grBlocks.Add();
  outside->blStart = 0x7FFFFFF0;
  outside->blCount = 0x100;
  // Makes the state with the added range the saved one. The run then leaves it, and undo returns
  // to it, which is why tpSaved is false first and true after the undo.
  form_->Workspace().MarkSaved(Project());
  form_->Execute(C::MenuProjectTextInsert);
  Progress()->close();
  ASSERT_EQ(Group(1).grBlocks.IndexOf(outside), -1);
  EXPECT_FALSE(form_->TreeModel()->IndexOfData(outside).isValid()) << "the tree is built again";
  EXPECT_FALSE(Project().tpSaved);
  const std::string written = ReadBytes(Destination());

  // Undo covers the project only. The ROM is a file already written, so its bytes must stay as the
  // run left them.
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(Group(1).grBlocks.Last(), outside) << "the same range, in its place";
  EXPECT_TRUE(Project().tpSaved);
  EXPECT_EQ(ReadBytes(Destination()), written);
  EXPECT_TRUE(form_->TreeModel()->IndexOfData(outside).isValid()) << "the tree shows it again";
  form_->Execute(C::MenuEditRedo);
  EXPECT_EQ(Group(1).grBlocks.IndexOf(outside), -1);
}

}  // namespace
}  // namespace trelvan::ui::test
