// Project files laid out by hand from the format, in the older forms our writer no longer
// produces: no archive comment (DOS names), zero-ended and UTF-16 strings, old flag words,
// pointers without insertion fields, Windows relative paths.
#include <gtest/gtest.h>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using namespace test;

// The low two bits tell how the code page is given, and 3 means it is stored in the bits above
// them. For 1251 the word is 1251 * 4 + 3 = 5007 (0x138F), whose top byte is 0, so by itself it
// announces no flag word.
constexpr uint32_t kNoFlagsWord(uint32_t codePage) {
  return codePage * 4 + 3;
}

// SetUp lays the ROMs and the emulator on disk; Open then stores an archive among them and loads
// it into project_, leaving the result in ok_ for the test to assert. sinks_ records what loading
// reports.
class CompatibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string rom(0x100, '\0');
    // Two 16-bit values, 0x0040 at 0x10 and 0x0048 at 0x12, point at the strings below. The
    // explicit length is needed because a literal that starts with a zero byte would otherwise
    // give an empty string.
    rom.replace(0x10, 4, std::string("\x00\x40\x00\x48", 4));  // big-endian pointers
    rom.replace(0x40, 3, "HI\xFF");
    rom.replace(0x48, 3, "OK\xFF");
    folder_.WriteFile("proj/roms/game.rom", rom);
    // Lies outside proj, so a relative name has to climb with ".." to reach it.
    folder_.WriteFile("out/dest.rom", "dest");
    folder_.WriteFile("emu/run-emu", "#!");
  }

  // The archive's stem is matched by its data member, old.tdt, and the relative ROM names are
  // resolved from its folder, proj.
  std::u16string Open(const std::string& archive, bool console = false) {
    folder_.WriteFile("proj/old.tpx", archive);
    const std::u16string path = WidePath(folder_.path() / "proj" / "old.tpx");
    ok_ = ReadProjectArchive(project_, path, console ? ConsoleLoadHooks() : MessageListLoadHooks());
    return path;
  }

  ProjectEnvironment environment_;
  TempFolder folder_;
  RecordingSinks sinks_;
  TProject project_;
  bool ok_ = false;
};

