/*
 * Checks how translations, pointer positions, insert ranges and table lines leave a project as
 * text and come back, directly or through files. A test describes what is selected in a
 * TExchangeTarget, built by On for a window element or by OnNode for a tree node, and passes it to
 * the copy, paste, load or naming call. The returned result carries the copied text, the kind of
 * change and the item to select; the effect itself is read from the project. The fixture builds
 * its project anew for each test, so edits do not carry over.
 */
#include "frontend/text_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "exchange/text_file.h"
#include "frontend/exchange_file_names.h"
#include "frontend/string_blocks.h"
#include "loc/message_table.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using E = TExchangeElement;
using K = TNodeKind;

/// A project with the table "Font" (A to E, the line break FE, the terminator 00) and one group
/// whose list holds five pointers of one string each, translated "s0" to "s4".
class TextExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = project_.tpTables.Add();
    table_->tbName = u"Font";
    for (char c = 'A'; c <= 'E'; ++c) AddItem(*AddCharItem(*table_), std::string(1, c), c);
    AddItem(*AddBreakItem(*table_), "\xFE", 0);
    AddItem(*AddEndItem(*table_), std::string(1, '\0'), 0);
    UpdateTableStats(*table_);
    group_ = project_.tpGroups.Add();
    group_->grName = u"Script";
    list_ = group_->AddPtrTable();
    list_->ptName = u"Dialogue";
    list_->ptPointerSize = 2;
    // Positions step by the pointer size, from 0x100 to 0x108, so that they form one unbroken run
    // when copied. String i holds the single byte 'A' + i, which the table decodes to that letter.
    for (int i = 0; i < 5; ++i) {
      TPointer* pointer = list_->ptPointers.Add();
      pointer->pnPos = 0x100 + 2 * i;
      pointer->pnTable1 = pointer->pnTable2 = table_;
      TString* string = pointer->pnStrings.Add();
      string->stOriginal = std::string(1, static_cast<char>('A' + i));
      string->stNew = u"s" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    }
  }

  // Line breaks and terminators pass 0 as text, which leaves tiString as it was when the item was
  // made.
  static void AddItem(TTableItem& item, std::string codes, char text) {
    item.tiCodes = std::move(codes);
    if (text) item.tiString = std::u16string(1, static_cast<char16_t>(text));
  }

  // The target carries the fixture's project, group and list whatever the element is; a test that
  // needs one of them absent clears it afterwards.
  TExchangeTarget On(E element, std::vector<int32_t> rows = {}) {
    TExchangeTarget target;
    target.element = element;
    target.project = &project_;
    target.group = group_;
    target.list = list_;
    target.rows = std::move(rows);
    return target;
  }

  // data is untyped, so kind must match the object it points to. Folders inside a table or group,
  // and pointer lists, also pass their owner as parentData.
  TExchangeTarget OnNode(K kind, void* data, void* parentData = nullptr) {
    TExchangeTarget target = On(E::Tree);
    target.node = {kind, data, parentData};
    return target;
  }

  // Follows the order of ListStrings, so index i here is row i of a StringList target.
  std::vector<std::u16string> Translations() {
    std::vector<std::u16string> texts;
    for (const TListString& item : ListStrings(*list_)) texts.push_back(item.string->stNew);
    return texts;
  }

  TProject project_;
  TTable* table_ = nullptr;
  TGroup* group_ = nullptr;
  TPointerTable* list_ = nullptr;
  // Nothing is ever loaded into it, so a group that names a plug-in finds none.
  TDLLs plugins_;
  test::RecordingSinks sinks_;
};

TEST_F(TextExchangeTest, TwoStringsCopyAsBlocksAndPasteBackOverTwoOthers) {
  ListStrings(*list_)[0].string->stNew = u"a";
  ListStrings(*list_)[1].string->stNew = u"b c";
  const TExchangeResult copied = CopyStringData(On(E::StringList, {0, 1}), false);
  EXPECT_EQ(copied.text, u"a\r\n{END}\r\n\r\nb c\r\n{END}\r\n\r\n");
  EXPECT_EQ(copied.change, TExchangeChange::None);

  // A single selected row only marks the start: the two blocks overwrite rows 3 and 4.
  const TExchangeResult pasted =
      PasteStringData(On(E::StringList, {3}), copied.text, {}, false, plugins_);
  EXPECT_EQ(pasted.change, TExchangeChange::Translations);
  EXPECT_EQ(Translations(), (std::vector<std::u16string>{u"a", u"b c", u"s2", u"a", u"b c"}));
}

