/*
 * Builds a synthetic ROM and a matching project in a temporary folder, in a plain and an insertion
 * variant. Each variant is made on first request, kept in a static slot and handed out by
 * reference until RemoveLargeProjectFixture deletes it. Building also sets up process-wide state,
 * namely code pages, plugins and the report sink.
 */
#include "common/large_project.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan::bench {
namespace {

// 5 groups of 10 lists with 2,000 pointers make 100,000 strings; the insertion variant has 4,000
// per list and so 200,000.
constexpr int kGroups = 5;
constexpr int kTablesPerGroup = 10;
// Even 200,000 pointers end at 0xD3500, below the text area, and their 41-byte strings end at
// 0x8D1F40, below the insert blocks at 0xC00000.
constexpr int32_t kPointerArea = 0x10000;
constexpr int32_t kTextArea = 0x100000;
constexpr int kStringLength = 40;

// Only n modulo 7 matters, so there are just seven different sentences. For n = 0 the text starts
// "SWORD GOLD CASTLE", as lengths 0, 6 and 11 pick words 0, 6 and 4; the last word may be cut.
std::string Sentence(int n) {
  static const char* words[] = {"SWORD", "SHIELD", "POTION", "KING", "CASTLE", "DRAGON", "GOLD"};
  std::string text;
  while (static_cast<int>(text.size()) < kStringLength) {
    text += words[(n + text.size()) % 7];
    text += ' ';
  }
  text.resize(kStringLength);
  return text;
}

/// The plain fixture and the one for insertion.
std::unique_ptr<LargeProject>& FixtureSlot(bool forInsertion) {
  static std::unique_ptr<LargeProject> fixtures[2];
  return fixtures[forInsertion ? 1 : 0];
}

std::unique_ptr<LargeProject> MakeFixture(bool forInsertion) {
  {
    const int pointersPerTable = forInsertion ? 4000 : 2000;
    auto made = std::make_unique<LargeProject>();
    // The process id keeps benchmarks running at the same time out of each other's folders.
    made->folder = std::filesystem::temp_directory_path() /
                   ((forInsertion ? "trelvan-bench-insertion-" : "trelvan-bench-project-") +
                    std::to_string(::getpid()));
    std::filesystem::create_directories(made->folder);
    made->file = FromUtf8((made->folder / "large.tpx").string());

    FillCodePageList(ProgramCodePageList());
    SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"));
    LoadPlugins(NewCurrentPlugins());
    SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string&) {});

    std::string rom(kLargeRomSize, '\0');
    TProject project;
    project.tpDirectory = FromUtf8(made->folder.string() + "/");
    project.tpFileName = u"large.tpx";
    project.tpSourceROM = FromUtf8((made->folder / "game.rom").string());
    // The plain project names one ROM as both source and destination; the insertion project gets
    // its own copy, so its source is not the file written to.
    made->destination = forInsertion ? made->folder / "translated.rom" : made->folder / "game.rom";
    project.tpDestinationROM = FromUtf8(made->destination.string());
    project.SetCodePage(65001);
    TTable& table = *project.tpTables.Add();
    table.tbName = u"Main";
    for (int c = 0x20; c < 0x7F; ++c) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes = std::string(1, static_cast<char>(c));
      item->tiString = std::u16string(1, static_cast<char16_t>(c));
    }
    AddEndItem(table)->tiCodes = "\xFF";
    UpdateTableStats(table);

    int32_t pointerAt = kPointerArea, textAt = kTextArea;
    int n = 0;
    for (int g = 0; g < kGroups; ++g) {
      TGroup& group = *project.tpGroups.Add();
      group.grName = u"Group " + FromUtf8(std::to_string(g));
      group.grPlugin = u"standard.tpl";
      TBlock& block = *group.grBlocks.Add();
      // Blocks lie end to end: group 1 starts at 0xC40000 and the last block ends at 0xD40000.
      block.blStart = 0xC00000 + g * 0x40000;
      block.blCount = 0x40000;
      for (int t = 0; t < kTablesPerGroup; ++t) {
        TPointerTable& list = *group.AddPtrTable();
        list.ptName = u"List " + FromUtf8(std::to_string(t));
        list.ptSrcTable = &table;
        list.SetPointerSize(4);
        // n runs on across lists and groups instead of restarting with each list.
        for (int p = 0; p < pointersPerTable; ++p, ++n) {
          const std::string text = Sentence(n) + "\xFF";
          // Replaces as many bytes as it inserts, so the ROM keeps its size and later addresses
          // stay valid.
          rom.replace(static_cast<size_t>(textAt), text.size(), text);
          // Low byte first: the second string, at 0x100029, is stored as 29 00 10 00.
          for (int b = 0; b < 4; ++b)
            rom[static_cast<size_t>(pointerAt + b)] = static_cast<char>(textAt >> (8 * b));
          TPointer& pointer = *list.ptPointers.Add();
          pointer.pnPos = pointer.pnInsertPos = pointerAt;
          pointer.pnPtr = textAt;
          pointer.pnTable1 = &table;
          TString& string = *pointer.pnStrings.Add();
          string.stOriginal = text;
          // The shift by 3 picks another of the seven sentences, so the translation differs from
          // the original beyond its prefix.
          string.stNew = u"Translated " + FromUtf8(Sentence(n + 3));
          made->textBytes += string.stOriginal.size() + 2 * string.stNew.size();
          pointerAt += 4;
          textAt += static_cast<int32_t>(text.size());
        }
      }
    }
    std::ofstream(made->folder / "game.rom", std::ios::binary).write(rom.data(), rom.size());
    if (forInsertion)
      std::ofstream(made->destination, std::ios::binary).write(rom.data(), rom.size());
    // A failure is only printed and the fixture is still returned, so the benchmark notices it
    // when opening the file.
    if (!WriteProjectArchive(project)) std::fprintf(stderr, "could not write the project\n");
    return made;
  }
}

}  // namespace

const LargeProject& LargeProjectFixture() {
  auto& fixture = FixtureSlot(false);
  if (!fixture) fixture = MakeFixture(false);
  return *fixture;
}

const LargeProject& InsertionProjectFixture() {
  auto& fixture = FixtureSlot(true);
  if (!fixture) fixture = MakeFixture(true);
  return *fixture;
}

// Slots that were not built are skipped, and errors while deleting are ignored. References handed
// out earlier are invalid afterwards, and a later request builds the fixture anew.
void RemoveLargeProjectFixture() {
  for (bool forInsertion : {false, true}) {
    auto& fixture = FixtureSlot(forInsertion);
    if (!fixture) continue;
    std::error_code ignored;
    std::filesystem::remove_all(fixture->folder, ignored);
    fixture.reset();
  }
}

}  // namespace trelvan::bench