TEST_F(CompatibilityTest, ReadsAnOlderArchiveWithDosNamesAndOldForms) {
  // The words carry no labels, so a missing or extra one shifts everything after it. The two
  // pointer records at the end show both forms: the first has four words before its table indexes
  // (position, value, reference, flags), the second has six, because bit 31 of 0x80000000
  // announces an insertion position and reference. Both close with the parameter bytes and the
  // number of stored texts, 1 and 0.
  const std::string data =
      DataBytes()
          .Raw("TRELVAN7")
          .ZeroEnded("roms\\game.rom")
          .ZeroEnded("..\\out\\dest.rom")
          .Int(kNoFlagsWord(1251))  // bit 24 clear: no flag word, the table count follows
          .Int(1)
          .ZeroEnded("Table \xB0")  // names in the ANSI code page (1252)
          .Int(1)
          .ZeroEnded("Group \xB7")
          .ZeroEnded("standard.tpl")
          .Int(0)  // no dictionary
          .Int(1)
          .Int(0x80)
          .Int(0x20)
          .Int(1)
          .Utf16Ended(u"Liste")
          .Int(0)
          .Int(-1)
          .Int(-1)
          .Int(0)
          .Int(0)
          .Int(0)
          .Int(2)
          .Int(1)
          .Int(1)
          .Int(0)
          .Int(0)
          .Int(1)
          .Int(0)
          .Int(0)
          .Int(0)  // old flags: big-endian, then three more words
          .Int(1)
          .Int(1)
          .Int(2)
          .Int(1)
          .ZeroEnded("Z\xE4hler")
          .Int(1)
          .Int(4)
          .Int(3)
          .Int(2)
          // Old pointer record: flags without bit 31, no insertion fields.
          .Int(0x10)
          .Int(0x40)
          .Int(7)
          .Int(1)
          .Int(0)
          .Int(5)
          .Counted("")
          .Int(1)
          .Int(0x12)
          .Int(0x48)
          .Int(0)
          .Int(0x80000000)
          .Int(0x300)
          .Int(9)
          .Int(0)
          .Int(0)
          .Counted("ab")
          .Int(0)
          .str();
  // Five entries map a byte to a letter; FF under "ends" closes a string and is not counted among
  // the five.
  const std::string table = "41=A\r\n48=H\r\n49=I\r\n4B=K\r\n4F=O\r\nends\r\nFF\r\n";
  // Encoded in the project's code page 1251, unlike the names, and holding a single record because
  // just the first pointer stores a text.
  const std::string texts = WideToCodePage(1251, u"Привет\r\n{END}\r\n\r\n");
  // Member names in code page 866, as archives without a comment have them.
  Open(BuildZip(
           {{"Table \xF8.tbl", table, false},
            {"Group \xFA.txt", texts, true},
            {"old.cfg",
             WideToCodePage(1252, WidePath(folder_.path() / "emu" / "run-emu") + u"\r\nmore\r\n"),
             false},
            {"old.tdt", data, true}}),
       true);
  // Stops here on failure, since the checks below dereference list items, and prints the console
  // output as the reason.
  ASSERT_TRUE(ok_) << ToUtf8(sinks_.console);
  EXPECT_TRUE(sinks_.messages.empty());

  EXPECT_EQ(project_.tpSourceROM, WidePath(folder_.path() / "proj" / "roms" / "game.rom"));
  EXPECT_EQ(project_.tpDestinationROM, WidePath(folder_.path() / "out" / "dest.rom"));
  // The first line of old.cfg is the emulator; the second line, "more", does not become part of
  // it.
  EXPECT_EQ(project_.tpEmulator, WidePath(folder_.path() / "emu" / "run-emu"));
  EXPECT_EQ(project_.GetCodePage(), 1251u);
  EXPECT_EQ(project_.tpFlags, 0);
  ASSERT_EQ(project_.tpTables.Count(), 1);
  // The table name is stored in two encodings that must decode alike for the member to be found:
  // 0xB0 in 1252 and 0xF8 in 866 are both the degree sign. For the group, 0xB7 and 0xFA both give
  // the middle dot.
  EXPECT_EQ(project_.tpTables.First()->tbName, u"Table °");
  EXPECT_EQ(project_.tpTables.First()->tbFileName, u"Table °.tbl");
  EXPECT_EQ(project_.tpTables.First()->tbCharCount(), 5);

  ASSERT_EQ(project_.tpGroups.Count(), 1);
  const TGroup& group = *project_.tpGroups.First();
  EXPECT_EQ(group.grName, u"Group ·");
  EXPECT_EQ(group.grPlugin, u"standard.tpl");
  ASSERT_EQ(group.grBlocks.Count(), 1);
  EXPECT_EQ(group.grBlocks.First()->blStart, 0x80);
  ASSERT_EQ(group.grPtrTables.Count(), 1);
  const TPointerTable& table1 = *group.grPtrTables.First();
  EXPECT_EQ(table1.ptName, u"Liste");
  EXPECT_TRUE(table1.ptBIG_ENDIAN);
  EXPECT_FALSE(table1.ptAutoPtrStart);
  EXPECT_TRUE(table1.ptSeekSame) << "old files keep the default";
  EXPECT_FALSE(table1.ptNotInSource);
  EXPECT_FALSE(table1.ptDest);
  ASSERT_EQ(table1.ptVariables.items.Count(), 1);
  // 0xE4 is "ä" in 1252 but "д" in 1251, so this shows that names do not follow the project's code
  // page.
  EXPECT_EQ(table1.ptVariables.items.First()->vrName, u"Zähler");
  EXPECT_TRUE(table1.ptVariables.items.First()->vrBefore);
  EXPECT_EQ(table1.ptVariables.items.First()->vrType, vtLongInt);
  EXPECT_EQ(table1.ptVariables.items.First()->vrFlags, 3);

  ASSERT_EQ(table1.ptPointers.Count(), 2);
  const TPointer& old = *table1.ptPointers.First();
  // Bit 0 of the flag word marks a fixed pointer: the old record holds 1, while 0x80000000 in the
  // second record has the bit clear.
  EXPECT_TRUE(old.pnFixed);
  EXPECT_EQ(old.pnInsertPos, 0x10) << "taken from pnPos";
  EXPECT_EQ(old.pnInsertRef, 7) << "taken from pnReference";
  EXPECT_EQ(old.pnTable1, project_.tpTables.First());
  EXPECT_EQ(old.pnTable2, nullptr) << "an index beyond the list is no table";
  ASSERT_EQ(old.pnStrings.Count(), 1);
  EXPECT_EQ(old.pnStrings.First()->stOriginal, "HI\xFF");
  EXPECT_EQ(old.pnStrings.First()->stNew, u"Привет");
  const TPointer& current = *table1.ptPointers.ItemAt(1);
  EXPECT_FALSE(current.pnFixed);
  EXPECT_EQ(current.pnInsertPos, 0x300);
  EXPECT_EQ(current.pnInsertRef, 9);
  EXPECT_EQ(current.pnParamData, "ab");
  // The record gives a text count of 0, yet the pointer still gets one string, taken from the ROM
  // at 0x48 up to the end code FF.
  ASSERT_EQ(current.pnStrings.Count(), 1);
  EXPECT_EQ(current.pnStrings.First()->stOriginal, "OK\xFF");
  EXPECT_EQ(current.pnStrings.First()->stNew, u"OK/FF") << "no stored text: decoded original";
}