TEST_F(TextExchangeTest, ThreeBlocksFillAListAndEmptyTheRestButOnlyThreeFromTheSelection) {
  const std::u16string three = u"x\r\n{END}\r\n\r\ny\r\n{END}\r\n\r\nz\r\n{END}\r\n\r\n";
  // The true argument asks for replacement. Three blocks meet five strings, so the last two are
  // emptied instead of keeping s3 and s4.
  PasteStringData(On(E::ListTabs), three, u"three.txt", true, plugins_);
  EXPECT_EQ(Translations(), (std::vector<std::u16string>{u"x", u"y", u"z", u"", u""}));

  // A fresh value in every row makes an untouched string distinguishable from an emptied one.
  for (TListString& item : ListStrings(*list_)) item.string->stNew = u"old";
  // Filling starts at the first selected row and runs on through its neighbours. Blocks two and
  // three go to rows 1 and 2, and the selected row 4 is left alone.
  PasteStringData(On(E::StringList, {0, 4}), three, {}, false, plugins_);
  EXPECT_EQ(Translations(), (std::vector<std::u16string>{u"x", u"y", u"z", u"old", u"old"}));

  // Near the end of the list the blocks that find no string are dropped.
  PasteStringData(On(E::StringList, {3}), three, {}, false, plugins_);
  EXPECT_EQ(Translations(), (std::vector<std::u16string>{u"x", u"y", u"z", u"x", u"y"}));
}

TEST_F(TextExchangeTest, GroupTabsCoverEveryListOfTheGroup) {
  TPointerTable* second = group_->AddPtrTable();
  second->ptPointers.Add()->pnStrings.Add()->stNew = u"other";
  // Five strings of the first list and one of the second make six blocks.
  EXPECT_EQ(SplitStringBlocks(CopyStringData(On(E::GroupTabs), false).text).size(), 6u);
  // One block replaces all six strings: the first takes it, and the rest are emptied across the
  // border between the lists.
  PasteStringData(On(E::GroupTabs), u"only\r\n{END}\r\n\r\n", {}, true, plugins_);
  EXPECT_EQ(Translations()[0], u"only");
  EXPECT_EQ(Translations()[1], u"");
  EXPECT_EQ(second->ptPointers.First()->pnStrings.First()->stNew, u"");
}

TEST_F(TextExchangeTest, CutLeavesTheTerminatorOfTheDestinationTable) {
  ListStrings(*list_)[4].pointer->pnTable2 = nullptr;
  // The returned text holds the translations as they were before the cut. Row 1 is then left with
  // /00, the written form of the table's terminator byte, because a string without it would have
  // no end mark.
  const TExchangeResult cut = CopyStringData(On(E::StringList, {1, 4}), true);
  EXPECT_EQ(cut.text, u"s1\r\n{END}\r\n\r\ns4\r\n{END}\r\n\r\n");
  EXPECT_EQ(cut.change, TExchangeChange::Translations);
  // Without a destination table there is no terminator to keep.
  EXPECT_EQ(Translations(), (std::vector<std::u16string>{u"s0", u"/00", u"s2", u"s3", u""}));
}

TEST_F(TextExchangeTest, PointerPositionsOfAListCopyAsRuns) {
  const TExchangeTarget target = OnNode(K::PointerList, list_, group_);
  // Five positions two bytes apart are written as one run from the first position to the last,
  // both included.
  EXPECT_EQ(CopyStringData(target, false).text, u"00000100-00000108\r\n");
  EXPECT_TRUE(CutAsksConfirmation(target));
  // Cutting here removes the pointers themselves and their strings with them, so the change is
  // Structure and not Translations.
  const TExchangeResult cut = CopyStringData(target, true);
  EXPECT_EQ(cut.change, TExchangeChange::Structure);
  EXPECT_TRUE(list_->ptPointers.Empty());
}

