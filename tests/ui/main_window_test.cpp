/*
 * Drives a real main window through its commands, tree selection, memos and file opening, then
 * checks the project records, the enabled commands, the message lines and the files on disk. The
 * tests share a fixture whose form_ is the window, folder_ the working folder, boxes_ the texts of
 * the message boxes that came up and answer_ the reply they get. A typical test opens the demo
 * project, selects a node, runs a command through Execute and reads the result back. File dialogs
 * are answered by a chooser, which has to be installed before the command that would ask for a
 * path.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "exchange/patch_file.h"
#include "plugins/plugin_host.h"
#include "support/utf.h"
#include "ui/main_window/file_name_questions.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::WindowTest;
using MainWindowTest = WindowTest;
namespace fs = std::filesystem;
using C = TCommand;

TEST_F(MainWindowTest, OpensWithTheProgramTitleAndNothingToSave) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Trelvan 7+"));
  EXPECT_FALSE(Enabled(C::MenuFileSave));
  EXPECT_FALSE(Enabled(C::MenuFileCloseAll));
  EXPECT_FALSE(Enabled(C::MenuFileSaveAll));
  EXPECT_TRUE(Enabled(C::MenuFileOpen));
  // The area stays hidden until there is a message to show, so an empty start must not reveal it.
  EXPECT_FALSE(form_->MessageArea()->isVisible());
}

TEST_F(MainWindowTest, OpenedDemoShowsItsTreeTabsAndStrings) {
  form_->OpenFile(Demo());
  ASSERT_EQ(form_->OpenProjects().Count(), 1);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
  EXPECT_EQ(form_->ProjectTabs()->count(), 1);
  EXPECT_EQ(form_->ProjectTabs()->tabText(0), QStringLiteral("demo.tpx"));
  EXPECT_EQ(form_->GroupTabs()->count(), Project().tpGroups.Count());
  EXPECT_GT(form_->StringList()->model()->rowCount(), 0);
  // No node was selected by the test, so text in the memo shows that opening a project also
  // selects a string.
  EXPECT_FALSE(form_->OriginalMemo()->toPlainText().isEmpty());
  EXPECT_EQ(form_->RecentFiles(), QStringList{Demo()});
  EXPECT_TRUE(Enabled(C::MenuFileSave));
  EXPECT_TRUE(Enabled(C::MenuFileCloseAll));
}

// Enabling depends on two things, the kind of the selected node and the widget that has the focus.
// The test changes the node three times first and then takes the focus away from the tree.
TEST_F(MainWindowTest, EnablingFollowsTheFocusedNode) {
  form_->OpenFile(Demo());
  SelectNode(&Project());
  EXPECT_TRUE(Enabled(C::MenuFileSave));
  EXPECT_FALSE(Enabled(C::MenuProjectItemRemove)) << "a project node is not removed here";
  EXPECT_FALSE(Enabled(C::MenuProjectPointersAdd));

  SelectNode(&FirstList());
  EXPECT_TRUE(Enabled(C::MenuProjectItemRemove));
  EXPECT_TRUE(Enabled(C::MenuProjectPointersAdd));
  EXPECT_TRUE(Enabled(C::MenuProjectGroupTextReload));
  EXPECT_TRUE(Enabled(C::MenuEditSave)) << "a pointer list with pointers can be saved";

  SelectNode(&Project().tpTables);
  EXPECT_FALSE(Enabled(C::MenuEditLoad)) << "never on the Tables folder";
  EXPECT_TRUE(Enabled(C::MenuProjectItemsAddFromFile));

  form_->OriginalMemo()->setFocus();
  // Pending events are run before the checks, so that whatever the focus change has queued is done
  // by then.
  QApplication::processEvents();
  EXPECT_FALSE(Enabled(C::MenuEditClear)) << "the original text is never cleared";
  EXPECT_FALSE(Enabled(C::MenuProjectItemRemove)) << "tree commands need the tree's focus";
}

TEST_F(MainWindowTest, PropertyGridFollowsTheTreeAndItsEditsMarkTheProject) {
  form_->OpenFile(Demo());
  SelectNode(&FirstList());
  EXPECT_TRUE(form_->ValuePalette()->isVisible());
  EXPECT_TRUE(form_->PropertyGrid()->HasRows());
  // Emitting the signal by hand takes the place of typing into a cell. This checks the link from
  // the grid to the project's modified mark, not the editing itself.
  emit form_->PropertyGrid()->projectModified(&Project());
  EXPECT_EQ(form_->ProjectTabs()->tabText(0), QStringLiteral("[*]demo.tpx"));
  SelectNode(&Project().tpTables);
  EXPECT_FALSE(form_->ValuePalette()->isVisible()) << "folders have no properties";
}

TEST_F(MainWindowTest, TablesComeInFromFilesOnTheirNodes) {
  form_->OpenFile(Demo());
  // A UTF-8 table without a signature, in a project whose tables are read in UTF-8.
  std::ofstream(folder_.path() / "font.tbl") << "41=A\n42=B\n/FF=<END>\n";
  // The chooser ignores its arguments and gives the same path each time. It stays installed, so
  // the load and the second add further down read font.tbl as well.
  form_->FileDialogs().SetChooser([this](TFileKind, const QString&) {
    return QString::fromStdString((folder_.path() / "font.tbl").string());
  });
  SelectNode(&Project().tpTables);
  // Counting first keeps the test independent of how many tables the demo brings along.
  const int tables = Project().tpTables.Count();
  form_->Execute(C::MenuProjectItemsAddFromFile);
  // This has to stop the test on failure, because the next line takes the last table to be the new
  // one.
  ASSERT_EQ(Project().tpTables.Count(), tables + 1);
  TTable& added = *Project().tpTables.Last();
  EXPECT_EQ(added.tbName, u"font");
  EXPECT_EQ(added.tbCharCount(), 2);
  EXPECT_EQ(added.tbEndCount(), 1);
  EXPECT_EQ(TProjectTreeModel::DataOf(form_->Tree()->currentIndex()), &added);
  EXPECT_FALSE(Project().tpSaved);

  // Edit commands act on the focused widget, so the tree needs the focus for the load to reach the
  // selected table.
  form_->Tree()->setFocus();
  form_->Execute(C::MenuEditLoad);  // loading replaces the entries
  // Still two characters after reading the same file again; entries that were appended would make
  // it four.
  EXPECT_EQ(added.tbCharCount(), 2);
  SelectNode(&Project().tpTables);
  // Adding the same file a second time finds the name "font" taken, and the new table gets a
  // number after it.
  form_->Execute(C::MenuProjectItemsAddFromFile);
  EXPECT_EQ(Project().tpTables.Last()->tbName, u"font1");
}

TEST_F(MainWindowTest, CreatePatchWritesTheDifferenceOfTheTwoRoms) {
  {
    // Opening for both reading and writing changes the ROM in place, where writing alone would
    // empty it. The inner block closes the stream, so the new byte is on disk before the project
    // is opened and the patch is made.
    std::fstream rom(folder_.path() / "demo_translated.rom",
                     std::ios::in | std::ios::out | std::ios::binary);
    rom.seekp(0x10);
    rom.put('\x5A');
  }
  form_->OpenFile(Demo());
  const fs::path patch = folder_.path() / "demo.ips";
  form_->FileDialogs().SetChooser(
      [&patch](TFileKind, const QString&) { return QString::fromStdString(patch.string()); });
  ASSERT_TRUE(Enabled(C::MenuFileCreatePatch));
  form_->Execute(C::MenuFileCreatePatch);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
  std::ifstream in(patch, std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration. The expected patch
  // has 5 bytes of header, 3 of offset, 2 of length, 1 of data and 3 of end mark, 14 together.
  // That length is passed on because the text contains zero bytes, and "EOF" is a literal of its
  // own so that its E is not taken as another hex digit after \x5A.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One record of one byte at $000010 between the header and the end mark.
  EXPECT_EQ(bytes, std::string("PATCH\x00\x00\x10\x00\x01\x5A"
                               "EOF",
                               14));

  // A patch needs both ROMs, and enabling is worked out from the project's present values, so
  // clearing one name is enough to turn the command off.
  Project().tpDestinationROM.clear();
  EXPECT_FALSE(Enabled(C::MenuFileCreatePatch));
}

// A destination shorter than the source: the IPS patch keeps its truncation record, which
// some patchers refuse, and the message area says so; a BPS patch needs no warning.
TEST_F(MainWindowTest, CreatePatchWarnsWhenAnIpsPatchShortensTheRom) {
  const fs::path destination = folder_.path() / "demo_translated.rom";
  // Cutting 16 bytes off the end makes the destination the shorter ROM, which is what calls for a
  // truncation record.
  fs::resize_file(destination, fs::file_size(destination) - 16);
  form_->OpenFile(Demo());
  // Project and ROMs are the same in both rounds and just the file name changes, so the extension
  // decides the patch format.
  for (const auto& [name, warned] : {std::pair{"short.ips", true}, std::pair{"short.bps", false}}) {
    SCOPED_TRACE(name);
    const fs::path patch = folder_.path() / name;
    // The lambda refers to this round's path, which is gone when the round ends, so each round
    // installs its own chooser.
    form_->FileDialogs().SetChooser(
        [&patch](TFileKind, const QString&) { return QString::fromStdString(patch.string()); });
    form_->Execute(C::MenuFileCreatePatch);
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
    EXPECT_TRUE(fs::exists(patch));
    const QStringList lines = form_->MessageArea()->Lines();
    ASSERT_FALSE(lines.isEmpty());
    // The first round's warning may still stand in the area during the second, so the newest line
    // alone is judged.
    EXPECT_EQ(lines.last().contains(ToQString(IpsTruncationText())), warned)
        << lines.join(u'\n').toStdString();
  }
}

TEST_F(MainWindowTest, FewestBytesChoiceIsASettingKeptOnClose) {
  QAction* fewest = form_->Actions()->Action(C::MenuOptionsFewestBytes);
  EXPECT_FALSE(fewest->isChecked());
  // Triggering the action itself, rather than calling Execute, takes the same way as a click in
  // the menu.
  fewest->trigger();
  EXPECT_TRUE(form_->Settings().fewestBytes);
  form_->close();
  // The value is read back from the settings file, which shows that closing wrote it and not just
  // that the window remembered it.
  EXPECT_TRUE(ReadWindowSettings(folder_.path() / "trelvan7.cfg").fewestBytes);
}

TEST_F(MainWindowTest, TreeRebuildKeepsTheSelectedRecord) {
  form_->OpenFile(Demo());
  // Index 7 needs a list of at least eight pointers, and a record well past the first cannot be
  // selected again by mere default.
  const TPointer* pointer = FirstList().ptPointers.ItemAt(7);
  SelectNode(pointer);
  form_->RefreshTree(0);
  // The selection is compared by the address of its record, since a tree index taken before the
  // rebuild says nothing about the rebuilt tree.
  EXPECT_EQ(TProjectTreeModel::DataOf(form_->Tree()->currentIndex()), pointer);
  EXPECT_EQ(form_->Selection().SelectedPtrTable(), &FirstList());
}

TEST_F(MainWindowTest, EditedProjectCarriesTheModifiedMarkUntilSaved) {
  form_->OpenFile(Demo());
  form_->TranslateMemo()->setPlainText(QStringLiteral("Changed"));
  EXPECT_EQ(form_->ProjectTabs()->tabText(0), QStringLiteral("[*]demo.tpx"));
  // Changing the memo stores the text at once, without a separate commit. It lands in the string
  // that opening selected: the first one of the first pointer in the first group's active list.
  EXPECT_EQ(
      Project().tpGroups.First()->grActivePtrTable->ptPointers.First()->pnStrings.First()->stNew,
      u"Changed");
  EXPECT_TRUE(Enabled(C::MenuFileSaveAll));

  form_->Execute(C::MenuFileSave);
  EXPECT_EQ(form_->ProjectTabs()->tabText(0), QStringLiteral("demo.tpx"));
  EXPECT_FALSE(Enabled(C::MenuFileSaveAll));
  EXPECT_TRUE(form_->AllSaved());
}

TEST_F(MainWindowTest, ReopeningAnOpenProjectAsksAndNoKeepsIt) {
  form_->OpenFile(Demo());
  TProject* first = &Project();
  // The unsaved edit serves as a marker, because a project read again from disk would come back as
  // saved.
  form_->TranslateMemo()->setPlainText(QStringLiteral("Kept"));
  answer_ = mrNo;
  form_->OpenFile(Demo());
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains(QStringLiteral("already loaded")));
  EXPECT_EQ(form_->OpenProjects().Count(), 1);
  // The same address together with the unsaved state shows that the project was neither replaced
  // nor reloaded.
  EXPECT_EQ(&Project(), first);
  EXPECT_FALSE(Project().tpSaved);
}

TEST_F(MainWindowTest, FailedFileOfABatchIsListedAndTheNextOpens) {
  std::ofstream(folder_.path() / "broken.tpx") << "not an archive";
  const QString broken = QString::fromStdString((folder_.path() / "broken.tpx").string());
  // The broken file goes first, so the demo opens only if the failure does not end the batch.
  form_->OpenFiles({broken, Demo()});
  EXPECT_TRUE(boxes_.isEmpty()) << "a batch reports in the message area";
  ASSERT_TRUE(form_->MessageArea()->isVisible());
  // Comparing the whole list also proves that the file that did open adds no line of its own.
  EXPECT_EQ(form_->MessageArea()->Lines(),
            QStringList{QStringLiteral("[Error] Unable to load file '%1'.").arg(broken)});
  ASSERT_EQ(form_->OpenProjects().Count(), 1);
  EXPECT_EQ(form_->ProjectTabs()->currentIndex(), 0);
}

TEST_F(MainWindowTest, CloseAllStopsAtCancelAndClosesNothing) {
  form_->OpenFile(Demo());
  form_->Execute(C::MenuFileNew);
  ASSERT_EQ(form_->OpenProjects().Count(), 2);
  // Both projects are marked as unsaved, so that closing them has something to ask about.
  for (TProject& project : form_->OpenProjects()) form_->SetSaved(&project, false);
  answer_ = mrCancel;
  // Cancel makes CloseAll return false with both projects still open. Answering No below gives up
  // the changes and closes both.
  EXPECT_FALSE(form_->CloseAll());
  EXPECT_EQ(form_->OpenProjects().Count(), 2);
  answer_ = mrNo;
  EXPECT_TRUE(form_->CloseAll());
  EXPECT_EQ(form_->OpenProjects().Count(), 0);
  EXPECT_EQ(form_->ProjectTabs()->count(), 0);
}

TEST_F(MainWindowTest, ClosingWithYesButACancelledSaveDialogKeepsTheProject) {
  // An empty path is how a chooser reports a cancelled dialog.
  form_->FileDialogs().SetChooser([](TFileKind, const QString&) { return QString(); });
  form_->Execute(C::MenuFileNew);
  ASSERT_EQ(form_->OpenProjects().Count(), 1);
  form_->SetSaved(&Project(), false);
  answer_ = mrYes;
  // A new project has no file yet, so Yes leads on to the save dialog. That one is cancelled,
  // nothing gets saved, and the close has to be given up as well.
  form_->Execute(C::MenuFileClose);
  ASSERT_EQ(form_->OpenProjects().Count(), 1) << "the work would be lost";
  EXPECT_FALSE(Project().tpSaved);
  // CloseAll meets the same cancelled dialog and must report failure too.
  EXPECT_FALSE(form_->CloseAll());
  EXPECT_EQ(form_->OpenProjects().Count(), 1);
}

TEST_F(MainWindowTest, ACancelledSaveAsKeepsTheProjectsFile) {
  form_->OpenFile(Demo());
  form_->FileDialogs().SetChooser([](TFileKind, const QString&) { return QString(); });
  form_->Execute(C::MenuFileSaveAs);
  EXPECT_TRUE(Project().tpHasFile);
  EXPECT_EQ(Project().tpFileName, u"demo.tpx");
  form_->SetSaved(&Project(), false);
  // The chooser still cancels. If Save asked for a name here, the project would stay unsaved, so
  // the check below shows that it used the file it had.
  form_->Execute(C::MenuFileSave);
  EXPECT_TRUE(Project().tpSaved) << "Save still writes the project's own file";
}

TEST_F(MainWindowTest, ReplacementQuestionsAnswerAsTheBoxWasAnswered) {
  TWindowFileNameQuestions questions(form_->FileDialogs());
  const struct {
    bool required;
    int32_t answer;
    bool replace;
  } cases[] = {
      {false, mrYes, true}, {false, mrNo, false}, {true, mrOk, true}, {true, mrCancel, false}};
  for (const auto& c : cases) {
    answer_ = c.answer;
    EXPECT_EQ(questions.AskForReplacement(u"Replace?", c.required), c.replace)
        << c.required << " " << c.answer;
  }
}

TEST_F(MainWindowTest, MessageLinesHaveTheirExactForms) {
  struct Case {
    int kind;
    QString source;
    int line;
    QString expected;
  };
  // The kind picks the prefix, and kind 0 has none. Lines are counted from zero and shown from
  // one, so 4 reads as "Line number 5", while -1 leaves the number out. An empty source drops the
  // name together with its colon.
  const Case cases[] = {
      {3, QStringLiteral("game.tbl"), 4, QStringLiteral("[Error] game.tbl (Line number 5): Bad")},
      {0, QStringLiteral("game.tbl"), -1, QStringLiteral("game.tbl: Bad")},
      {2, QString(), 0, QStringLiteral("[Warning] (Line number 1): Bad")},
      {1, QString(), -1, QStringLiteral("[Information] Bad")},
  };
  for (const Case& c : cases) {
    // The area is emptied in each round, so the list can be compared with the one expected line.
    form_->MessageArea()->ClearAndHide();
    form_->ReportMessage(c.kind, c.source, c.line, true, QStringLiteral("Bad"));
    EXPECT_TRUE(form_->MessageArea()->isVisible());
    EXPECT_EQ(form_->MessageArea()->Lines(), QStringList{c.expected});
  }
  form_->Execute(C::MenuOtherClearMessageList);
  EXPECT_FALSE(form_->MessageArea()->isVisible());
  // With false as the fourth argument the text goes to a message box, and without the "[Error]"
  // prefix.
  form_->ReportMessage(3, {}, -1, false, QStringLiteral("In a box"));
  EXPECT_EQ(boxes_, QStringList{QStringLiteral("In a box")});
}

TEST_F(MainWindowTest, RecentFilesKeepTheNewestFirstWithoutRepeats) {
  QStringList files;
  for (const char* name : {"a.tpx", "b.tpx", "c.tpx", "d.tpx", "e.tpx"}) {
    std::ofstream(folder_.path() / name) << "x";
    files << QString::fromStdString((folder_.path() / name).string());
    form_->AddRecent(files.back());
  }
  // Adding c again in other letter case must match the old entry and move it to the front in its
  // new spelling. After the five adds the list is e, d, c, b, because four entries are kept and a
  // has dropped out; now it becomes c, e, d, b.
  form_->AddRecent(files[2].toUpper().replace(QStringLiteral("C.TPX"), QStringLiteral("c.TPX")));
  // A legacy .tpj project does not enter the list, so it pushes nothing out.
  form_->AddRecent(QString::fromStdString((folder_.path() / "old.tpj").string()));
  const QStringList recent = form_->RecentFiles();
  ASSERT_EQ(recent.size(), 4);
  EXPECT_TRUE(recent[0].endsWith(QStringLiteral("c.TPX")));
  EXPECT_EQ(recent.mid(1), (QStringList{files[4], files[3], files[1]}));
}

TEST_F(MainWindowTest, SettingsWithNonsenseGiveTheDefaultsAndAreWrittenOnClose) {
  const fs::path settings = folder_.path() / "nonsense.cfg";
  std::ofstream(settings) << "[Main]\nFontSize=-40000\nFontName=\nRecentFile1=\x01\x02\n"
                             "FontStyle=banana\n\xff\xfe garbage";
  {
    // This window is a second one with its own settings file, separate from form_. The values are
    // read while it is built, and a negative size, an empty font name and unreadable bytes must
    // all end in defaults.
    TMainForm form(settings);
    EXPECT_EQ(form.OriginalMemo()->font().pointSize(), 10);
    EXPECT_EQ(form.OriginalMemo()->font().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(form.RecentFiles().isEmpty());
    form.close();
  }
  const TWindowSettings written = ReadWindowSettings(settings);
  EXPECT_EQ(written.fontSize, 10);
  EXPECT_EQ(written.fontName, u"Courier New");
}

TEST_F(MainWindowTest, LegacyProjectOpensThroughTheImporterAndIsNotARecentFile) {
  const fs::path legacy = fs::path(TRELVAN_TEST_DATA_DIR) / "legacy";
  // The test works on a copy, because it puts a ROM beside the project and the shared test data
  // has to stay unchanged.
  fs::copy(legacy, folder_.path() / "legacy", fs::copy_options::recursive);
  // The importer needs the game's ROM; blank bytes are enough to open it.
  std::ofstream(folder_.path() / "legacy" / "game.bin", std::ios::binary)
      << std::string(0x200, '\0');
  form_->OpenFile(QString::fromStdString((folder_.path() / "legacy" / "basic.tpj").string()));
  // The destination ROM is missing: the window asks for another one, and No goes on without.
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains(QStringLiteral("out.bin' not found")));
  ASSERT_EQ(form_->OpenProjects().Count(), 1);
  EXPECT_GT(Project().tpGroups.Count(), 0);
  EXPECT_TRUE(form_->RecentFiles().isEmpty());
  EXPECT_EQ(form_->GroupTabs()->count(), Project().tpGroups.Count());
}

TEST_F(MainWindowTest, EmulatorGetsTheRomPathAsItsOnlyArgumentWithoutAShell) {
  form_->OpenFile(Demo());
  const fs::path emulator = folder_.path() / "emu.sh";
  const fs::path record = folder_.path() / "args.txt";
  // The window program ignores SIGXFSZ for its own writes; the emulator must not inherit that.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // The script records the number of arguments, the first argument and its own mask of ignored
  // signals, which it takes from Linux's /proc. It writes to a .part file and renames that at the
  // end, so the waiting loop below cannot find a half-written record.
  std::ofstream(emulator) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string()
                          << ".part' && sed -n 's/^SigIgn:\\t//p' /proc/$$/status >> '"
                          << record.string() << ".part' && mv '" << record.string() << ".part' '"
                          << record.string() << "'\n";
  fs::permissions(emulator, fs::perms::owner_all);
  // If a shell read this name, the semicolon or the $( ) would start a touch command and leave a
  // file behind. Passed on directly, it is just an odd file name.
  const std::string rom = (folder_.path() / "x; touch pwned $(touch pwned2).rom").string();
  Project().tpEmulator = FromUtf8(emulator.string());
  Project().tpSourceROM = FromUtf8(rom);
  form_->Execute(C::MenuProjectRunRom1);
  // The emulator runs as a process of its own, so the test waits up to 100 times 20 ms, about two
  // seconds, and keeps the event loop running meanwhile.
  for (int i = 0; i < 100 && !fs::exists(record); ++i) QTest::qWait(20);
  std::ifstream in(record);
  std::string count, argument, ignored;
  std::getline(in, count);
  std::getline(in, argument);
  std::getline(in, ignored);
  // The old handler is put back before the checks, since a failing ASSERT leaves the test at once.
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, rom);
  // An empty text would make stoull below throw, so the test stops here with a clear failure
  // instead.
  ASSERT_FALSE(ignored.empty());
  // The mask is hexadecimal, with signal n at bit n - 1. Where SIGXFSZ is 25 this tests bit 24, or
  // 0x1000000, which must be clear.
  EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (SIGXFSZ - 1)), 0u) << ignored;
  EXPECT_FALSE(fs::exists(folder_.path() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned2"));
}

TEST_F(MainWindowTest, OnlyTheFirstDroppedFileOpens) {
  const QString other = QString::fromStdString((folder_.path() / "demo.rom").string());
  // The project comes first in the list; the two files after it are passed over without making the
  // drop fail.
  EXPECT_TRUE(form_->OpenDroppedFiles(
      {QUrl::fromLocalFile(Demo()), QUrl::fromLocalFile(other), QUrl::fromLocalFile(other)}));
  ASSERT_EQ(form_->OpenProjects().Count(), 1);
  EXPECT_EQ(Project().tpFileName, u"demo.tpx");
}

TEST_F(MainWindowTest, WindowIsNeverNarrowerThan256Pixels) {
  form_->resize(100, 400);
  QApplication::processEvents();
  // The asked width of 100 is raised to exactly the minimum, not merely to something larger.
  EXPECT_EQ(form_->width(), 256);
}

}  // namespace
}  // namespace trelvan::ui