// Low bits 0, 1 and 2 select the system page, 1200 and 932, and 3 takes the page from the word
// itself. A top byte of 1 adds a flag word: 0x0100138F still means page 1251, so the top byte must
// be kept out of the page number.
TEST_F(CompatibilityTest, CodePageWordSelectsTheCodePageAndTheFlagWord) {
  struct Case {
    uint32_t word;
    uint32_t codePage;
    int32_t flags;
  } const cases[] = {
      {0, SystemAnsiCodePage(), 0},
      {1, 1200, 0},
      {2, 932, 0},
      {kNoFlagsWord(1251), 1251, 0},
      {kNoFlagsWord(1251) | (1u << 24), 1251, 0x55},
      {1 | (1u << 24), 1200, 0x55},
      {kNoFlagsWord(1251) | (3u << 24), 1251, 0},  // only a top byte of exactly 1 counts
  };
  for (const auto& c : cases) {
    DataBytes data;
    data.Raw("TRELVAN7").Marked("").Marked("").Int(static_cast<int32_t>(c.word));
    // Follows the rule the reader is expected to apply; with any other top byte, 0x55 would be
    // taken for the table count.
    if ((c.word >> 24) == 1) data.Int(0x55);
    // No tables and no groups, so the archive needs no member besides the data file.
    data.Int(0).Int(0);
    TProject project;
    // Starting from a non-zero value makes an expected 0 prove that loading resets the flags.
    project.tpFlags = 1;
    folder_.WriteFile("proj/cp.tpx", BuildZip({{"cp.tdt", data.str()}},
                                              "\xEF\xBB\xBF[Project]\r\nDOS_FNames=0\r\n"));
    ASSERT_TRUE(ReadProjectArchive(project, WidePath(folder_.path() / "proj" / "cp.tpx"),
                                   ConsoleLoadHooks()))
        << c.word;
    EXPECT_EQ(project.GetCodePage(), c.codePage) << std::hex << c.word;
    EXPECT_EQ(project.tpFlags, c.flags) << std::hex << c.word;
  }
}

TEST_F(CompatibilityTest, CommentDecidesNameCodePageAndEmulator) {
  // The only table is named "Ж" (D0 96 in UTF-8), so loading depends on finding a member whose
  // decoded name is "Ж.tbl".
  const std::string data = DataBytes()
                               .Raw("TRELVAN7")
                               .Marked("")
                               .Marked("")
                               .Int(kNoFlagsWord(65001) | (1u << 24))
                               .Int(1)
                               .Int(1)
                               .Marked("\xD0\x96")
                               .Int(0)
                               .str();
  struct Case {
    std::string comment;
    std::string memberName;
    bool loads;
    std::u16string emulator;
  } const cases[] = {
      // Key names and the section name in any case; DOS_FNames false keeps UTF-8 names.
      {"\xEF\xBB\xBF[project]\r\nemulator=/opt/emü\r\ndos_fnames=False\r\n", "\xD0\x96.tbl", true,
       u"/opt/emü"},
      {"[Project]\r\nDOS_FNames=0\r\n", "\xD0\x96.tbl", true, u""},
      // DOS names: the UTF-8 bytes of the member name read as code page 866 no longer match.
      {"[Project]\r\nDOS_FNames=1\r\n", "\xD0\x96.tbl", false, u""},
      {"", "\xD0\x96.tbl", false, u""},
  };
  // The ASCII name c.tdt reads the same in both encodings, so what goes missing in the failing
  // cases is the table: D0 96 turns into "╨Ц" in code page 866.
  for (const auto& c : cases) {
    TProject project;
    folder_.WriteFile("proj/c.tpx",
                      BuildZip({{c.memberName, "41=A\r\n"}, {"c.tdt", data}}, c.comment));
    EXPECT_EQ(ReadProjectArchive(project, WidePath(folder_.path() / "proj" / "c.tpx"),
                                 MessageListLoadHooks()),
              c.loads)
        << c.comment;
    // The emulator path is expected just as the comment spells it, although the test creates no
    // such file.
    if (c.loads) {
      EXPECT_EQ(project.tpEmulator, c.emulator) << c.comment;
    }
  }
}

}  // namespace
}  // namespace trelvan
