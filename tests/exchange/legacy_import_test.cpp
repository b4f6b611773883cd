/*
 * Imports project files of the old text format and compares the resulting project, groups, pointer
 * tables, strings and character tables with literal expectations. Import reads a file that already
 * lies in the fixture's temporary folder, while ImportText first writes its text there as
 * test.tpj; both fill the fixture's one project, which the tests read through Group and PtrTable.
 * A test that imports more than once calls ResetProject in between, so that index 0 again means
 * the new import. Each import result is asserted with the failure text attached, because the later
 * checks make no sense after a failed import.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy_test_support.h"
#include "model/project_lifecycle.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan::test {
namespace {

using LegacyProjectTest = LegacyImportTest;

TEST_F(LegacyProjectTest, ImportsTheWholeFixtureProject) {
  ASSERT_TRUE(Import("basic.tpj")) << ToUtf8(failure.text);

  EXPECT_EQ(project.tpSourceROM, PathOf("game.bin"));
  EXPECT_EQ(project.tpDestinationROM, PathOf("out.bin"));
  EXPECT_EQ(project.tpEmulator, u"C:\\Emu\\snes9x.exe");
  EXPECT_EQ(project.tpFileName, u"basic.tpj");
  EXPECT_EQ(project.tpDirectory, PathOf(""));
  EXPECT_EQ(project.GetCodePage(), 65001u);
  EXPECT_EQ(project.tpFlags, 1);
  EXPECT_FALSE(project.tpSaved);  // the first save asks for a file name
  EXPECT_FALSE(project.tpHasFile);
  EXPECT_TRUE(project.tpROM.empty());
  ASSERT_EQ(project.tpGroups.Count(), 2);

  // A group with pointers keeps all its text blocks in one table named after the first.
  TGroup& main = Group(0);
  EXPECT_EQ(main.grName, u"Main_Text_");
  EXPECT_EQ(main.grPlugin, u"standard.tpl");
  ASSERT_EQ(main.grBlocks.Count(), 1);
  EXPECT_EQ(main.grBlocks.First()->blStart, 0x180);
  EXPECT_EQ(main.grBlocks.First()->blCount, 0x80);
  ASSERT_EQ(main.grPtrTables.Count(), 1);
  TPointerTable& menu = PtrTable(0, 0);
  EXPECT_EQ(menu.ptName, u"Menu");
  EXPECT_EQ(menu.ptPointerSize, 2);
  EXPECT_EQ(menu.ptItemIndex, 0);
  EXPECT_EQ(Positions(menu), (std::vector<int32_t>{0x100, 0x102, 0x104}));
  // The targets come from the ROM: LegacyGameRom puts the bytes 20 01 28 01 30 01 at 0x100, which
  // read low byte first give 0x120, 0x128 and 0x130. The loop also checks that a fresh import
  // inserts every pointer where it was read.
  std::vector<int32_t> targets;
  for (const TPointer& pointer : menu.ptPointers) {
    targets.push_back(pointer.pnPtr);
    EXPECT_EQ(pointer.pnInsertPos, pointer.pnPos);
    EXPECT_EQ(pointer.pnTable1, menu.ptSrcTable);
    EXPECT_FALSE(pointer.pnFixed);
  }
  EXPECT_EQ(targets, (std::vector<int32_t>{0x120, 0x128, 0x130}));
  // The original text keeps its terminator, so HELLO is six bytes. The explicit length is needed
  // because a std::string made from the bare literal would stop before the zero. In the
  // translation the same terminator shows up as the code /00.
  const TPointer& hello = *menu.ptPointers.ItemAt(0);
  EXPECT_EQ(Originals(hello), (std::vector<std::string>{std::string("HELLO\0", 6)}));
  EXPECT_EQ(Translations(hello), (std::vector<std::u16string>{u"Hallo/00"}));
  // A keyword at the start of a line inside a string text is plain text. If the importer took this
  // [GROUPEND] for the real one, the group would end in the middle of the second string.
  EXPECT_EQ(Translations(*menu.ptPointers.ItemAt(1)),
            (std::vector<std::u16string>{u"[GROUPEND] is text here\r\nBye/00"}));
  EXPECT_EQ(Translations(*menu.ptPointers.ItemAt(2)), (std::vector<std::u16string>{u"Okay/01/00"}));

  // Without pointers and fixed length every text block has its own table, and the entries are
  // laid out one after another from the block start.
  TGroup& labels = Group(1);
  EXPECT_EQ(labels.grName, u"Labels");
  EXPECT_EQ(labels.grPlugin, u"standard.tpl");  // read with the plug-in chosen before
  ASSERT_EQ(labels.grPtrTables.Count(), 2);
  TPointerTable& names = PtrTable(1, 0);
  EXPECT_EQ(names.ptName, u"Names");
  EXPECT_EQ(names.ptPointerSize, 0);
  // The second position follows from the length of the first entry: AB and its terminator FF take
  // three bytes, so CD starts at 0x140 + 3 = 0x143.
  EXPECT_EQ(Positions(names), (std::vector<int32_t>{0x140, 0x143}));
  EXPECT_EQ(Translations(*names.ptPointers.ItemAt(0)), (std::vector<std::u16string>{u"NAME/FF"}));
  EXPECT_EQ(Translations(*names.ptPointers.ItemAt(1)), (std::vector<std::u16string>{u"CD/FF"}));
  TPointerTable& other = PtrTable(1, 1);
  EXPECT_EQ(other.ptName, u"Other");
  ASSERT_EQ(other.ptPointers.Count(), 1);
  EXPECT_EQ(Originals(*other.ptPointers.First()), (std::vector<std::string>{"XY\xFF"}));
  EXPECT_EQ(Translations(*other.ptPointers.First()), (std::vector<std::u16string>{u"x"}));

  // font.tbl and tbl\font.tbl, each loaded once however often named, named after their files.
  ASSERT_EQ(project.tpTables.Count(), 2);
  TTable& font = *project.tpTables.ItemAt(0);
  TTable& capitals = *project.tpTables.ItemAt(1);
  EXPECT_EQ(font.tbName, u"font");
  EXPECT_EQ(capitals.tbName, u"font1");
  EXPECT_EQ(font.tbFileName, PathOf("font.tbl"));
  EXPECT_EQ(capitals.tbFileName, PathOf("tbl/font.tbl"));
  // Addresses are compared, not names, so these checks prove that the pointer tables share the
  // loaded table objects instead of holding equal copies.
  EXPECT_EQ(menu.ptSrcTable, &font);
  EXPECT_EQ(menu.ptDestTable, &font);
  EXPECT_EQ(names.ptSrcTable, &capitals);
  EXPECT_EQ(names.ptDestTable, &capitals);
  EXPECT_EQ(other.ptSrcTable, &capitals);
  EXPECT_EQ(other.ptDestTable, &font);
  EXPECT_TRUE(sinks.console.empty()) << ToUtf8(sinks.console);
}

// The constructor has already written a full ROM, and this replaces it with an empty file before
// the import. Import still succeeds with all three pointers; the original text of a string is then
// empty, while its translation comes from the project file and survives.
TEST_F(LegacyProjectTest, WithoutSourceBytesTheStringsKeepTheirImportedTexts) {
  folder.WriteFile("game.bin", "");
  ASSERT_TRUE(Import("basic.tpj")) << ToUtf8(failure.text);
  const TPointerTable& menu = PtrTable(0, 0);
  ASSERT_EQ(menu.ptPointers.Count(), 3);
  EXPECT_EQ(Originals(*menu.ptPointers.First()), std::vector<std::string>{""});
  EXPECT_EQ(Translations(*menu.ptPointers.First()), std::vector<std::u16string>{u"Hallo/00"});
  EXPECT_EQ(Translations(*menu.ptPointers.Last()), std::vector<std::u16string>{u"Okay/01/00"});
}

TEST_F(LegacyProjectTest, PointerTableParameters) {
  struct Case {
    const char* name;
    const char* keywords;
    // The expected size is not simply the number in the file: two signed bytes come out as 6,
    // while four bytes stay 4 with or without a sign. A size of 0 means that the table has no
    // pointers, as with fixed-length entries.
    int32_t pointerSize;
    // Positions of the three pointers that each case defines from 0x100 on. The step is the size
    // plus the interval: 3 + 2 = 5 gives 0x100, 0x105, 0x10A, and a string length of 16 plus 4 is
    // 0x14, which gives 0x100, 0x114, 0x128. Split pointers step by one byte, and without pointers
    // or a fixed length the position does not move at all.
    std::vector<int32_t> positions;
    // Split pointers get an interval although the file names none; for the three pointers of the
    // block it is 3.
    int32_t interval;
    // Usually the [DIFFERENCE] of the file. With [TYPE] = 2 the h8000 given there is not used and
    // the reference is the table start 0x100; without pointers the 9 is dropped and the reference
    // stays 0.
    int32_t reference;  // of every pointer
    bool autoPtrStart;
    bool split;
    bool fixed;
  };
  const Case cases[] = {
      {"signed 2 bytes",
       "[POINTERSIZE] = 2\n[SIGNED] = TRUE",
       6,
       {0x100, 0x102, 0x104},
       0,
       0,
       true,
       false,
       false},
      {"signed 4 bytes",
       "[POINTERSIZE] = 4\n[SIGNED] = true",
       4,
       {0x100, 0x104, 0x108},
       0,
       0,
       true,
       false,
       false},
      {"split",
       "[POINTERSIZE] = 2\n[TYPE] = 1",
       2,
       {0x100, 0x101, 0x102},
       3,
       0,
       false,
       true,
       false},
      {"interval",
       "[POINTERSIZE] = 3\n[INTERVAL] = 2",
       3,
       {0x100, 0x105, 0x10A},
       2,
       0,
       false,
       false,
       false},
      {"difference",
       "[POINTERSIZE] = h2\n[DIFFERENCE] = -16",
       2,
       {0x100, 0x102, 0x104},
       0,
       -16,
       false,
       false,
       false},
      {"auto reference",
       "[POINTERSIZE] = 2\n[TYPE] = 2\n[DIFFERENCE] = h8000",
       2,
       {0x100, 0x102, 0x104},
       0,
       0x100,
       false,
       false,
       false},
      {"fixed length",
       "[STRINGLENGTH] = 16\n[INTERVAL] = 4",
       0,
       {0x100, 0x114, 0x128},
       4,
       0,
       false,
       false,
       true},
      {"no pointers",
       "[INTERVAL] = 4\n[DIFFERENCE] = 9",
       0,
       {0x100, 0x100, 0x100},
       4,
       0,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the next import would meet the groups of the case before, and PtrTable(0, 0)
    // could no longer be relied on to mean the case under test.
    ResetProject(project);
    // No plug-in is chosen, so the pointers stay as the file places them.
    ASSERT_TRUE(ImportText(OneGroupProject(std::string(c.keywords) +
                                           "\n[DEFINETEXTBLOCK] = T\n[USEDTABLESET] = 0\n"
                                           "[PTRTABLESTART] = h100\n[STRINGPOINTER] = h120\n"
                                           "[STRINGPOINTER] = h128\n[STRINGPOINTER] = h130\n"
                                           "[TEXTBLOCKEND]\n")))
        << ToUtf8(failure.text);
    const TPointerTable& table = PtrTable(0, 0);
    EXPECT_EQ(table.ptPointerSize, c.pointerSize);
    EXPECT_EQ(Positions(table), c.positions);
    EXPECT_EQ(table.ptInterval, c.interval);
    EXPECT_EQ(table.ptAutoPtrStart, c.autoPtrStart);
    EXPECT_EQ(table.ptSplittedPtrs, c.split);
    // The reference for reading and the one for inserting are separate fields, and both must start
    // out equal.
    for (const TPointer& pointer : table.ptPointers) {
      EXPECT_EQ(pointer.pnReference, c.reference);
      EXPECT_EQ(pointer.pnInsertRef, c.reference);
      EXPECT_EQ(pointer.pnFixed, c.fixed);
    }
  }
}

// Two text blocks of a group with pointers end up in one table, which takes the name of the first.
// The second block gives [BLOCKSTART] instead of [PTRTABLESTART], and its pointer is placed there,
// so the positions jump from 0x100 to 0x200 within the same table.
TEST_F(LegacyProjectTest, FlagParametersAndSharedTables) {
  ASSERT_TRUE(ImportText(OneGroupProject(
      "[POINTERSIZE] = 2\n[MOTOROLA] = TRUE\n[SHL1] = 1\n[DIVISION] = 2\n[DIFFERENCE] = 7\n"
      "[DEFINETEXTBLOCK] = First\n[USEDTABLESET] = 0\n[PTRTABLESTART] = h100\n"
      "[STRINGPOINTER] = h120\n[TEXTBLOCKEND]\n"
      "[DEFINETEXTBLOCK] = Second\n[USEDTABLESET] = 0\n[BLOCKSTART] = h200\n"
      "[STRINGPOINTER] = h128\n[TEXTBLOCKEND]\n")))
      << ToUtf8(failure.text);
  ASSERT_EQ(Group(0).grPtrTables.Count(), 1);
  const TPointerTable& table = PtrTable(0, 0);
  EXPECT_EQ(table.ptName, u"First");
  EXPECT_TRUE(table.ptBIG_ENDIAN);
  EXPECT_EQ(table.ptShiftLeft, 1);
  EXPECT_EQ(table.ptAlignment, 2);
  EXPECT_EQ(table.ptReference, 7);
  EXPECT_FALSE(table.ptPtrToPtr);
  EXPECT_EQ(Positions(table), (std::vector<int32_t>{0x100, 0x200}));
}

TEST_F(LegacyProjectTest, MethodsChooseTheirPlugins) {
  struct Case {
    const char* keywords;
    const char16_t* plugin;
    bool ptrToPtr;
  };
  // Two keywords can choose the plug-in. Methods 0 and 7 share the standard one and differ only in
  // the pointer-to-pointer flag, so a check of the plug-in name alone would not tell them apart.
  // [POINTERUSE] = 1 leaves the group without a plug-in.
  const Case cases[] = {
      {"[METHOD] = 0", u"standard.tpl", false},     {"[METHOD] = 1", u"length8.tpl", false},
      {"[METHOD] = 3", u"length8x2.tpl", false},    {"[METHOD] = 7", u"standard.tpl", true},
      {"[POINTERUSE] = 0", u"standard.tpl", false}, {"[POINTERUSE] = 1", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    ResetProject(project);
    ASSERT_TRUE(ImportText(
        OneGroupProject(std::string(c.keywords) + "\n[DEFINETEXTBLOCK] = T\n[TEXTBLOCKEND]\n")))
        << ToUtf8(failure.text);
    EXPECT_EQ(Group(0).grPlugin, c.plugin);
    EXPECT_EQ(PtrTable(0, 0).ptPtrToPtr, c.ptrToPtr);
  }
}

TEST_F(LegacyProjectTest, StringTextsWithCountsAndTerminators) {
  // Without a plug-in nothing is read from the ROM, so the imported strings stay as they are.
  ASSERT_TRUE(ImportText(OneGroupProject(
      "[DEFINETEXTBLOCK] = T\n[USEDTABLESET] = 0\n[BLOCKSTART] = h120\n"
      "[STRINGPOINTER] = h120\n[STRINGSCOUNT] = 2\n[STRINGSTART]\nA*B*\n[STRINGEND]\n"
      "[STRINGPOINTER] = h128\n[STRINGSTART]\nA*B*\n[STRINGEND]\n"
      // The cursor goes on where the previous text of the pointer stopped...
      "[STRINGPOINTER] = h130\n[STRINGSCOUNT] = 2\n[STRINGSTART]\none\n[STRINGEND]\n"
      "[STRINGSTART]\n more*two\n[STRINGEND]\n"
      // ...and starts over at the first string once it has run past the last.
      "[STRINGPOINTER] = h138\n[STRINGSTART]\na*b*\n[STRINGEND]\n[STRINGSTART]\nc\n[STRINGEND]\n"
      "[TEXTBLOCKEND]\n")))
      << ToUtf8(failure.text);
  const TPointerTable& table = PtrTable(0, 0);
  ASSERT_EQ(table.ptPointers.Count(), 4);
  // A string count of 2 gives each terminated part its own string.
  EXPECT_EQ(Translations(*table.ptPointers.ItemAt(0)),
            (std::vector<std::u16string>{u"A/00", u"B/00"}));
  // The count of the pointer before does not carry over: without [STRINGSCOUNT] there is one
  // string, and B* is dropped because no string is left for it.
  EXPECT_EQ(Translations(*table.ptPointers.ItemAt(1)), (std::vector<std::u16string>{u"A/00"}));
  // Each text adds as many strings as the count says, so two texts with a count of 2 make four.
  // The first text has no terminator and leaves the cursor on string 0; the second goes on there
  // with its leading blank kept, closes the string at the marker and puts the rest into string 1.
  // Strings 2 and 3 stay empty.
  EXPECT_EQ(Translations(*table.ptPointers.ItemAt(2)),
            (std::vector<std::u16string>{u"one more/00", u"two", u"", u""}));
  // Two texts with a count of 1 make two strings. The first text fills string 0 with a/00, runs
  // past the end and loses b*. The second text then starts over at string 0 and appends its c to
  // what is already there, which gives a/00c and leaves string 1 empty.
  EXPECT_EQ(Translations(*table.ptPointers.ItemAt(3)),
            (std::vector<std::u16string>{u"a/00c", u""}));
}

// The ROM holds 60 01 at 0x108, which is a pointer to 0x160, where two strings follow each other,
// each behind its length byte. The originals come from there without the length bytes, and the
// translations come from the text, which is split at the hat instead of at a terminator.
TEST_F(LegacyProjectTest, MethodThreeFillsTwoStringsPerPointerAndReadsBoth) {
  ASSERT_TRUE(ImportText(OneGroupProject(
      "[METHOD] = 3\n[POINTERSIZE] = 2\n[DEFINETEXTBLOCK] = Pairs\n[USEDTABLESET] = 0\n"
      "[PTRTABLESTART] = h108\n[STRINGPOINTER] = h160\n[STRINGSTART]\neins^zwei\n[STRINGEND]\n"
      "[TEXTBLOCKEND]\n")))
      << ToUtf8(failure.text);
  const TPointer& pointer = *PtrTable(0, 0).ptPointers.First();
  EXPECT_EQ(Originals(pointer), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Translations(pointer), (std::vector<std::u16string>{u"eins", u"zwei"}));
}

TEST_F(LegacyProjectTest, TextsArriveAsTheFileWasWritten) {
  struct Case {
    const char* name;
    std::string prefix;
    std::string text;
  };
  // Both cases spell the same word, once as UTF-8 and once as single bytes. The literals are
  // broken before the last letter because e is a hex digit and would otherwise become part of the
  // escape in front of it.
  const Case cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"ANSI", "",
       "Gr\xFC\xDF"
       "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProject(project);
    // The mark has to be the very first bytes of the file, so it goes in front of the whole
    // project text and not in front of the string.
    ASSERT_TRUE(ImportText(c.prefix + OneGroupProject("[DEFINETEXTBLOCK] = T\n[USEDTABLESET] = 0\n"
                                                      "[BLOCKSTART] = 0\n[STRINGPOINTER] = 0\n"
                                                      "[STRINGSTART]\n" +
                                                      c.text + "\n[STRINGEND]\n[TEXTBLOCKEND]\n")))
        << ToUtf8(failure.text);
    EXPECT_EQ(Translations(*PtrTable(0, 0).ptPointers.First()),
              (std::vector<std::u16string>{u"Gr\u00FC\u00DFe"}));
  }
}

TEST_F(LegacyProjectTest, ShiftJisGroupsReadTheirTablesAndTextsInShiftJis) {
  // Both files hold Shift-JIS bytes; the project file has no mark, so it is read as ANSI.
  folder.WriteFile("sjis.tbl", "82A0=\x82\xA0\r\n82A2=\x82\xA2\r\nends\r\n*00\r\n");
  // The project is spelled out here because [CHARSET] stands before the table list, whereas
  // OneGroupProject puts the keywords it is given after that list. The same table is named twice
  // to serve as both sides of table set 0.
  ASSERT_TRUE(
      ImportText("[TRELVANPROJECT]\r\n[INPUTROM] = game.bin\r\n[DEFINEGROUP] = J\r\n"
                 "[CHARSET] = Shift-JIS\r\n[TABLESSTART]\r\nsjis.tbl\r\nsjis.tbl\r\n[TABLESEND]\r\n"
                 "[DEFINETEXTBLOCK] = T\r\n[USEDTABLESET] = 0\r\n[BLOCKSTART] = 0\r\n"
                 "[STRINGPOINTER] = 0\r\n[STRINGSTART]\r\n\x82\xA0\x82\xA2*\r\n[STRINGEND]\r\n"
                 "[TEXTBLOCKEND]\r\n[GROUPEND]\r\n[PROJECTEND]\r\n"))
      << ToUtf8(failure.text);
  const TTable& table = *project.tpTables.First();
  // Only the two characters count; the terminator after the ends line is kept apart from them.
  ASSERT_EQ(table.tbCharCount(), 2);
  EXPECT_EQ(table.tbChars.First()->tiString, u"\u3042");
  EXPECT_EQ(Translations(*PtrTable(0, 0).ptPointers.First()),
            (std::vector<std::u16string>{u"\u3042\u3044/00"}));
}

// The import runs with the message list hooks instead of the console ones, so the note about the
// encoding lands in sinks.messages, where its kind, source and target can be checked.
TEST_F(LegacyProjectTest, TablesInAnotherEncodingAreDetectedAndReported) {
  // Without the Shift-JIS charset a group's tables are read as UTF-8.
  struct Case {
    const char* fixture;
    const char* code;
    const char16_t* text;
  };
  const Case cases[] = {
      {"shift_jis.tbl", "\x01", u"\u3042"},
      {"cp1252_german.tbl", "\x80", u"\u00C4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    ResetProject(project);
    // ResetProject is given only the project, so the recorded messages have to be cleared by hand;
    // otherwise the second case would count the message of the first as well.
    sinks.messages.clear();
    // The fixture folder already contains a font.tbl, and the second case replaces the file of the
    // first, so the copy must be allowed to overwrite.
    std::filesystem::copy_file(std::filesystem::path(TRELVAN_TEST_DATA_DIR) / "tables" / c.fixture,
                               folder.path() / "font.tbl",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(ImportText(OneGroupProject(""), false)) << ToUtf8(failure.text);
    const TTable& table = *project.tpTables.First();
    EXPECT_GT(table.tbCharCount(), 40);
    EXPECT_EQ(table.tbEndCount(), 1);
    const TTableItem* item = FindCodeItem(table, c.code);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tiString, c.text);
    // One message is expected although the table list names font.tbl twice, since a table is
    // loaded, and so reported, once.
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkInformation);
    EXPECT_EQ(sinks.messages[0].source, PathOf("font.tbl"));
    EXPECT_TRUE(sinks.messages[0].toList);
  }
}

// The character right after the closing bracket is taken as the separator, whatever it is. That is
// why [INPUTROM]game.bin loses its g and yields ame.bin, a file written here for that case. Blanks
// around the value are gone by the time the name reaches the project, although ParseKeywordLine
// itself leaves the trailing ones in place.
TEST_F(LegacyProjectTest, KeywordValueForms) {
  folder.WriteFile("ame.bin", "x");
  struct Case {
    const char* line;
    const char* rom;
  };
  const Case cases[] = {
      {"[INPUTROM] = game.bin", "game.bin"},     {"[INPUTROM]=game.bin", "game.bin"},
      {"[inputrom]\t=  game.bin  ", "game.bin"}, {"[INPUTROM]:game.bin", "game.bin"},
      {"[INPUTROM]game.bin", "ame.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetProject(project);
    // The line in front of [TRELVANPROJECT] must not disturb the import, and a project without any
    // group is accepted.
    ASSERT_TRUE(ImportText(std::string("junk before the project\n[TRELVANPROJECT]\n") + c.line +
                           "\n[PROJECTEND]\n"))
        << ToUtf8(failure.text);
    EXPECT_EQ(project.tpSourceROM, PathOf(c.rom));
    EXPECT_TRUE(project.tpGroups.Empty());
  }
}

// Six names lead to five tables, because the last font.tbl repeats the first. Names are compared
// without regard to case but keep the spelling of the file, and the number goes on counting: font,
// font1, FONT2, font3. A file name that consists of nothing but an extension gives the table the
// name TBL.
TEST_F(LegacyProjectTest, TablesAreNamedAfterTheirFilesWithNumbersForDuplicates) {
  const std::string table = "41=A\nends\n*00\n";
  for (const char* name : {"a/font.tbl", "b/FONT.TBL", "c/font.dat", "d/.tbl"})
    folder.WriteFile(name, table);
  ASSERT_TRUE(
      ImportText("[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[DEFINEGROUP] = G\n[TABLESSTART]\n"
                 "font.tbl\na/font.tbl\nb/FONT.TBL\nc/font.dat\nd/.tbl\nfont.tbl\n[TABLESEND]\n"
                 "[GROUPEND]\n[PROJECTEND]\n"))
      << ToUtf8(failure.text);
  std::vector<std::u16string> names;
  for (const TTable& t : project.tpTables) names.push_back(t.tbName);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"font", u"font1", u"FONT2", u"font3", u"TBL"}));
}

TEST_F(LegacyProjectTest, WorkingFolderIsNeverChanged) {
  const std::filesystem::path before = std::filesystem::current_path();
  // Relative names are taken against the project folder, not the working folder.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  // The folder is read back instead of reusing the path that was set, because the system may
  // report it in another spelling, for example with links resolved.
  const std::filesystem::path elsewhere = std::filesystem::current_path();
  const bool ok = Import("basic.tpj");
  const std::filesystem::path during = std::filesystem::current_path();
  // The working folder belongs to the whole process. It is restored before the first assertion,
  // since a failing ASSERT leaves the function at once and would let later tests run in the wrong
  // folder.
  std::filesystem::current_path(before);
  ASSERT_TRUE(ok) << ToUtf8(failure.text);
  EXPECT_EQ(during, elsewhere);
  EXPECT_EQ(project.tpSourceROM, PathOf("game.bin"));

  // A project file named relative to the working folder still gets its full folder.
  ResetProject(project);
  std::filesystem::current_path(folder.path());
  const std::filesystem::path inside = std::filesystem::current_path();
  // The importer is called directly because the fixture's Import turns every name into a full path
  // first, which would hide the relative name this part is about.
  const bool relativeOk = ImportLegacyProject(project, u"basic.tpj", ConsoleLoadHooks(), &failure);
  const std::filesystem::path after = std::filesystem::current_path();
  std::filesystem::current_path(before);
  ASSERT_TRUE(relativeOk) << ToUtf8(failure.text);
  EXPECT_EQ(after, inside);
  EXPECT_EQ(project.tpDirectory, PathOf(""));
  EXPECT_EQ(project.tpTables.First()->tbFileName, PathOf("font.tbl"));
}

}  // namespace
}  // namespace trelvan::test
