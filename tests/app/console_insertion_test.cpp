/*
 * Starts the built program with "-i" on small projects written into a temporary folder, then
 * compares its output, its exit code and the destination ROM byte by byte. The fixture builds ROM
 * and project from a TSetup, so a test states only what differs from the default. The first tests
 * call the console hooks and report lines directly. The last ones, compiled when
 * TRELVAN_DEMO_GENERATOR is defined, also read the demo project in this process, for which the
 * plug-ins must be loaded first. Exit code 0 means everything went in, 1 that some text had no
 * room or no code, 2 that the run could not be done.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/console_hooks.h"
#include "common/demo_project.h"
#include "common/recording_sinks.h"
#include "common/run_program.h"
#include "common/temp_folder.h"
#include "exchange/bps_patch.h"
#include "exchange/ips_patch.h"
#include "exchange/patch_file.h"
#include "exchange/project_file.h"
#include "jobs/group_insertion.h"
#include "jobs/insert_report_lines.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/utf.h"
#include "tables/table_items.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::TempFolder;

const std::string kProgram = std::string(TRELVAN_BIN_DIR) + "/trelvan7";
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The unit word follows the last digits: 1, 21, 101 and 1001 take "byte", while 11 and 111 take
// "bytes", as 0 does. The hexadecimal count has no leading zeros, so 5 gives $5 and 1001 gives
// $3E9.
TEST(ConsoleHooks, NotEnoughSpaceLineGivesTheCountTwiceAndTheUnitWord) {
  const std::pair<int32_t, const char*> cases[] = {
      {1, "1 ($1) byte."},       {2, "2 ($2) bytes."},        {5, "5 ($5) bytes."},
      {11, "11 ($B) bytes."},    {12, "12 ($C) bytes."},      {21, "21 ($15) byte."},
      {22, "22 ($16) bytes."},   {101, "101 ($65) byte."},    {111, "111 ($6F) bytes."},
      {255, "255 ($FF) bytes."}, {1001, "1001 ($3E9) byte."}, {0, "0 ($0) bytes."},
  };
  for (const auto& [count, tail] : cases)
    EXPECT_EQ(NotEnoughSpaceLine(u"Menu", count),
              u"\"Menu\" - not enough space for " + FromUtf8(tail));
}

TEST(ConsoleHooks, StartsAndShortfallsAreLinesAndProgressIsSilent) {
  // Must exist before the hooks are called, as it collects the console text they write.
  test::RecordingSinks sinks;
  const TInsertionHooks hooks = ConsoleInsertionHooks();
  // The "%s" is part of the name and has to come out unchanged, which would fail if a name were
  // ever used as a format string.
  hooks.groupStarted(u"Menu %s", 12);
  hooks.ptrTableStarted(u"Items", 4);
  // The two progress calls have no counterpart in the expected text: a line from either would
  // break the comparison.
  hooks.ptrTableProgress(1);
  hooks.groupProgress(1);
  hooks.ptrTableStarted(u"", 4);
  hooks.notEnoughSpace(u"Menu %s", 11);
  EXPECT_EQ(sinks.console,
            u"Working with \"Menu %s\" group...\n"
            u"Inserting \"Items\" string list...\n"
            u"Inserting \"\" string list...\n"
            u"\"Menu %s\" - not enough space for 11 ($B) bytes.\n");
}

TEST(ConsoleHooks, GroupReportLinesNameStringsThenRanges) {
  TGroupInsertReport report;
  report.groupName = u"Menu";
  report.allInserted = false;
  // Two strings without room, one short by a single byte, so both the singular and the plural unit
  // are covered.
  for (const auto& [number, bytes] : {std::pair{4, 1}, {5, 12}}) {
    TStringWithoutRoom& failed = report.withoutRoom.emplace_back();
    failed.string.listName = u"Items";
    failed.string.number = number;
    failed.bytes = bytes;
  }
  TUnwritableString& names = report.unwritable.emplace_back();
  names.string.listName = u"Names";
  names.string.number = 2;
  // Three kinds of character: a printable one is shown with its code point, the line feed by code
  // point alone so that the report stays on one line, and one beyond FFFFh needs five digits.
  names.characters = U"\u00E9\n\U0001F600";
  // Each entry is start, length and bytes used. 100h with 16 bytes ends at 10Fh, and 16 less 3
  // leaves 13 free. Addresses have at least four digits and grow when needed, as with 12345h. The
  // empty range at 80h prints its start as its end, not 7Fh.
  report.ranges = {{0x100, 16, 3}, {0x12345, 1, 0}, {0x80, 0, 0}, {0, 2, 2}};
  std::u16string text;
  for (const std::u16string& line : GroupReportLines(report)) text += line + u"\n";
  EXPECT_EQ(text,
            u"\"Items\" string 4 found no room (1 byte).\n"
            u"\"Items\" string 5 found no room (12 bytes).\n"
            u"\"Names\" string 2: no code in the table for \u00E9 (U+00E9), U+000A, "
            u"\U0001F600 (U+1F600).\n"
            u"\"Menu\" $0100-$010F: 3 of 16 bytes used, 13 free.\n"
            u"\"Menu\" $12345-$12345: 0 of 1 byte used, 1 free.\n"
            u"\"Menu\" $0080-$0080: 0 of 0 bytes used, 0 free.\n"
            u"\"Menu\" $0000-$0001: 2 of 2 bytes used, 0 free.\n");
  EXPECT_TRUE(GroupReportLines(TGroupInsertReport{}).empty());
}

// The whole run, through the real program, on a project written with the real writer.
//
// Source ROM: 2-byte pointers at 0 and 2 to "AB" at 20h and "CD" at 30h (FF ends a string).
// Destination: the same with EEh in 04h-1Fh and 40h-5Fh, where old text would be.
constexpr size_t kRomSize = 0x60;

// The length 4 is given because the pointer bytes contain zeros, at which a plain literal would
// end. Pointers are stored low byte first, so 20h 00h leads to 20h. Bytes that belong to neither a
// pointer nor a text are 11h.
std::string SourceRom() {
  std::string rom(kRomSize, '\x11');
  rom.replace(0, 4, std::string("\x20\x00\x30\x00", 4));
  rom.replace(0x20, 3, "AB\xFF");
  rom.replace(0x30, 3, "CD\xFF");
  return rom;
}

std::string DestinationRom() {
  std::string rom = SourceRom();
  // 04h plus 1Ch is 20h, so the filler stops right before "AB"; the second block runs from 40h to
  // the end of the ROM at 60h. A byte that a run clears or overwrites stands out against EEh.
  rom.replace(0x04, 0x1C, std::string(0x1C, '\xEE'));
  rom.replace(0x40, 0x20, std::string(0x20, '\xEE'));
  return rom;
}

// Overwrites as many bytes as are given, so the size stays the same while they end inside the ROM;
// beyond its end the string would grow. A plain literal stops at its first zero byte, which is why
// callers with zeros pass a std::string with a length.
void Put(std::string& rom, size_t at, std::string_view bytes) {
  rom.replace(at, bytes.size(), bytes);
}

/// The destination after both strings fitted: the two pointers point into the cleared range,
/// which holds the texts and zeros behind them.
std::string FittedRom() {
  std::string rom = DestinationRom();
  // "HELLO" and its end code take 6 bytes from 40h, so the second text starts at 46h. Together
  // they take 9 bytes, and 7 zeros fill the range of 16.
  Put(rom, 0, std::string("\x40\x00\x46\x00", 4));
  Put(rom, 0x40, std::string("HELLO\xFFHI\xFF\0\0\0\0\0\0\0", 16));
  return rom;
}

// What a test can change about the project. The defaults give one group with a 16-byte range at
// 40h, given as start and length, in which both texts fit; "/FF" in a text is the end code.
struct TSetup {
  bool withGroup = true;
  std::vector<std::pair<int32_t, int32_t>> ranges = {{0x40, 0x10}};
  std::u16string first = u"HELLO/FF";
  std::u16string second = u"HI/FF";
  std::vector<std::pair<std::string, std::u16string>> extraChars;  // code, text
};

class ConsoleInsertionRun : public testing::Test {
 protected:
  ConsoleInsertionRun() {
    // The list belongs to the whole process, so it is filled by whichever test comes first and
    // left alone afterwards.
    if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
    folder_.WriteFile("game.rom", SourceRom());
  }

  /// Writes the project test.tpx with `destination` as its destination ROM.
  fs::path WriteProject(const TSetup& setup, const fs::path& destination) {
    TProject project;
    project.tpDirectory = FromUtf8(folder_.path().string() + "/");
    project.tpFileName = u"test.tpx";
    project.tpSourceROM = FromUtf8((folder_.path() / "game.rom").string());
    project.tpDestinationROM = FromUtf8(destination.string());
    // 65001 is the Windows number for UTF-8.
    project.SetCodePage(65001);
    TTable& table = *project.tpTables.Add();
    table.tbName = u"Letters";
    // Each capital letter is encoded as its own ASCII byte, so "HELLO" can be looked for as such
    // in the written ROM. Lower-case letters, digits and punctuation have no code unless a test
    // adds one.
    for (char c = 'A'; c <= 'Z'; ++c) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes = std::string(1, c);
      item->tiString = std::u16string(1, c);
    }
    // Extra entries may start with the same letters as others, which is how a test gives the
    // encoder a choice between codes.
    for (const auto& [code, text] : setup.extraChars) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes = code;
      item->tiString = text;
    }
    AddEndItem(table)->tiCodes = "\xFF";
    UpdateTableStats(table);
    // Without a group the project has its table and ROM names but nothing to insert.
    if (setup.withGroup) {
      TGroup& group = *project.tpGroups.Add();
      group.grName = u"Menu";
      group.grPlugin = u"standard.tpl";
      for (auto [start, count] : setup.ranges) {
        TBlock& block = *group.grBlocks.Add();
        block.blStart = start;
        block.blCount = count;
      }
      TPointerTable& list = *group.AddPtrTable();
      list.ptName = u"Items";
      list.ptSrcTable = &table;
      list.SetPointerSize(2);
      // First fit in list order: the layout below does not depend on the best-fit heuristic.
      list.ptSeekSame = false;
      const std::pair<int32_t, std::u16string> entries[] = {{0x20, setup.first},
                                                            {0x30, setup.second}};
      for (int32_t i = 0; i < 2; ++i) {
        TPointer& pointer = *list.ptPointers.Add();
        // The pointer is written back where it was read: 0 for the first and 2 for the second,
        // matching the two-byte pointer size set above.
        pointer.pnPos = pointer.pnInsertPos = 2 * i;
        pointer.pnPtr = entries[i].first;
        pointer.pnTable1 = pointer.pnTable2 = &table;
        TString& string = *pointer.pnStrings.Add();
        // Both original texts are two letters and an end code, hence 3 bytes from the place the
        // pointer leads to. The replacement may be longer or shorter.
        string.stOriginal = SourceRom().substr(static_cast<size_t>(entries[i].first), 3);
        string.stNew = entries[i].second;
      }
    }
    // Kept alive while the archive is written, so that messages from the writer are collected here
    // and not mixed into the test output.
    test::RecordingSinks quiet;
    EXPECT_TRUE(WriteProjectArchive(project)) << "cannot write the test project";
    return folder_.path() / "test.tpx";
  }

  // The project always comes directly after "-i", and further switches follow it, as the argument
  // parser takes the first name as the project.
  test::ProgramResult Run(const fs::path& projectFile, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"-i", projectFile.string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(kProgram, args, "", kNoDisplay);
  }

  // The opening lines of a run whose project and ROMs load without complaint. Tests append what
  // they expect after it, so the comparison covers the whole output and an additional line
  // anywhere fails.
  static std::string Loaded(const fs::path& projectFile) {
    return "Loading libraries... Done.\nLoading \"" + projectFile.string() +
           "\"... Done.\nInserting text...\n";
  }

  // A set, because directory order is not defined. Taken before and after a run, two of them show
  // whether the program left a file behind or removed one.
  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  TempFolder folder_;
};

// What the engine says for the one group with its one list: two passes over the list, then the
// containment and placement passes over all strings, which have no list name.
const std::string kMenuPasses =
    "Working with \"Menu\" group...\n"
    "Inserting \"Items\" string list...\n"
    "Inserting \"Items\" string list...\n"
    "Inserting \"\" string list...\n"
    "Inserting \"\" string list...\n";

// After the group: both texts (6 and 3 bytes) in its one range.
const std::string kMenuFitted = "\"Menu\" $0040-$004F: 9 of 16 bytes used, 7 free.\n";

// Comparing the whole file also covers what must not change: the old texts at 20h and 30h and the
// EEh filler outside the range.
TEST_F(ConsoleInsertionRun, EverythingFitsRewritesRangesAndPointersOnly) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  const fs::path project = WriteProject({}, destination);

  const auto result = Run(project);

  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + kMenuFitted);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("out.rom"), FittedRom());
  EXPECT_EQ(folder_.ReadFile("game.rom"), SourceRom()) << "the source ROM is only read";
}

// A large project makes the program start itself again with other allocator settings: the run
// must look exactly like the small one, each line once, and write the same bytes.
TEST_F(ConsoleInsertionRun, LargeProjectRunsLikeASmallOne) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  TSetup setup;
  // The fixed seed makes the same table on every run, so a failure can be repeated.
  std::mt19937 random(16);
  std::uniform_int_distribution<int> letter(0x430, 0x44F);
  // 12000 entries with two-byte codes from 8000h to AEDFh, high byte first. Their first byte is
  // never a capital letter or FFh, and their Cyrillic texts do not occur in "HELLO" or "HI", so
  // the table grows while the inserted bytes stay the same.
  for (int code = 0x8000; code < 0x8000 + 12000; ++code) {
    std::u16string text;
    for (int i = 0; i < 10; ++i) text += static_cast<char16_t>(letter(random));
    setup.extraChars.emplace_back(
        std::string{static_cast<char>(code >> 8), static_cast<char>(code)}, text);
  }
  const fs::path project = WriteProject(setup, destination);
  // Stops the test if the project file turns out small, since the run would then pass without
  // having started itself again.
  ASSERT_GT(fs::file_size(project), 64u * 1024) << "too small to be started again";

  const auto result = Run(project);

  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + kMenuFitted);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("out.rom"), FittedRom());
}

TEST_F(ConsoleInsertionRun, TextThatDoesNotFitIsReportedWithItsSizeAndTheRestIsWritten) {
  // 20 letters and the end code: 21 bytes; 10 letters: 11. The short second string fits.
  const std::pair<std::u16string, std::string> cases[] = {
      {u"ABCDEFGHIJKLMNOPQRST/FF",
       "\"Menu\" - not enough space for 21 ($15) byte.\n"
       "\"Items\" string 1 found no room (21 byte).\n"},
      {u"ABCDEFGHIJ/FF",
       "\"Menu\" - not enough space for 11 ($B) bytes.\n"
       "\"Items\" string 1 found no room (11 bytes).\n"},
  };
  for (const auto& [tooLong, line] : cases) {
    SCOPED_TRACE(line);
    const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
    TSetup setup;
    // Four bytes hold "HI" and its end code, 3 bytes, but neither of the long texts. The string
    // that fails comes first, so the case also shows that the run carries on after it.
    setup.ranges = {{0x40, 4}};
    setup.first = tooLong;
    const fs::path project = WriteProject(setup, destination);

    const auto result = Run(project);

    EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + line +
                                 "\"Menu\" $0040-$0043: 3 of 4 bytes used, 1 free.\n");
    EXPECT_EQ(result.exitCode, 1);
    // Starts from the untouched destination: one zero fills the range behind "HI", and from 44h on
    // the EEh filler must remain.
    std::string expected = DestinationRom();
    Put(expected, 2, std::string("\x40\x00", 2));  // the first pointer keeps its old value
    Put(expected, 0x40, std::string("HI\xFF\0", 4));
    EXPECT_EQ(folder_.ReadFile("out.rom"), expected);
  }
}

TEST_F(ConsoleInsertionRun, DestinationShorterThanTheHighestRangeGrowsWithZeros) {
  // The file is cut at 30h, so it ends before the range at 48h begins.
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom().substr(0, 0x30));
  TSetup setup;
  setup.ranges = {{0x48, 0x10}};
  const fs::path project = WriteProject(setup, destination);

  const auto result = Run(project);

  EXPECT_EQ(result.output,
            Loaded(project) + kMenuPasses + "\"Menu\" $0048-$0057: 9 of 16 bytes used, 7 free.\n");
  EXPECT_EQ(result.exitCode, 0);
  // The range ends at 48h plus 10h, 58h, which is 28h more than the 30h bytes the file had. The
  // second text starts 6 bytes into the range, so its pointer is 4Eh. Bytes 30h to 47h are zeros,
  // not the "CD" that the source ROM has there.
  std::string expected = DestinationRom().substr(0, 0x30) + std::string(0x28, '\0');
  Put(expected, 0, std::string("\x48\x00\x4E\x00", 4));
  Put(expected, 0x48, "HELLO\xFFHI\xFF");
  EXPECT_EQ(folder_.ReadFile("out.rom"), expected);
}

TEST_F(ConsoleInsertionRun, ProjectWithoutGroupsLeavesTheDestinationFileAlone) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  TSetup setup;
  setup.withGroup = false;
  const fs::path project = WriteProject(setup, destination);
  // File contents alone would not show a rewrite with the same bytes, so inode and modification
  // time are taken before the run.
  struct stat before {};
  ASSERT_EQ(::stat(destination.c_str(), &before), 0);
  const auto entries = FolderEntries();

  const auto result = Run(project);

  // No group line may follow the opening lines, yet the run counts as a success.
  EXPECT_EQ(result.output, Loaded(project));
  EXPECT_EQ(result.exitCode, 0);
  struct stat after {};
  ASSERT_EQ(::stat(destination.c_str(), &after), 0);
  // Replacing the file would give it a new inode; rewriting it in place a new time.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(FolderEntries(), entries);
}

TEST_F(ConsoleInsertionRun, MissingProjectFileFailsToLoad) {
  // Never created; the run must report it by name and stop before it gets to inserting text.
  const fs::path project = folder_.path() / "missing.tpx";

  const auto result = Run(project);

  EXPECT_EQ(result.output, "Loading libraries... Done.\nLoading \"" + project.string() +
                               "\"... \nUnable to load file '" + project.string() +
                               "'.\nFailed.\n");
  EXPECT_EQ(result.exitCode, 2);
}

TEST_F(ConsoleInsertionRun, DestinationThatCannotBeLoadedEndsSilentlyAfterInsertingText) {
  // A missing file and a folder are both "not found" to the loader, which drops the name.
  for (const bool folder : {false, true}) {
    // Names the case in a failure message, as both go through the same checks.
    SCOPED_TRACE(folder ? "folder" : "missing file");
    const fs::path destination = folder_.path() / (folder ? "folder.rom" : "missing.rom");
    if (folder) fs::create_directory(destination);
    const fs::path project = WriteProject({}, destination);

    const auto result = Run(project);

    // The absent ROM does not make loading fail: the project still ends with "Done." and the run
    // goes on to "Inserting text...". Only the exit code tells that it stopped there.
    EXPECT_EQ(result.output, "Loading libraries... Done.\nLoading \"" + project.string() +
                                 "\"... \nFile \"" + destination.string() +
                                 "\" not found.\nDone.\nInserting text...\n");
    EXPECT_EQ(result.exitCode, 2);
    // In the first case no file may have been created under the name; in the second the folder
    // must still be there, and empty.
    EXPECT_EQ(fs::exists(destination), folder);
    if (folder) {
      EXPECT_TRUE(fs::is_empty(destination));
    }
  }
}

TEST_F(ConsoleInsertionRun, DestinationThatCannotBeWrittenStaysAsItWas) {
  // The new ROM is written beside the old one first; at the file-name length limit there is no
  // room for the temporary name, which fails even for the superuser.
  const std::string name = std::string(246, 'd') + ".rom";
  const fs::path destination = folder_.WriteFile(name, DestinationRom());
  const fs::path project = WriteProject({}, destination);
  const auto entries = FolderEntries();

  const auto result = Run(project);

  // The range line comes before the failure, as the layout is worked out in memory and reported
  // before the file is written.
  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + kMenuFitted +
                               "Unable to insert text to \"" + destination.string() + "\".\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(folder_.ReadFile(name), DestinationRom());
  EXPECT_EQ(FolderEntries(), entries) << "no temporary file may stay behind";
}

// As after "ulimit -f": the ROM cannot be written whole, which must be a failed write with
// its line, not the end of the program by SIGXFSZ with a temporary file left behind.
TEST_F(ConsoleInsertionRun, FileSizeLimitMakesTheWriteFailWithItsLine) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  const fs::path project = WriteProject({}, destination);
  const auto entries = FolderEntries();

  // Half the ROM's size lets the write begin but not finish, so this reaches a different failure
  // from a temporary file that cannot be created at all.
  const auto result = test::RunProgramWithFileSizeLimit(kRomSize / 2, kProgram,
                                                        {"-i", project.string()}, kNoDisplay);

  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + kMenuFitted +
                               "Unable to insert text to \"" + destination.string() + "\".\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(folder_.ReadFile("out.rom"), DestinationRom());
  EXPECT_EQ(FolderEntries(), entries) << "no temporary file may stay behind";
}

TEST_F(ConsoleInsertionRun, RangesOutsideAnyImageAreSkippedWithALine) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  TSetup setup;
  // Before the start of the ROM, beyond the largest image, and one good range.
  setup.ranges = {{-8, 16}, {0x7FFFFFF0, 0x100}, {0x40, 0x10}};
  const fs::path project = WriteProject(setup, destination);

  const auto result = Run(project);

  EXPECT_EQ(result.output,
            Loaded(project) +
                "\"Menu\" - insert range at -8 (16 bytes) lies outside the ROM image; skipped.\n"
                "\"Menu\" - insert range at 2147483632 (256 bytes) lies outside the ROM image; "
                "skipped.\n" +
                kMenuPasses + kMenuFitted);
  EXPECT_EQ(result.exitCode, 0);
  // Bytes 04h-07h, inside the first range's reach, keep their EEh; the file does not grow.
  EXPECT_EQ(folder_.ReadFile("out.rom"), FittedRom());
}

TEST_F(ConsoleInsertionRun, DestinationThatIsTheSourceRomIsRefused) {
  // The fixture has already written game.rom as the source, so both names lead to one file.
  const fs::path project = WriteProject({}, folder_.path() / "game.rom");

  const auto result = Run(project);

  const std::string source = (folder_.path() / "game.rom").string();
  // The refusal follows the opening lines directly, without a "Working with" line: no group is
  // started.
  EXPECT_EQ(result.output, Loaded(project) + "The destination ROM \"" + source +
                               "\" is the source ROM; it is left unchanged.\n"
                               "Unable to insert text to \"" +
                               source + "\".\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(folder_.ReadFile("game.rom"), SourceRom());
}

// The patch from the source ROM to what the run wrote, made the way the program makes it.
std::string ExpectedPatch(const std::string& name, const std::string& written) {
  // The format follows the file name's ending, as it does in the program. If no IPS patch can be
  // made, the reason is returned as text, which cannot match the patch file and so shows up in the
  // failure.
  if (PatchFormatOf(FromUtf8(name)) == pfBps) return MakeBpsPatch(SourceRom(), written);
  std::u16string error;
  return MakeIpsPatch(SourceRom(), written, error).value_or("none: " + ToUtf8(error));
}

TEST_F(ConsoleInsertionRun, PatchIsWrittenAfterTheRom) {
  // The upper-case name shows that the ending is recognised in either case.
  for (const char* name : {"out.ips", "OUT.BPS"}) {
    SCOPED_TRACE(name);
    const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
    const fs::path project = WriteProject({}, destination);
    const fs::path patch = folder_.path() / name;

    const auto result = Run(project, {"--patch", patch.string()});

    EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + kMenuFitted + "Writing patch \"" +
                                 patch.string() + "\"... Done.\n");
    EXPECT_EQ(result.exitCode, 0);
    const std::string written = folder_.ReadFile("out.rom");
    // Guards the comparison below: had the run changed nothing, a patch of the old destination
    // would match as well.
    EXPECT_NE(written, DestinationRom());
    EXPECT_EQ(folder_.ReadFile(name), ExpectedPatch(name, written));
  }
}

// The destination ends at the range, short of the source ROM: an IPS patch keeps its
// truncation record, which some patchers refuse, and says so; BPS gives the size itself.
TEST_F(ConsoleInsertionRun, PatchThatShortensTheRomIsWrittenWithAWarningForIps) {
  const std::pair<const char*, std::string> cases[] = {
      {"out.ips",
       "The patch also shortens the ROM; some patchers refuse or ignore that, so a BPS patch "
       "is the safe choice.\n"},
      {"out.bps", ""},
  };
  // Same ROM and range for both formats; the warning is the only difference expected in the
  // output.
  for (const auto& [name, warning] : cases) {
    SCOPED_TRACE(name);
    const fs::path destination = folder_.WriteFile("out.rom", DestinationRom().substr(0, 0x30));
    TSetup setup;
    setup.ranges = {{0x48, 0x10}};
    const fs::path project = WriteProject(setup, destination);
    const fs::path patch = folder_.path() / name;

    const auto result = Run(project, {"--patch", patch.string()});

    EXPECT_EQ(result.output, Loaded(project) + kMenuPasses +
                                 "\"Menu\" $0048-$0057: 9 of 16 bytes used, 7 free.\n" +
                                 "Writing patch \"" + patch.string() + "\"... Done.\n" + warning);
    EXPECT_EQ(result.exitCode, 0);
    const std::string written = folder_.ReadFile("out.rom");
    // 58h bytes are written against 60h in the source, so the patch has to shorten by 8. Without
    // this the warning would have no cause.
    ASSERT_LT(written.size(), SourceRom().size());
    EXPECT_EQ(folder_.ReadFile(name), ExpectedPatch(name, written));
  }
}

TEST_F(ConsoleInsertionRun, PatchIsWrittenAlsoWhenTextDidNotFit) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  TSetup setup;
  // Four bytes take "HI" but not "HELLO", so the ROM is written in part.
  setup.ranges = {{0x40, 4}};
  const fs::path project = WriteProject(setup, destination);

  const auto result = Run(project, {"--patch", (folder_.path() / "out.bps").string()});

  // The exit code stays 1, as for the same shortage without a patch: writing the patch does not
  // hide the text that found no room.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("not enough space"), std::string::npos) << result.output;
  // The patch leads to the ROM as written, with the failed string left out.
  EXPECT_EQ(folder_.ReadFile("out.bps"), ExpectedPatch("out.bps", folder_.ReadFile("out.rom")));
}

TEST_F(ConsoleInsertionRun, PatchThatCannotBeWrittenFailsAfterTheRom) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  const fs::path project = WriteProject({}, destination);
  // The folder "missing" is never made, so the patch cannot be created while the ROM beside the
  // project can.
  const std::string patch = (folder_.path() / "missing" / "out.ips").string();

  const auto result = Run(project, {"--patch", patch});

  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + kMenuFitted + "Writing patch \"" +
                               patch + "\"... Failed: Cannot write \"" + patch + "\".\n");
  // The failed patch decides the exit code, although the insertion itself went well and its result
  // stays on disk.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(folder_.ReadFile("out.rom"), DestinationRom()) << "the ROM is written first";
}

TEST_F(ConsoleInsertionRun, BadArgumentsStopBeforeAnythingIsLoaded) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  const fs::path project = WriteProject({}, destination);
  // Taken after the project is written, so that file is part of the expected folder.
  const auto entries = FolderEntries();
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--patch"}, "\"--patch\" needs the name of the patch file.\n"},
      {{"--patch", "out.txt"}, "The patch file \"out.txt\" must end in .ips or .bps.\n"},
      {{"--fewest-bytes", "--verbose"}, "Unknown argument \"--verbose\".\n"},
  };
  // The runs share one project and ROM, since none of them may get as far as changing either.
  for (const auto& [more, line] : cases) {
    const auto result = Run(project, more);
    // The problem line is the whole output. Even "Loading libraries..." must not appear, so the
    // arguments are checked first.
    EXPECT_EQ(result.output, line);
    EXPECT_EQ(result.exitCode, 2);
  }
  EXPECT_EQ(folder_.ReadFile("out.rom"), DestinationRom());
  EXPECT_EQ(FolderEntries(), entries);
}

// "HEL" on two bytes: the longest match spends four on "HELLO" before the end code, the fewest
// bytes three ("HE", "LL", "O").
TEST_F(ConsoleInsertionRun, FewestBytesSwitchReachesTheEncoder) {
  TSetup setup;
  // Codes of one and two bytes with overlapping texts. "HELLO" comes out as 81h 82h L O or as 80h
  // 83h O; "HI" matches none of the additions and is the same in both runs.
  setup.extraChars = {{"\x80", u"HE"}, {"\x81\x82", u"HEL"}, {"\x83", u"LL"}};
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{}, "\x81\x82LO\xFFHI\xFF"},
      {{"--fewest-bytes"}, "\x80\x83O\xFFHI\xFF"},
  };
  for (const auto& [more, text] : runs) {
    // Written anew for each run, so the second result cannot be left over from the first.
    const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
    const fs::path project = WriteProject(setup, destination);

    const auto result = Run(project, more);

    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Compares just the two texts. Their total length differs by one byte between the modes, and
    // as the second text follows at once, a wrong first length would shift it.
    EXPECT_EQ(folder_.ReadFile("out.rom").substr(0x40, text.size()), text);
  }
}

// Characters without a code are still left out, but every string that had some is named, each
// character once with its code point, and the run ends with 1 although everything fitted.
TEST_F(ConsoleInsertionRun, CharactersWithoutACodeAreNamedPerStringAndEndTheRunWithOne) {
  struct TCase {
    std::u16string first;
    std::u16string second;
    std::string lines;
    std::string written;  // from 40h, the first text then the second
    // Encoded length of the first text with its end code, from which the second pointer is worked
    // out.
    size_t firstLength;
  };
  // In the first case A, B and A remain with the end code, 4 bytes, and "HI" adds 3, hence 7 of 16
  // used. In the second, "~" and the tab occur twice but are named once, the tab without a glyph,
  // and lower-case x counts as a character without a code.
  const TCase cases[] = {
      {u"A\u00E9B~A/FF", u"HI/FF",
       "\"Items\" string 1: no code in the table for \u00E9 (U+00E9), ~ (U+007E).\n"
       "\"Menu\" $0040-$004F: 7 of 16 bytes used, 9 free.\n",
       "ABA\xFFHI\xFF", 4},
      {u"H~I~/FF", u"\tHI\U0001F600\tx/FF",
       "\"Items\" string 1: no code in the table for ~ (U+007E).\n"
       "\"Items\" string 2: no code in the table for U+0009, \U0001F600 (U+1F600), x (U+0078).\n"
       "\"Menu\" $0040-$004F: 6 of 16 bytes used, 10 free.\n",
       "HI\xFFHI\xFF", 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.lines);
    const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
    TSetup setup;
    setup.first = c.first;
    setup.second = c.second;
    const fs::path project = WriteProject(setup, destination);

    const auto result = Run(project);

    EXPECT_EQ(result.output, Loaded(project) + kMenuPasses + c.lines);
    EXPECT_EQ(result.exitCode, 1);
    // The bytes are what the encoder always wrote: the characters left out, nothing else.
    std::string expected = DestinationRom();
    // The second text follows the first directly: 40h plus 4 gives 44h in the first case, 40h plus
    // 3 gives 43h in the second.
    Put(expected, 0, std::string{'\x40', '\0', static_cast<char>(0x40 + c.firstLength), '\0'});
    // Pads the texts to the full range of 16 bytes, since the rest of it is cleared.
    Put(expected, 0x40, c.written + std::string(16 - c.written.size(), '\0'));
    EXPECT_EQ(folder_.ReadFile("out.rom"), expected);
  }
}

TEST_F(ConsoleInsertionRun, EveryRangeGetsALineInRangeOrderEvenWhenEmpty) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  TSetup setup;
  // First fit in range order: the one byte at 50h is too small for either text.
  setup.ranges = {{0x50, 1}, {0x40, 0x10}, {0x58, 0}};
  const fs::path project = WriteProject(setup, destination);

  const auto result = Run(project);

  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses +
                               "\"Menu\" $0050-$0050: 0 of 1 byte used, 1 free.\n" + kMenuFitted +
                               "\"Menu\" $0058-$0058: 0 of 0 bytes used, 0 free.\n");
  EXPECT_EQ(result.exitCode, 0);
  std::string expected = FittedRom();
  // A range is cleared even when no text lands in it, so the EEh at 50h becomes zero. The empty
  // range at 58h leaves its byte alone.
  Put(expected, 0x50, std::string(1, '\0'));
  EXPECT_EQ(folder_.ReadFile("out.rom"), expected);
}

TEST_F(ConsoleInsertionRun, GroupWithoutRangesNamesEveryStringAndPrintsNoRangeLine) {
  const fs::path destination = folder_.WriteFile("out.rom", DestinationRom());
  TSetup setup;
  // The group and its strings remain, so the passes over the list are still announced.
  setup.ranges = {};
  const fs::path project = WriteProject(setup, destination);

  const auto result = Run(project);

  // One shortage line gives the sum for the group, 6 and 3 bytes, and then each string is named
  // with its own size.
  EXPECT_EQ(result.output, Loaded(project) + kMenuPasses +
                               "\"Menu\" - not enough space for 9 ($9) bytes.\n"
                               "\"Items\" string 1 found no room (6 bytes).\n"
                               "\"Items\" string 2 found no room (3 bytes).\n");
  EXPECT_EQ(result.exitCode, 1);
  // With no range nothing is cleared, and both pointers keep their old values.
  EXPECT_EQ(folder_.ReadFile("out.rom"), DestinationRom());
}

TEST(ConsoleInsertionLibraries, NoPluginFolderFailsBeforeTheProject) {
  // A copy of the program without a Lib folder beside it.
  TempFolder folder;
  const fs::path program = folder.path() / "trelvan7";
  fs::copy_file(kProgram, program);
  // Gives the owner every right to the copy, as it is started below.
  fs::permissions(program, fs::perms::owner_all);

  // The project name leads to no file, yet the output says nothing about it, which shows that the
  // libraries come first.
  const auto result = RunProgram(program.string(), {"-i", "whatever.tpx"}, "", kNoDisplay);

  EXPECT_EQ(result.output, "Loading libraries... Failed.\n");
  EXPECT_EQ(result.exitCode, 2);
}

#ifdef TRELVAN_DEMO_GENERATOR
/// The standard plug-ins as the current list, for reading a project in this process.
class TStandardPlugins final {
 public:
  // Setting the folder returns the one used before, which is kept for the destructor. The folder
  // has to be set before LoadPlugins runs.
  TStandardPlugins() : previous_(SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"))) {
    if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
    LoadPlugins(NewCurrentPlugins());
  }
  ~TStandardPlugins() {
    // Undone in reverse: the plug-ins are released first, then the folder is put back for later
    // tests in the same process.
    ReleaseCurrentPlugins();
    SetPluginProgramFolder(previous_);
  }
  // A second copy would release the current plug-ins twice.
  TStandardPlugins(const TStandardPlugins&) = delete;
  TStandardPlugins& operator=(const TStandardPlugins&) = delete;

 private:
  std::u16string previous_;
};

TEST(GroupInsertion, ACancelledRunWritesNothing) {
  // How many times the run asks before the answer turns to "stop": before the first group, and
  // in the middle of the first group's strings.
  for (const int asksBeforeStop : {0, 5}) {
    SCOPED_TRACE(asksBeforeStop);
    TempFolder folder;
    // A new demo project for each pass, so the second one starts from an unchanged ROM.
    test::WriteDemoProject(folder.path());
    // Declared before the project, so that it is destroyed after it and the plug-ins are loaded
    // for as long as the project exists.
    const TStandardPlugins plugins;
    test::RecordingSinks quiet;
    TProject project;
    ASSERT_TRUE(ReadProjectFile(project, FromUtf8((folder.path() / "demo.tpx").string()),
                                MessageListLoadHooks()));
    const std::string before = folder.ReadFile("demo_translated.rom");
    int asked = 0;
    TInsertRunListener listener;
    // Counts and answers in one step. With 5 the first five questions get "go on" and the sixth
    // gets "stop"; with 0 the very first one stops the run.
    listener.cancelled = [&] { return asked++ >= asksBeforeStop; };
    const TInsertRunResult result =
        InsertGroups(project, AllGroups(project), TInsertOptions{}, true, listener);
    EXPECT_EQ(result.status, TInsertStatus::Cancelled);
    // More questions than were let through means that "stop" was really answered; otherwise the
    // run would have ended on its own.
    EXPECT_GT(asked, asksBeforeStop);
    EXPECT_EQ(folder.ReadFile("demo_translated.rom"), before);
  }
}

TEST(ConsoleInsertionDemo, DemoInsertsEveryStringWherePointersAndListsLead) {
  TempFolder folder;
  test::WriteDemoProject(folder.path());
  const fs::path projectFile = folder.path() / "demo.tpx";

  const auto result = RunProgram(kProgram, {"-i", projectFile.string()}, "", kNoDisplay);

  EXPECT_EQ(result.exitCode, 0) << result.output;
  for (const char* line :
       {"Loading libraries... Done.\n", "... Done.\nInserting text...\n",
        "Working with \"Script\" group...\n", "Inserting \"Dialogue\" string list...\n",
        "Working with \"Items\" group...\n", "Inserting \"Item names\" string list...\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << result.output;
  EXPECT_EQ(result.output.find("not enough space"), std::string::npos) << result.output;

  // Read the project back and follow every pointer and list into the written ROM.
  const TStandardPlugins plugins;
  // Collects messages from reading the project in this process. The program above has already
  // finished with its own output.
  test::RecordingSinks quiet;
  TProject project;
  ASSERT_TRUE(ReadProjectFile(project, FromUtf8(projectFile.string()), MessageListLoadHooks()));
  ASSERT_EQ(project.tpGroups.Count(), 2);
  const std::string source = folder.ReadFile("demo.rom");
  const std::string written = folder.ReadFile("demo_translated.rom");
  ASSERT_EQ(written.size(), source.size());
  const bool lineBreaks = LineBreakDisplayFlag(project.tpFlags);
  // One mark for each byte of the ROM, set for the insert ranges here and for the pointers below.
  // What remains unmarked must equal the source at the end. The at() call throws if a range
  // reaches outside the ROM.
  std::vector<bool> mayChange(source.size(), false);
  for (const TGroup& group : project.tpGroups)
    for (const TBlock& block : group.grBlocks)
      for (int32_t i = 0; i < block.blCount; ++i) mayChange.at(block.blStart + i) = true;

  const TPointerTable& dialogue = *project.tpGroups.ItemAt(0)->grPtrTables.First();
  int32_t changed = 0;
  for (const TPointer& pointer : dialogue.ptPointers) {
    const size_t at = static_cast<size_t>(pointer.pnPos);
    // Two bytes, low one first. The unsigned cast keeps a byte of 80h or more from turning into a
    // huge number when widened.
    const size_t target = static_cast<uint8_t>(written.at(at)) |
                          static_cast<size_t>(static_cast<uint8_t>(written.at(at + 1))) << 8;
    mayChange[at] = mayChange[at + 1] = true;
    const TString& string = *pointer.pnStrings.First();
    // Encodes the translation here and looks for it where the written pointer leads, so the test
    // does not depend on where the program chose to place it.
    const std::string bytes = EncodeText(*pointer.pnTable2, string.stNew, 1, lineBreaks);
    EXPECT_EQ(written.substr(target, bytes.size()), bytes) << ToUtf8(string.stNew);
    // Counts texts that differ from the original. Were the translations equal to it, an unchanged
    // ROM would pass the checks above.
    changed += bytes != string.stOriginal;
  }
  EXPECT_GT(changed, dialogue.ptPointers.Count() / 2) << "most of the script is translated";

  // Without pointers the entries follow each other from the start of the list's range.
  const TGroup& items = *project.tpGroups.ItemAt(1);
  std::string entries;
  for (const TPointer& pointer : items.grPtrTables.First()->ptPointers)
    entries += EncodeText(*pointer.pnTable2, pointer.pnStrings.First()->stNew, 1, lineBreaks);
  const TBlock& range = *items.grBlocks.First();
  // The texts joined in list order, then zeros to the end of the range. A gap between two entries
  // or a leftover old byte makes the comparison fail.
  std::string expectedRange = entries + std::string(range.blCount - entries.size(), '\0');
  EXPECT_EQ(written.substr(range.blStart, range.blCount), expectedRange);

  for (size_t i = 0; i < source.size(); ++i) {
    if (!mayChange[i]) {
      // ASSERT ends the test at the first stray byte; EXPECT could print a failure for each one of
      // a whole shifted area.
      ASSERT_EQ(written[i], source[i]) << "byte " << i << " is not text";
    }
  }
}

// In a list without pointers the entries follow each other: a long first item pushes the later
// ones past the end of the range, and each one cut is named.
TEST(ConsoleInsertionDemo, ItemsCutFromAListWithoutPointersAreNamedOneByOne) {
  TempFolder folder;
  test::WriteDemoProject(folder.path());
  const fs::path projectFile = folder.path() / "demo.tpx";
  std::string expected;
  {
    // Lives in a block of its own, so that plug-ins, message sink and project are gone before the
    // program is started on the file.
    const TStandardPlugins plugins;
    test::RecordingSinks quiet;
    TProject project;
    ASSERT_TRUE(ReadProjectFile(project, FromUtf8(projectFile.string()), MessageListLoadHooks()));
    TGroup& items = *project.tpGroups.ItemAt(1);
    TPointerTable& list = *items.grPtrTables.First();
    // 400 letters and the end code take up much of the 512-byte range. The entries follow one
    // another, so this moves the later ones towards its end.
    list.ptPointers.First()->pnStrings.First()->stNew = std::u16string(400, u'A') + u"/FF";
    // The program reads the project from disk, so the longer text has to be saved first.
    ASSERT_TRUE(WriteProjectArchive(project));

    // The entries' ends, one after another from the start of the range.
    const TBlock& range = *items.grBlocks.First();
    // Added in 64 bits, so that start plus length cannot overflow.
    const int64_t end = int64_t{range.blStart} + range.blCount;
    int64_t at = range.blStart;
    int32_t missing = 0;
    int32_t fitted = 0;
    int32_t number = 0;
    std::string cut;
    for (const TPointer& pointer : list.ptPointers) {
      const auto size =
          static_cast<int32_t>(EncodeText(*pointer.pnTable2, pointer.pnStrings.First()->stNew, 1,
                                          LineBreakDisplayFlag(project.tpFlags))
                                   .size());
      ++number;
      // An entry that ends exactly at the end of the range still fits.
      if (at + size > end) {
        missing += size;
        cut += "\"Item names\" string " + std::to_string(number) + " found no room (" +
               std::to_string(size) + " bytes).\n";
      } else {
        fitted += size;
      }
      // Moves on past a cut entry too, so whatever follows it is cut as well, however short. In a
      // range of 10 with sizes 6, 5 and 1, the first fits, the second would end at 11, and the
      // third at 12, although 4 bytes are free.
      at += size;
    }
    // Fewer cut lines than entries minus one means that at least two entries fit.
    ASSERT_GT(number - 1, static_cast<int32_t>(std::count(cut.begin(), cut.end(), '\n')))
        << "the first item fits and pushes later ones out";
    ASSERT_GT(missing, 0) << "the long item must push some out";
    // The order of the report: the group's shortage, a line for each cut entry, then the range.
    // 4000h to 41FFh is 512 bytes, and the entries that fitted make up the used part.
    expected = ToUtf8(NotEnoughSpaceLine(u"Items", missing)) + "\n" + cut +
               "\"Items\" $4000-$41FF: " + std::to_string(fitted) + " of 512 bytes used, " +
               std::to_string(512 - fitted) + " free.\n";
  }

  const auto result = RunProgram(kProgram, {"-i", projectFile.string()}, "", kNoDisplay);

  EXPECT_EQ(result.exitCode, 1) << result.output;
  // Joined to the last pass line, so the report must follow it directly and without a line in
  // between. The rest of the output is not compared here.
  EXPECT_NE(result.output.find("Inserting \"\" string list...\n" + expected), std::string::npos)
      << expected << "----\n"
      << result.output;
}
#endif

}  // namespace
}  // namespace trelvan