// Each check comes before the old pointers go: a list that cannot take new ones keeps its own.
TEST_F(TextExchangeTest, ReplacingPointersOfAListThatCannotTakeNewOnesKeepsTheOld) {
  const test::TempFolder folder;
  // The file has 0x200 bytes, so the pasted positions 0x10 to 0x14 lie within it and are no cause
  // for refusal.
  const std::u16string rom =
      FromUtf8(folder.WriteFile("game.rom", std::string(0x200, 'A')).string());
  struct Case {
    const char* name;
    std::u16string sourceRom;
    TTable* sourceTable;
    std::u16string message;  // empty: any one message
  };
  const Case cases[] = {
      {"the plug-in is missing", rom, table_, MissingPluginText(u"missing.tpl")},
      {"no source table", rom, nullptr, GetMessageText(msg::TableNotSelected)},
      {"no source ROM", u"", table_, u""},
  };
  // The plug-in stays missing in all three cases. The second case still expects the message about
  // the table, so that check has to come ahead of the plug-in, and a refusal must stop at its
  // first message.
  group_->grPlugin = u"missing.tpl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project_.tpSourceROM = c.sourceRom;
    list_->ptSrcTable = c.sourceTable;
    // Messages pile up over the cases, and the count of one below is meant for this case alone.
    sinks_.messages.clear();

    const TExchangeResult pasted = PasteStringData(OnNode(K::PointerList, list_, group_),
                                                   u"00000010-00000014\r\n", {}, true, plugins_);

    EXPECT_EQ(pasted.change, TExchangeChange::None);
    // Copying the list again shows that the old run of pointers outlived the refused replacement.
    EXPECT_EQ(CopyStringData(OnNode(K::PointerList, list_, group_), false).text,
              u"00000100-00000108\r\n");
    ASSERT_EQ(sinks_.messages.size(), 1u);
    EXPECT_EQ(sinks_.messages[0].kind, mkError);
    if (!c.message.empty()) {
      EXPECT_EQ(sinks_.messages[0].text, c.message);
    }
  }
}

TEST_F(TextExchangeTest, TableAndItsFoldersCopyAsTblLines) {
  // A whole table lists characters, then line breaks, then a line reading ends, which marks the
  // terminators that follow. A folder writes its own items without that mark.
  EXPECT_EQ(CopyStringData(OnNode(K::Table, table_), false).text,
            u"41=A\r\n42=B\r\n43=C\r\n44=D\r\n45=E\r\nFE\r\nends\r\n00\r\n");
  EXPECT_EQ(CopyStringData(OnNode(K::TerminatorsFolder, &table_->tbEnds, table_), false).text,
            u"00\r\n");
  const TExchangeTarget breaks = OnNode(K::LineBreaksFolder, &table_->tbBreaks, table_);
  ASSERT_TRUE(CutAsksConfirmation(breaks));
  // A cut on a folder empties that one chain; the five characters of the same table must remain.
  EXPECT_EQ(CopyStringData(breaks, true).text, u"FE\r\n");
  EXPECT_EQ(table_->tbBreakCount(), 0);
  EXPECT_EQ(table_->tbCharCount(), 5);
}

TEST_F(TextExchangeTest, InsertRangesCopyAndComeBack) {
  group_->grBlocks.Add()->blStart = 0x400;
  // The written end is the last address inside the range: 0x400 + 0x247B - 1 = 0x287A, and for the
  // second range 0x6000 + 0x2000 - 1 = 0x7FFF.
  group_->grBlocks.First()->blCount = 0x247B;
  TBlock* second = group_->grBlocks.Add();
  second->blStart = 0x6000;
  second->blCount = 0x2000;
  const TExchangeTarget folder = OnNode(K::InsertRangesFolder, &group_->grBlocks, group_);
  const std::u16string text = CopyStringData(folder, false).text;
  EXPECT_EQ(text, u"0000400-000287A\r\n0006000-0007FFF\r\n");

  // Replacement leaves one range and names it for selection. The next paste adds its two, which
  // makes three, and the last count is worked back from the text as 0x7FFF - 0x6000 + 1 = 0x2000.
  const TExchangeResult replaced = PasteStringData(folder, u"10-1F\r\n", u"r.txt", true, plugins_);
  ASSERT_EQ(group_->grBlocks.Count(), 1);
  EXPECT_EQ(replaced.select, group_->grBlocks.First());
  PasteStringData(folder, text, {}, false, plugins_);
  ASSERT_EQ(group_->grBlocks.Count(), 3);
  EXPECT_EQ(group_->grBlocks.Last()->blStart, 0x6000);
  EXPECT_EQ(group_->grBlocks.Last()->blCount, 0x2000);
}

