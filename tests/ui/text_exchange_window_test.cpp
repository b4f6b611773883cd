/*
 * Drives the main window's copy, cut, paste, save, load, import and export commands on the demo
 * project and compares what reaches the clipboard, the disk and the project. The fixture replaces
 * the file dialog with a function that answers from a field, so a test sets the path first and
 * then runs the command. What a command works on follows from the focused widget or the selected
 * tree node, which is why tests set one of them just before most commands. Message boxes are
 * counted in boxes_, and questions are answered from answer_.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <fstream>
#include <string>
#include <vector>

#include "common/run_program.h"
#include "exchange/bilingual_csv.h"
#include "ui/main_window/message_area.h"
#include "ui/models/string_list_model.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::C;
namespace fs = std::filesystem;

/// The demo project open; file dialogs answer with `chosen_` and note the name they proposed.
class TextExchangeWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->OpenFile(Demo());
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    // Reads chosen_ when a dialog would open, not when it is installed, so a test can change the
    // path between two commands.
    form_->FileDialogs().SetChooser([this](TFileKind kind, const QString& start) {
      kinds_.push_back(kind);
      proposed_.push_back(start);
      return chosen_;
    });
  }

  TStringListModel* Strings() { return form_->StringModel(); }
  QString Clipboard() { return QGuiApplication::clipboard()->text(); }
  QString InFolder(const char* name) {
    return QString::fromStdString((folder_.path() / name).string());
  }
  // Copies the texts in pointer order, then string order, which is also the order of the list's
  // rows. Being copies, they can be compared after the strings themselves have been changed or
  // removed.
  std::vector<std::u16string> Translations(const TPointerTable& list) {
    std::vector<std::u16string> texts;
    for (const TPointer& pointer : list.ptPointers)
      for (const TString& string : pointer.pnStrings) texts.push_back(string.stNew);
    return texts;
  }
  std::vector<int32_t> Positions(const TPointerTable& list) {
    std::vector<int32_t> positions;
    for (const TPointer& pointer : list.ptPointers) positions.push_back(pointer.pnPos);
    return positions;
  }

  // An empty path stands for a cancelled dialog.
  QString chosen_;
  std::vector<TFileKind> kinds_;
  QStringList proposed_;
};

// Runs the same cut twice. After No, the clipboard, the entry count and the saved flag must all be
// as before; after Yes, the entries are on the clipboard, the table is empty and the project
// counts as changed.
TEST_F(TextExchangeWindowTest, CutOnATableAskedNoChangesNothingAndCopiesNothing) {
  TTable& table = *Project().tpTables.First();
  const int entries = table.tbCharCount();
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  SelectNode(&table);
  ASSERT_TRUE(Enabled(C::MenuEditCut));
  answer_ = mrNo;
  form_->Execute(C::MenuEditCut);
  EXPECT_EQ(boxes_.size(), 1);
  EXPECT_EQ(Clipboard(), QStringLiteral("before"));
  EXPECT_EQ(table.tbCharCount(), entries);
  EXPECT_TRUE(Project().tpSaved);

  answer_ = mrYes;
  form_->Execute(C::MenuEditCut);
  // Each entry is a line of hex code, equals sign and text, ended by CR LF.
  EXPECT_TRUE(Clipboard().startsWith(QStringLiteral("00=0\r\n01=1\r\n")))
      << Clipboard().left(40).toStdString();
  EXPECT_EQ(table.tbCharCount(), 0);
  EXPECT_FALSE(Project().tpSaved);
  // Pasting the cut text brings every entry back.
  SelectNode(&table);
  form_->Execute(C::MenuEditPaste);
  EXPECT_EQ(table.tbCharCount(), entries);
}

// The clipboard holds no more than the first and last position, yet pasting must give back every
// pointer with its strings.
TEST_F(TextExchangeWindowTest, PointerPositionsGoOutAndComeBackWithTheirStrings) {
  TPointerTable& list = FirstList();
  const std::vector<int32_t> positions = Positions(list);
  const int strings = static_cast<int>(Translations(list).size());
  // With two pointers the ends would be the whole list; a third proves that positions in between
  // are found again.
  ASSERT_GT(positions.size(), 2u);
  SelectNode(&list);
  form_->Execute(C::MenuEditCopy);
  // Each end is padded to eight upper-case hex digits: positions 0x1a0 and 0x1f4 would read
  // 000001A0-000001F4.
  EXPECT_EQ(Clipboard(), QStringLiteral("%1-%2\r\n")
                             .arg(positions.front(), 8, 16, QLatin1Char('0'))
                             .arg(positions.back(), 8, 16, QLatin1Char('0'))
                             .toUpper());
  answer_ = mrYes;
  form_->Execute(C::MenuEditCut);
  ASSERT_TRUE(list.ptPointers.Empty());
  EXPECT_EQ(Strings()->rowCount(), 0);

  SelectNode(&list);
  ASSERT_TRUE(Enabled(C::MenuEditPaste));
  form_->Execute(C::MenuEditPaste);
  EXPECT_EQ(Positions(list), positions);
  EXPECT_EQ(static_cast<int>(Translations(list).size()), strings);
}

TEST_F(TextExchangeWindowTest, ListTextSavedToAFileLoadsBackUnchanged) {
  TPointerTable& list = FirstList();
  // These three texts are the hard cases for a format of blocks closed by {END}: a break inside
  // the text, no text at all, and a break directly before the end mark.
  Strings()->StringAt(0)->stNew = u"two\r\nlines";
  Strings()->StringAt(1)->stNew = u"";
  Strings()->StringAt(2)->stNew = u"ends with a break\r\n";
  const std::vector<std::u16string> before = Translations(list);
  chosen_ = InFolder("out.txt");
  // With the list tabs focused, Save and Load work on the strings' texts; with the list's tree
  // node focused, Load reads pointer positions instead, as a later test shows.
  form_->ListTabs()->setFocus();
  ASSERT_TRUE(Enabled(C::MenuEditSave));
  form_->Execute(C::MenuEditSave);
  ASSERT_EQ(proposed_.size(), 1);
  EXPECT_TRUE(proposed_.front().endsWith(QStringLiteral("/Dialogue.txt")))
      << proposed_.front().toStdString();
  EXPECT_EQ(kinds_.front(), TFileKind::Text);

  // Overwrites every string, so the old texts can come back from nowhere but the file.
  for (TPointer& pointer : list.ptPointers)
    for (TString& string : pointer.pnStrings) string.stNew = u"changed";
  form_->ListTabs()->setFocus();
  form_->Execute(C::MenuEditLoad);
  EXPECT_EQ(Translations(list), before);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'\n').toStdString();
}

TEST_F(TextExchangeWindowTest, ThreeBlocksLoadedIntoAListEmptyTheRest) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load reads it. Binary mode keeps each CR LF as written.
  std::ofstream(folder_.path() / "three.txt", std::ios::binary)
      << "x\r\n{END}\r\n\r\ny\r\n{END}\r\n\r\nz\r\n{END}\r\n\r\n";
  chosen_ = InFolder("three.txt");
  form_->ListTabs()->setFocus();
  form_->Execute(C::MenuEditLoad);
  const std::vector<std::u16string> after = Translations(FirstList());
  // Guards the iterator arithmetic below, which takes the first four strings: three with a block
  // of their own and one without, which must end up empty.
  ASSERT_GT(after.size(), 4u);
  EXPECT_EQ(std::vector<std::u16string>(after.begin(), after.begin() + 4),
            (std::vector<std::u16string>{u"x", u"y", u"z", u""}));
  EXPECT_FALSE(Project().tpSaved);
}

// A failed read must stop before the list is touched: one box names the file, and both the texts
// and the saved flag stay as they were.
TEST_F(TextExchangeWindowTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  const std::vector<std::u16string> before = Translations(FirstList());
  chosen_ = InFolder("missing.txt");
  form_->ListTabs()->setFocus();
  form_->Execute(C::MenuEditLoad);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains(QStringLiteral("missing.txt")));
  EXPECT_EQ(Translations(FirstList()), before);
  EXPECT_TRUE(Project().tpSaved);
}

TEST_F(TextExchangeWindowTest, ReplaceLoadingAListWithoutPositionsShowsTheClearedList) {
  std::ofstream(folder_.path() / "nothing.txt", std::ios::binary) << "no positions here\r\n";
  chosen_ = InFolder("nothing.txt");
  TPointerTable& list = FirstList();
  const QModelIndex node = form_->TreeModel()->IndexOfData(&list);
  ASSERT_TRUE(node.isValid());
  form_->Tree()->setCurrentIndex(node);
  form_->Tree()->setFocus();
  // Lets the queued events of the new focus and node be handled before the command runs.
  QApplication::processEvents();
  ASSERT_GT(list.ptPointers.Count(), 0);
  form_->Execute(C::MenuEditLoad);
  ASSERT_EQ(list.ptPointers.Count(), 0) << "a file without positions replaces them with none";
  EXPECT_FALSE(Project().tpSaved) << "the cleared pointers are a change";
  // Asks for the list's index again instead of reusing node, because a plain QModelIndex must not
  // be kept across changes to its model.
  EXPECT_EQ(form_->TreeModel()->rowCount(form_->TreeModel()->IndexOfData(&list)),
            list.ptPointers.Count())
      << "the tree shows the list as it is";
}

// Pasting changes the string behind an open pane, so both the stored text and the pane are
// checked. The break before {END} belongs to the block format and is not part of the string.
TEST_F(TextExchangeWindowTest, TextPastedIntoTheOpenStringReachesItsPane) {
  form_->StringList()->setFocus();
  form_->StringList()->setCurrentIndex(form_->StringList()->model()->index(2, 0));
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted\r\n{END}\r\n\r\n"));
  form_->Execute(C::MenuEditPaste);
  EXPECT_EQ(Strings()->StringAt(2)->stNew, u"pasted");
  EXPECT_EQ(form_->TranslateMemo()->toPlainText(), QStringLiteral("pasted"));
}

TEST_F(TextExchangeWindowTest, TranslationPaneLoadsAFileAndUndoBringsTheOldTextBack) {
  // The file opens with a UTF-8 byte order mark, which must not show up in the text; the bytes C3
  // BC are one character, U+00FC.
  std::ofstream(folder_.path() / "pane.txt", std::ios::binary) << "\xEF\xBB\xBFne\xC3\xBC\r\nline";
  chosen_ = InFolder("pane.txt");
  const QString old = form_->TranslateMemo()->toPlainText();
  form_->TranslateMemo()->setFocus();
  form_->Execute(C::MenuEditLoad);
  EXPECT_EQ(form_->TranslateMemo()->toPlainText(), QStringLiteral("ne\u00FC\nline"));
  // The pane separates lines with LF alone, while the string keeps CR LF.
  EXPECT_EQ(Strings()->StringAt(form_->StringList()->currentIndex().row())->stNew,
            u"ne\u00FC\r\nline");
  // One undo takes back the whole loaded text.
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(form_->TranslateMemo()->toPlainText(), old);
}

TEST_F(TextExchangeWindowTest, SourceTextOfTheGroupGoesToTheClipboardAndToAFile) {
  form_->GroupTabs()->setFocus();
  form_->Execute(C::TabsCopySourceText);
  const QString copied = Clipboard();
  // Every string contributes one {END}, so counting the marks counts the strings.
  EXPECT_EQ(copied.count(QStringLiteral("{END}")),
            static_cast<int>(Translations(FirstList()).size()))
      << "the demo's first group has one list";
  // The first block is what the source pane shows for the first string.
  form_->StringList()->setCurrentIndex(form_->StringList()->model()->index(0, 0));
  const QString first = ToQString(CoreText(form_->OriginalMemo()->toPlainText()));
  EXPECT_TRUE(copied.startsWith(first + QStringLiteral("\r\n{END}\r\n\r\n")));

  chosen_ = InFolder("source.txt");
  form_->GroupTabs()->setFocus();
  form_->Execute(C::TabsSourceSaveToFile);
  ASSERT_EQ(proposed_.size(), 1);
  EXPECT_TRUE(proposed_.front().endsWith(QStringLiteral("/Script.txt")));
  std::ifstream in(folder_.path() / "source.txt", std::ios::binary);
  // The extra parentheses around the first argument keep the line from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Any byte order mark is taken out before the comparison, so just the text counts.
  EXPECT_EQ(QString::fromUtf8(bytes).remove(QChar(0xFEFF)), copied);
}

TEST_F(TextExchangeWindowTest, InsertRangesSaveAndLoadThroughTheirFolder) {
  TGroup& group = *Project().tpGroups.First();
  // Start and count are copied as plain numbers because the cut below removes the blocks
  // themselves.
  std::vector<std::pair<int32_t, int32_t>> before;
  for (const TBlock& block : group.grBlocks) before.emplace_back(block.blStart, block.blCount);
  chosen_ = InFolder("ranges.txt");
  SelectNode(&group.grBlocks);
  form_->Execute(C::MenuEditSave);
  EXPECT_TRUE(proposed_.front().endsWith(QStringLiteral("/Script_Ranges.txt")));

  SelectNode(&group.grBlocks);
  answer_ = mrYes;
  form_->Execute(C::MenuEditCut);
  ASSERT_TRUE(group.grBlocks.Empty());
  SelectNode(&group.grBlocks);
  ASSERT_TRUE(Enabled(C::MenuProjectItemsAddFromFile));
  // The list was just checked to be empty, so whatever it holds afterwards was read from the file.
  form_->Execute(C::MenuProjectItemsAddFromFile);
  std::vector<std::pair<int32_t, int32_t>> after;
  for (const TBlock& block : group.grBlocks) after.emplace_back(block.blStart, block.blCount);
  EXPECT_EQ(after, before);
}

// Gives two lower-case digits per byte, the same form as Python's bytes.hex().
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  // The unsigned type matters: byte 0xE2 gives the indexes 14 and 2, so "e2", whereas a signed
  // char could be negative and index before the digits.
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Has Python's csv module read the exported file, so the quoting is judged by an independent
// reader and not by the program's own import.
TEST_F(TextExchangeWindowTest, CsvOfTheListOpensInPythonWithTheSameTexts) {
  // Between them the three texts hold a non-ASCII dash, commas, double quotes, a line break inside
  // a field and an empty field.
  Strings()->StringAt(0)->stNew = u"Yes, sir \u2014 \"at once\"";
  Strings()->StringAt(1)->stNew = u"two\r\nlines, \"quoted\"";
  Strings()->StringAt(2)->stNew = u"";
  const int rows = Strings()->rowCount();
  ASSERT_GT(rows, 3);
  // What the window shows for every string: the source pane and the translation.
  std::vector<std::pair<std::string, std::string>> shown;
  for (int row = 0; row < rows; ++row) {
    // Opening the row fills the source pane, from which the expected original is then taken.
    form_->StringList()->setCurrentIndex(form_->StringList()->model()->index(row, 0));
    shown.emplace_back(ToUtf8(CoreText(form_->OriginalMemo()->toPlainText())),
                       ToUtf8(Strings()->StringAt(row)->stNew));
  }
  bool commasInOriginals = false;
  // Without a comma in some original, the first column would never need quoting and the test would
  // prove less.
  for (const auto& row : shown) commasInOriginals |= row.first.find(',') != std::string::npos;
  EXPECT_TRUE(commasInOriginals) << "the demo's dialogue has commas";

  chosen_ = InFolder("bilingual.csv");
  form_->Execute(C::Export);
  ASSERT_EQ(proposed_.size(), 1);
  EXPECT_TRUE(proposed_.front().endsWith(QStringLiteral("/Dialogue.csv")));
  EXPECT_EQ(boxes_, QStringList{QStringLiteral("Done!")});

  // The script prints fields as hex, so breaks and commas inside them cannot split a line and the
  // console's encoding plays no part. The utf-8-sig codec drops a byte order mark, and newline=''
  // leaves CR LF inside quoted fields alone.
  const fs::path script = folder_.path() / "read.py";
  std::ofstream(script)
      << "import csv, sys\n"
         "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
         "    for row in csv.reader(f):\n"
         "        print(' '.join(field.encode('utf-8').hex() for field in row))\n";
  const trelvan::test::ProgramResult python =
      trelvan::test::RunProgram("/usr/bin/python3", {script.string(), chosen_.toStdString()});
  ASSERT_EQ(python.exitCode, 0) << python.output;
  // The header row comes first. An empty translation has no digits, so its line ends in the
  // joining space: an original "OK" would give "4f4b ".
  std::vector<std::string> expected = {Hex("Original") + " " + Hex("Translation")};
  for (const auto& [original, translation] : shown)
    expected.push_back(Hex(original) + " " + Hex(translation));
  std::vector<std::string> lines;
  size_t start = 0;
  // Takes the text up to each LF and goes on behind it: for "ab\ncd\n" the pairs of start and end
  // are 0 and 2, then 3 and 5. Text without a closing LF would be dropped, but print ends each row
  // with one.
  for (size_t end; (end = python.output.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(python.output.substr(start, end - start));
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "row " << i;
}

TEST_F(TextExchangeWindowTest, AnImportedCsvWritesItsTranslationsAsOneUndoStep) {
  const std::vector<std::u16string> before = Translations(FirstList());
  // The first string gets a new translation; the second row's original no longer matches.
  std::vector<TBilingualRow> rows = BilingualRows(Project(), FirstList());
  rows[0].translation = u"imported";
  // Altering the original makes the second row fail its match, so "never" must not reach the list.
  rows[1].original += u"X";
  rows[1].translation = u"never";
  folder_.WriteFile("list.csv", BilingualCsv(rows));
  chosen_ = InFolder("list.csv");
  form_->StringList()->setFocus();
  form_->Execute(C::ImportCsv);
  EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join('\n').toStdString();
  const std::vector<std::u16string> after = Translations(FirstList());
  EXPECT_EQ(after[0], u"imported");
  EXPECT_EQ(after[1], before[1]) << "its original differs: left out";
  // The message counts strings from 1, so index 1 is reported as string 2.
  EXPECT_TRUE(form_->MessageArea()->toPlainText().contains(QStringLiteral("string 2")))
      << form_->MessageArea()->toPlainText().toStdString();
  form_->Execute(C::MenuEditUndo);
  EXPECT_EQ(Translations(FirstList()), before);

  // A file that is no bilingual CSV changes nothing and says so.
  folder_.WriteFile("list.csv", "just text\n");
  form_->Execute(C::ImportCsv);
  EXPECT_EQ(Translations(FirstList()), before);
  EXPECT_EQ(boxes_.size(), 1);
}

TEST_F(TextExchangeWindowTest, CsvIsWrittenOnlyWhereTheUserSaidAndNeverInPlaceOfAGoodFile) {
  chosen_.clear();  // the dialog is cancelled
  form_->Execute(C::Export);
  // A cancelled export must not fall back to a file of its own naming in the working folder.
  EXPECT_FALSE(fs::exists(fs::current_path() / "test.csv"));
  EXPECT_TRUE(boxes_.isEmpty());

  // The folder does not exist, so the file cannot be created; the box has to name the file that
  // failed.
  chosen_ = InFolder("missing folder/out.csv");
  form_->Execute(C::Export);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.front().contains(QStringLiteral("out.csv")));
}

}  // namespace
}  // namespace trelvan::ui
