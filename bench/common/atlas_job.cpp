/*
 * Builds the same insertion work for two programs from one stream of random words. AtlasJobIn
 * derives the paths, and WriteAtlasJob expects them to be set. Its loop extends the ROM image, the
 * project's pointer list and the script side by side, so entry i means the same string in all
 * three. The files are written only after the insert range is known and the ROM has its final
 * size.
 */
#include "common/atlas_job.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/project.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan::bench {
namespace {

namespace fs = std::filesystem;

// The script text repeats these values as $100, 4 and 32 bits, so they must change together.
constexpr int32_t kPointerArea = 0x100;
constexpr int32_t kPointerSize = 4;

/// 2-12 words of 2-9 random upper-case letters; distinct from every string made before.
class UpperCaseWords final {
 public:
  // Seeding with n makes a run repeatable, though the standard leaves the distribution's algorithm
  // open, so another standard library may give other words.
  explicit UpperCaseWords(int32_t n) : rng_(20261218u + static_cast<uint32_t>(n)) {}

  std::string Next() {
    // Draws again until the set accepts the text; the set keeps a copy of each accepted string, so
    // memory grows with n.
    for (;;) {
      std::string text;
      const int words = Uniform(2, 12);
      for (int w = 0; w < words; ++w) {
        if (w) text += ' ';
        const int letters = Uniform(2, 9);
        for (int l = 0; l < letters; ++l) text += static_cast<char>('A' + Uniform(0, 25));
      }
      if (made_.insert(text).second) return text;
    }
  }

 private:
  // Both bounds are included, so 0 to 25 covers A to Z.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::mt19937 rng_;
  std::unordered_set<std::string> made_;
};

bool WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Gives lines such as "41=A"; the longest needs five characters and a terminator, which fits the
// buffer of eight.
std::string TableFile() {
  std::string lines;
  char line[8];
  for (int c = 0x20; c < 0x7F; ++c) {
    std::snprintf(line, sizeof line, "%02X=%c\n", c, c);
    lines += line;
  }
  return lines + "/00=<END>\n";
}

// Must hold the same codes as TableFile, or the two programs would encode the same text
// differently.
void AddAsciiTable(TTable& table) {
  table.tbName = u"Main";
  for (int c = 0x20; c < 0x7F; ++c) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(1, static_cast<char>(c));
    item->tiString = std::u16string(1, static_cast<char16_t>(c));
  }
  // Built with an explicit length, because assigning the literal "\0" would give an empty string.
  AddEndItem(table)->tiCodes = std::string(1, '\0');
  UpdateTableStats(table);
}

}  // namespace

AtlasJob AtlasJobIn(const fs::path& folder) {
  AtlasJob job;
  job.folder = folder;
  job.project = folder / "console.tpx";
  job.destination = folder / "translated.rom";
  job.script = folder / "script.txt";
  job.atlasRom = folder / "atlas.rom";
  return job;
}

// textBytes is added to, not reset, so pass a fresh job from AtlasJobIn.
bool WriteAtlasJob(int32_t n, AtlasJob& job) {
  fs::create_directories(job.folder);
  FillCodePageList(ProgramCodePageList());
  SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string&) {});

  TProject project;
  project.tpDirectory = FromUtf8(job.folder.string() + "/");
  project.tpFileName = FromUtf8(job.project.filename().string());
  project.tpSourceROM = FromUtf8((job.folder / "source.rom").string());
  project.tpDestinationROM = FromUtf8(job.destination.string());
  project.SetCodePage(65001);
  TTable& table = *project.tpTables.Add();
  AddAsciiTable(table);
  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Script";
  group.grPlugin = u"standard.tpl";
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"Dialogue";
  list.ptSrcTable = &table;
  list.SetPointerSize(kPointerSize);
  // Placed in list order, one after another, as the script inserter writes them.
  list.ptSeekSame = false;

  // The text begins right behind the pointers: for n = 1000 that is 0x100 + 4000 = 0x10A0, and the
  // jump line becomes #JMP($10A0).
  const auto textStart = kPointerArea + kPointerSize * static_cast<size_t>(n);
  std::string rom(textStart, '\0');
  std::string script;
  char jump[32];
  std::snprintf(jump, sizeof jump, "#JMP($%zX)\n", textStart);
  script += "#VAR(Tbl, TABLE)\n#ADDTBL(\"t.tbl\", Tbl)\n#ACTIVETBL(Tbl)\n";
  script += "#VAR(MyPtr, CUSTOMPOINTER)\n#CREATEPTR(MyPtr, \"LINEAR\", $0, 32)\n";
  script += "#VAR(PtrT, POINTERTABLE)\n#PTRTBL(PtrT, $100, 4, MyPtr)\n";
  script += jump;
  script += "#AUTOWRITE(PtrT, \"<END>\")\n";

  UpperCaseWords words(n);
  size_t translated = 0;
  for (int32_t i = 0; i < n; ++i) {
    const auto pointerAt = kPointerArea + kPointerSize * static_cast<size_t>(i);
    // Taken before the original is appended, so it is the address where that string starts.
    const auto textAt = static_cast<int32_t>(rom.size());
    const std::string original = "T" + std::to_string(i) + std::string(1, '\0');
    rom += original;
    // Low byte first: address 0x10A0 is stored as A0 10 00 00.
    for (int b = 0; b < kPointerSize; ++b) rom[pointerAt + b] = static_cast<char>(textAt >> (8 * b));
    TPointer& pointer = *list.ptPointers.Add();
    pointer.pnPos = pointer.pnInsertPos = static_cast<int32_t>(pointerAt);
    pointer.pnPtr = textAt;
    pointer.pnTable1 = pointer.pnTable2 = &table;
    const std::string text = words.Next();
    TString& string = *pointer.pnStrings.Add();
    string.stOriginal = original;
    // The end code as the workbench shows a byte without text.
    string.stNew = FromUtf8(text) + u"/00";
    script += text + "<END>\n";
    // The extra byte is the end code, which is one byte in the ROM but "<END>" in the script and
    // "/00" in the project.
    translated += text.size() + 1;
    job.textBytes += original.size() + 2 * string.stNew.size();
  }
  // The translations fill the range but for a few bytes, so the ROM keeps its size.
  const size_t rangeBytes = std::max(translated, rom.size() - textStart) + 16;
  TBlock& block = *group.grBlocks.Add();
  block.blStart = static_cast<int32_t>(textStart);
  block.blCount = static_cast<int32_t>(rangeBytes);
  // The range is at least as long as the originals plus 16 bytes, so this resize only appends
  // zeros and never cuts text off.
  rom.resize(textStart + rangeBytes, '\0');
  job.romBytes = rom.size();
  // The chain stops at the first failure, so a false result can leave some of the files unwritten.
  return WriteFile(job.folder / "source.rom", rom) && WriteFile(job.destination, rom) &&
         WriteFile(job.atlasRom, rom) && WriteFile(job.folder / "t.tbl", TableFile()) &&
         WriteFile(job.script, script) && WriteProjectArchive(project);
}

}  // namespace trelvan::bench