TEST_F(TextExchangeTest, TblLinesReplaceOrJoinATableAndItsChains) {
  // Replacing a whole table clears all its chains, so the line break goes although the new text
  // has none, and the table takes over the file name. The leading slash makes FF a terminator.
  PasteStringData(OnNode(K::Table, table_), u"61=a\r\n/FF\r\n", u"/t/new.tbl", true, plugins_);
  EXPECT_EQ(table_->tbFileName, u"/t/new.tbl");
  EXPECT_EQ(table_->tbCharCount(), 1);
  EXPECT_EQ(table_->tbEndCount(), 1);
  EXPECT_EQ(table_->tbBreakCount(), 0);

  PasteStringData(OnNode(K::Table, table_), u"62=b\r\n", {}, false, plugins_);
  EXPECT_EQ(table_->tbCharCount(), 2);
  // Replacement on a folder stays within its chain: FF gives way to 00 and 01, while both
  // characters remain. Bare codes count as terminators here without an ends line.
  PasteStringData(OnNode(K::TerminatorsFolder, &table_->tbEnds, table_), u"00\r\n01\r\n", {}, true,
                  plugins_);
  EXPECT_EQ(table_->tbEndCount(), 2);
  EXPECT_EQ(table_->tbCharCount(), 2);
  PasteStringData(OnNode(K::CharactersFolder, &table_->tbChars, table_), u"63=c\r\n", {}, false,
                  plugins_);
  EXPECT_EQ(table_->tbCharCount(), 3);
}

TEST_F(TextExchangeTest, TablesFolderMakesATableNamedAfterTheFile) {
  const TExchangeTarget folder = OnNode(K::TablesFolder, &project_.tpTables);
  // A new table gets its name from the file, so text pasted without a file name adds none.
  EXPECT_EQ(PasteStringData(folder, u"41=A\r\n", {}, false, plugins_).change,
            TExchangeChange::None);
  EXPECT_EQ(project_.tpTables.Count(), 1);

  // The name font is still free beside the existing Font, so the comparison minds case. Later
  // rounds meet font itself and append 1, then 2.
  for (const char16_t* expected : {u"font", u"font1", u"font2"}) {
    const TExchangeResult added =
        PasteStringData(folder, u"41=A\r\n", u"/some/folder/font.tbl", false, plugins_);
    const TTable* table = project_.tpTables.Last();
    EXPECT_EQ(table->tbName, expected);
    EXPECT_EQ(added.select, table);
    EXPECT_EQ(table->tbCharCount(), 1);
  }
}

TEST_F(TextExchangeTest, SourceTextIsTheDecodedOriginals) {
  // The explicit length keeps the zero byte, at which the string would otherwise end. The literal
  // is split because C is a hexadecimal digit and would be read as part of the escape before it.
  ListStrings(*list_)[0].string->stOriginal = std::string(
      "AB\xFE"
      "C\x00",
      5);
  const std::u16string list = SourceStringData(On(E::ListTabs));
  // FE becomes a line break and 00 becomes /00. The first 22 characters reach just past the second
  // string, whose single byte has no terminator to show.
  EXPECT_EQ(list.substr(0, 22), u"AB\r\nC/00\r\n{END}\r\n\r\nB\r\n");
  // The group has one list, so both elements must give the same text.
  EXPECT_EQ(SourceStringData(On(E::GroupTabs)), list);
  TExchangeTarget none = On(E::ListTabs);
  none.list = nullptr;
  EXPECT_EQ(SourceStringData(none), u"");
}

TEST_F(TextExchangeTest, SaveAndLoadThroughAFileKeepLineBreaks) {
  test::TempFolder folder;
  ListStrings(*list_)[2].string->stNew = u"two\r\nlines";
  // A break at the very end must not be confused with the line end that the block adds before
  // {END}.
  ListStrings(*list_)[3].string->stNew = u"ends with a break\r\n";
  const std::vector<std::u16string> before = Translations();
  const std::u16string file = FromUtf8((folder.path() / "Dialogue.txt").string());
  ASSERT_TRUE(WriteTextFile(file, CopyStringData(On(E::ListTabs), false).text, 1252));
  // Emptying the strings first proves that the values compared below come from the file.
  for (TListString& item : ListStrings(*list_)) item.string->stNew.clear();

  TExchangeResult result;
  ASSERT_TRUE(LoadStringData(On(E::ListTabs), file, true, plugins_, result));
  EXPECT_EQ(result.change, TExchangeChange::Translations);
  EXPECT_EQ(Translations(), before);
}

