/*
 * Supplies the shared material for tests of a plug-in that breaks its contract: the expected
 * problem for each way of breaking it, a small ROM image, and a saved project over that image.
 * WriteRecordsProject draws the ROM bytes from RecordsRom and the new texts from
 * RecordTranslations, so a test can compute its expectations from the same two functions. The
 * project is built in memory, with its table first because the list and the pointers refer to it,
 * and is then written as an archive.
 */
#include "common/breach_project.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/recording_sinks.h"
#include "model/project.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan::test {

const std::vector<BreachCase>& GetStringsBreaches() {
  static const std::vector<BreachCase> cases = {
      {"no-list", "GetStrings returned no list", "gave no strings"},
      {"empty-list", "GetStrings returned an empty list", "gave no strings"},
      {"negative-length", "GetStrings returned a malformed list: string 1 has the length -4",
       "gave a malformed list"},
      {"huge-length", "GetStrings returned a malformed list: string 1 has the length 1073741824",
       "gave a malformed list"},
      {"null-str", "GetStrings returned a malformed list: string 1 has no bytes for the length 4",
       "gave a malformed list"},
      {"wrong-count", "GetStrings returned a malformed list: the chain ends after 2 of 3 strings",
       "gave a malformed list"},
      {"cycle", "GetStrings returned a malformed list: the chain goes on after the count 2",
       "gave a malformed list"},
      {"last-not-end", "GetStrings returned a malformed list: last is not the end of the chain",
       "gave a malformed list"},
      {"throw", "GetStrings raised an exception: test plug-in failure", "gave no strings"},
      {"throw-other", "GetStrings raised an exception that is not a std::exception",
       "gave no strings"},
  };
  return cases;
}

std::string RecordsRom() {
  std::string rom(0x40, '\x11');
  // The pointers are little-endian: 10 00, 14 00, 18 00. The explicit length 6 is needed because
  // the literal contains zero bytes, at which a plain C string would end.
  rom.replace(0, 6, std::string("\x10\0\x14\0\x18\0", 6));
  // The literal is split after each record because a hex escape takes in all hex digits that
  // follow: \xFF directly before EF would be read as one longer escape. It has exactly 12 bytes,
  // so the image keeps its size of 40h.
  rom.replace(0x10, 12,
              "AB\xFF\xFF"
              "EF\xFF\xFF"
              "!C\xFF\xFF");
  return rom;
}

const std::vector<std::u16string>& RecordTranslations() {
  static const std::vector<std::u16string> texts = {u"XY", u"Q", u"!Z"};
  return texts;
}

std::filesystem::path WriteRecordsProject(const std::filesystem::path& folder,
                                          const std::u16string& plugin,
                                          const std::filesystem::path& destination,
                                          bool withPointers) {
  // Filled only when still empty, so several projects can be written in one process.
  if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
  // The temporary stream is closed at the end of this statement, so the ROM is complete on disk
  // before anything else uses it.
  std::ofstream(folder / "game.rom", std::ios::binary) << RecordsRom();
  TProject project;
  project.tpDirectory = FromUtf8(folder.string() + "/");
  project.tpFileName = u"p.tpx";
  project.tpSourceROM = FromUtf8((folder / "game.rom").string());
  project.tpDestinationROM = FromUtf8(destination.string());
  project.SetCodePage(65001);
  TTable& table = *project.tpTables.Add();
  table.tbName = u"Letters";
  // A letter's code is its own ASCII byte, so the ROM bytes 41 42 read as AB.
  for (char c = 'A'; c <= 'Z'; ++c) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(1, c);
    item->tiString = std::u16string(1, c);
  }
  TTableItem* bang = AddCharItem(table);
  bang->tiCodes = "!";
  bang->tiString = u"!";
  // FF ends a string, which makes AB FF FF a two-letter text in a four-byte record. The statistics
  // are updated after the last item is added, so that they cover the whole table.
  AddEndItem(table)->tiCodes = "\xFF";
  UpdateTableStats(table);

  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Menu";
  group.grPlugin = plugin;
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"Records";
  list.ptSrcTable = list.ptDestTable = &table;
  list.SetPointerSize(withPointers ? 2 : 0);
  list.ptSeekSame = false;  // first fit keeps the records in list order
  list.SetStringLength(4);
  if (withPointers) {
    TBlock& range = *group.grBlocks.Add();
    range.blStart = 0x20;
    range.blCount = 0x20;
  }
  const std::string rom = RecordsRom();
  for (int32_t i = 0; i < 3; ++i) {
    TPointer& pointer = *list.ptPointers.Add();
    // The records start at 10h, 14h and 18h.
    pointer.pnPtr = 0x10 + 4 * i;
    // With pointers, a position is that of the two-byte pointer (0, 2, 4); without them, it is the
    // record's own address.
    pointer.pnPos = pointer.pnInsertPos = withPointers ? 2 * i : pointer.pnPtr;
    pointer.pnTable1 = pointer.pnTable2 = &table;
    TString& string = *pointer.pnStrings.Add();
    string.stOriginal = rom.substr(static_cast<size_t>(pointer.pnPos), 4);
    string.stNew = RecordTranslations()[static_cast<size_t>(i)];
  }
  // Catches what the writer reports, to keep it out of the test output.
  RecordingSinks quiet;
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(WriteProjectArchive(project)) << "cannot write the test project";
  return folder / "p.tpx";
}

}  // namespace trelvan::test