TEST_F(TextExchangeTest, AFileThatCannotBeReadChangesNothing) {
  test::TempFolder folder;
  TExchangeResult result;
  // The empty name yields the folder itself, a path that exists but cannot be read as a text file.
  for (const std::string name : {"missing.txt", ""}) {
    const std::u16string file = FromUtf8((folder.path() / name).string());
    EXPECT_FALSE(LoadStringData(On(E::ListTabs), file, true, plugins_, result)) << name;
    EXPECT_FALSE(LoadStringData(OnNode(K::Table, table_), file, true, plugins_, result)) << name;
  }
  // Replacement was asked for, yet the old strings and characters are still there, so nothing may
  // be cleared until the file has been read.
  EXPECT_EQ(Translations()[0], u"s0");
  EXPECT_EQ(table_->tbCharCount(), 5);
}

TEST_F(TextExchangeTest, SaveToFileProposesNamesAFileCanHave) {
  // The colon and the quotation marks cannot stand in a Windows file name; each becomes an
  // underscore, giving Act 1_ _Intro_.
  list_->ptName = u"Act 1: \"Intro\"";
  struct Case {
    const char* what;
    TExchangeTarget target;
    TExchangeFileKind kind;
    std::u16string name;
  };
  // An empty name is still a proposal: the group node and the translation pane can be saved, but
  // no name is suggested for them.
  const Case cases[] = {
      {"table", OnNode(K::Table, table_), TExchangeFileKind::Table, u"Font.tbl"},
      {"terminators", OnNode(K::TerminatorsFolder, &table_->tbEnds, table_),
       TExchangeFileKind::Table, u"Font_TRMN.tbl"},
      {"line breaks", OnNode(K::LineBreaksFolder, &table_->tbBreaks, table_),
       TExchangeFileKind::Table, u"Font_CLRF.tbl"},
      {"characters", OnNode(K::CharactersFolder, &table_->tbChars, table_),
       TExchangeFileKind::Table, u"Font_CHR.tbl"},
      {"pointer list", OnNode(K::PointerList, list_, group_), TExchangeFileKind::Text,
       u"Act 1_ _Intro_.txt"},
      {"ranges", OnNode(K::InsertRangesFolder, &group_->grBlocks, group_), TExchangeFileKind::Text,
       u"Script_Ranges.txt"},
      {"group node", OnNode(K::Group, group_), TExchangeFileKind::Text, u""},
      {"string list", On(E::StringList, {0}), TExchangeFileKind::Text,
       u"Act 1_ _Intro__Selection.txt"},
      {"group tabs", On(E::GroupTabs), TExchangeFileKind::Text, u"Script.txt"},
      {"list tabs", On(E::ListTabs), TExchangeFileKind::Text, u"Act 1_ _Intro_.txt"},
      {"translation pane", On(E::TranslatePane), TExchangeFileKind::Text, u""},
  };
  for (const Case& c : cases) {
    const std::optional<TSaveProposal> proposal = SaveToFileProposal(c.target);
    ASSERT_TRUE(proposal) << c.what;
    EXPECT_EQ(proposal->kind, c.kind) << c.what;
    EXPECT_EQ(proposal->name, c.name) << c.what;
  }
  // Without node data or without a project there is nothing to save, so no proposal comes back at
  // all, unlike the empty names above.
  EXPECT_FALSE(SaveToFileProposal(OnNode(K::Table, nullptr)));
  TExchangeTarget noProject = On(E::GroupTabs);
  noProject.project = nullptr;
  EXPECT_FALSE(SaveToFileProposal(noProject));
  EXPECT_EQ(SourceTextFileName(On(E::GroupTabs)), u"Script.txt");
  // For the source text the string list uses the plain list name, without the _Selection ending
  // its translations get.
  EXPECT_EQ(SourceTextFileName(On(E::StringList)), u"Act 1_ _Intro_.txt");
}

}  // namespace
}  // namespace trelvan
