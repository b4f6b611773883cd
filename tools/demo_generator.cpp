// Writes the demo: a small made-up game ROM with an English script, its character table, a
// copy to translate into, a project with part of the script translated into pig latin, and a
// README that says what is where. Usage: trelvan_demo_generator OUTPUT_FOLDER PROGRAM_PATH
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo_script.h"
#include "model/project.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/sinks.h"
#include "support/utf.h"
#include "tables/table_items.h"
#include "tables/tbl_file.h"
#include "tables/text_codec.h"

namespace trelvan::demo {
namespace {

namespace fs = std::filesystem;

// All the offsets below are positions in this one buffer. The title sits at 0, the pointer table
// at $0100, the dialogue from $0400, the item names from $4000, the filler from $4200 and the free
// space from $6000. With 0x8000 bytes in total, each offset fits a 2-byte pointer without any bank
// or base address.
constexpr size_t kRomSize = 0x8000;
constexpr int32_t kPointersAt = 0x0100;
constexpr int32_t kScriptAt = 0x0400;
constexpr int32_t kScriptLimit = 0x4000;
constexpr int32_t kItemsAt = 0x4000;
constexpr int32_t kItemsSpace = 0x0200;
constexpr int32_t kCodeAt = kItemsAt + kItemsSpace;
constexpr int32_t kFreeAt = 0x6000;
// Counted in characters of the text, not in encoded bytes, so a two-letter code does not make a
// line longer.
constexpr size_t kWrapWidth = 28;
// Text form of the FF end code. Encode appends it to each string and expects to read it back when
// it decodes the bytes.
constexpr char16_t kEnd[] = u"/FF";

// Figures gathered while AddScript and AddItems fill the ROM and read afterwards by ReadmeText.
// scriptEnd is the offset just past the last dialogue byte, so the README subtracts one to print
// an inclusive range.
struct TDemoLayout {
  int32_t scriptEnd = 0;
  size_t dialogueLines = 0;
  size_t translatedLines = 0;
  size_t items = 0;
  size_t translatedItems = 0;
};

// Leaves through std::exit, so callers need no error path after it. Files written before the call
// stay on disk.
[[noreturn]] void Fail(const std::string& text) {
  std::fprintf(stderr, "trelvan_demo_generator: %s\n", text.c_str());
  std::exit(1);
}

void AddChar(TTable& table, std::string code, std::u16string text) {
  TTableItem* item = AddCharItem(table);
  item->tiCodes = std::move(code);
  item->tiString = std::move(text);
}

/// A game-like encoding: digits 00-09, capitals 0A-23, small letters 24-3D, space and
/// punctuation after them, a few two-letter codes from 80, FE line break, FF end of string.
void FillDemoTable(TTable& table) {
  table.tbName = u"demo";
  int code = 0;
  // The position in this string is the code, so inserting a character shifts the codes of those
  // behind it. The first code is a zero byte, which is why the code is built as a one-character
  // std::string and not from a C string.
  for (char c :
       std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,!?:-'"))
    AddChar(table, std::string(1, static_cast<char>(code++)), std::u16string(1, c));
  code = 0x80;
  for (const char16_t* pair : {u"th", u"e ", u"s ", u"ou", u"in", u"er", u"he", u"an"})
    AddChar(table, std::string(1, static_cast<char>(code++)), pair);
  AddBreakItem(table)->tiCodes = "\xFE";
  AddEndItem(table)->tiCodes = "\xFF";
  // Has to stay behind the last added entry, so that it sees the complete table.
  UpdateTableStats(table);
}

/// Game bytes of a text whose lines end with '\n'; every character must be in the table.
std::string Encode(const TTable& table, const std::string& text) {
  std::u16string wide;
  // A line break in the table's text form is "\r\n", while WrapText joins lines with a bare '\n'.
  // Without this step the comparison below would fail for wrapped text.
  for (char16_t c : FromUtf8(text))
    wide += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
  wide += kEnd;
  const std::string bytes = EncodeText(table, wide, 1, true);
  // Decoding the fresh bytes must give back exactly the text that went in, end code included. Any
  // difference stops the run before a file is written, which catches a new script character that
  // FillDemoTable does not cover.
  if (DecodeBytes(table, bytes, true, 1) != wide) Fail("the table cannot write \"" + text + "\"");
  return bytes;
}

// Overwrites in place, and the ROM never changes size because as many bytes are removed as
// inserted. The sign is tested first because the sum is unsigned: -1 plus one byte would wrap to 0
// and pass the second test.
void Put(std::string& rom, int32_t at, const std::string& bytes) {
  if (at < 0 || at + bytes.size() > rom.size()) Fail("the demo ROM layout overflows");
  rom.replace(static_cast<size_t>(at), bytes.size(), bytes);
}

// `pos` is where the pointer lies and `target` where its string starts; AddItems passes the same
// offset for both because it has no pointers. The entry keeps the address of `table`, so the table
// must live as long as the list.
TPointer& AddEntry(TPointerTable& list, TTable& table, int32_t pos, int32_t target) {
  TPointer& pointer = *list.ptPointers.Add();
  pointer.pnPos = pos;
  pointer.pnPtr = target;
  pointer.pnTable1 = &table;
  pointer.pnTable2 = &table;
  pointer.pnInsertPos = pos;
  return pointer;
}

// Both texts arrive as game bytes, but only the original is stored that way; the translation is
// kept as decoded text. For an untranslated string the caller passes the original twice.
void AddString(TPointer& pointer, const TTable& table, const std::string& original,
               const std::string& translation) {
  TString& string = *pointer.pnStrings.Add();
  string.stOriginal = original;
  // Stored the way the workbench shows it, so opening the project shows nothing "changed".
  string.stNew = DecodeBytes(table, translation, true, 1);
}

// Adds a stretch of ROM to the group's free space, as a start offset and a length in bytes, not an
// end offset.
void AddRange(TGroup& group, int32_t start, int32_t count) {
  TBlock& block = *group.grBlocks.Add();
  block.blStart = start;
  block.blCount = count;
}

/// The dialogue behind 2-byte pointers; a line that occurs twice is stored once, as games do.
void AddScript(TProject& project, TTable& table, std::string& rom, TDemoLayout& layout) {
  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Script";
  group.grPlugin = u"standard.tpl";
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"Dialogue";
  list.ptSrcTable = &table;
  list.SetPointerSize(2);

  const std::vector<std::string> lines = DialogueLines();
  // Maps the encoded bytes of a line to the offset where they were first stored.
  std::map<std::string, int32_t> stored;
  int32_t next = kScriptAt;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string original = Encode(table, WrapText(lines[k], kWrapWidth));
    // emplace leaves an existing entry alone and returns it, so `place` holds the right offset in
    // both cases. "Not enough gold." comes up at k = 20 and again at k = 44: the pointers at $0128
    // and $0158 get the same target, and `next` does not move.
    auto [place, isNew] = stored.emplace(original, next);
    if (isNew) {
      Put(rom, next, original);
      next += static_cast<int32_t>(original.size());
    }
    const int32_t pos = kPointersAt + static_cast<int32_t>(2 * k);
    // Low byte first: the first line, at $0400, is stored as 00 04.
    Put(rom, pos,
        std::string{static_cast<char>(place->second & 0xFF),
                    static_cast<char>(place->second >> 8)});
    // Two lines of three are translated; the third still waits for the translator.
    const bool translated = k % 3 != 2;
    // Wrapping comes after translating, because pig latin words are longer and the breaks fall
    // elsewhere. The templates recur every 24 lines, a multiple of three, so repeats of one line
    // are either all translated or all left alone, and a shared string never gets two different
    // translations.
    const std::string translation =
        translated ? Encode(table, WrapText(ToPigLatin(lines[k]), kWrapWidth)) : original;
    AddString(AddEntry(list, table, pos, place->second), table, original, translation);
    layout.translatedLines += translated;
  }
  // Tested once after the loop, while everything is still in memory. The 320 pointers take 640
  // bytes and end at $0380, below the script at $0400.
  if (next > kScriptLimit || kPointersAt + 2 * lines.size() > static_cast<size_t>(kScriptAt))
    Fail("the demo script does not fit its part of the ROM");
  layout.scriptEnd = next;
  layout.dialogueLines = lines.size();
  // The old script's room plus the unused end of the ROM.
  AddRange(group, kScriptAt, next - kScriptAt);
  AddRange(group, kFreeAt, static_cast<int32_t>(kRomSize) - kFreeAt);
}

/// Item names one after another, without pointers: the game walks from one end code to the next.
void AddItems(TProject& project, TTable& table, std::string& rom, TDemoLayout& layout) {
  TGroup& group = *project.tpGroups.Add();
  group.grName = u"Items";
  group.grPlugin = u"standard.tpl";
  TPointerTable& list = *group.AddPtrTable();
  list.ptName = u"Item names";
  list.ptSrcTable = &table;

  const std::vector<std::string> names = ItemNames();
  int32_t next = kItemsAt;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string original = Encode(table, names[k]);
    Put(rom, next, original);
    // Every other name, starting with the first, which makes 12 of the 24.
    const bool translated = k % 2 == 0;
    const std::string translation = translated ? Encode(table, ToPigLatin(names[k])) : original;
    // With no pointer to record, the string's own offset serves as both position and target.
    AddString(AddEntry(list, table, next, next), table, original, translation);
    next += static_cast<int32_t>(original.size());
    layout.translatedItems += translated;
  }
  layout.items = names.size();
  // Covers the whole area up to $41FF, not just the bytes in use, so the longer translated names
  // have room to grow before the filler at $4200.
  AddRange(group, kItemsAt, kItemsSpace);
}

// Must run before the script and items are added, since they overwrite parts of this buffer. What
// nobody writes stays FF.
std::string RomHeaderAndFiller() {
  std::string rom(kRomSize, '\xFF');
  Put(rom, 0, std::string("TRELVAN DEMO: THE LANTERN OF ASHFORD"));
  // Stand-in for game code between the item names and the free space: must stay untouched.
  uint32_t state = 0x2545F491;
  for (int32_t at = kCodeAt; at < kFreeAt; ++at) {
    // The fixed start value gives the same filler on every run. The multiplication wraps at 32
    // bits by design, and the top byte is used because the low bits of such a generator repeat
    // after a short cycle.
    state = state * 1103515245u + 12345u;
    rom[static_cast<size_t>(at)] = static_cast<char>(state >> 24);
  }
  return rom;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state that flush does not clear, so this
  // one test covers all three steps.
  if (!out.flush()) Fail("cannot write " + file.string());
}

std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(value));
  return text;
}

// Needs the layout completely filled, so it runs after AddScript and AddItems. Offsets and counts
// follow the constants, but "32 KiB" and "2-byte" are plain text to be edited by hand.
std::string ReadmeText(const fs::path& folder, const fs::path& program, const TDemoLayout& l) {
  std::ostringstream out;
  out << "Trelvan demo project\n"
      << "====================\n\n"
      << "The build generated these files in " << folder.string() << ":\n\n"
      << "  demo.rom             a made-up 32 KiB game ROM: " << l.dialogueLines
      << " lines of English dialogue\n"
      << "                       behind a table of 2-byte pointers at " << Hex(kPointersAt)
      << ", and " << l.items << " item\n"
      << "                       names stored one after another at " << Hex(kItemsAt)
      << " (a list without pointers)\n"
      << "  demo.tbl             its character table: letters, digits, punctuation, a few\n"
      << "                       two-letter codes, FE line break, FF end of string\n"
      << "  demo.tpx             the project: group \"Script\" (list \"Dialogue\", free space\n"
      << "                       " << Hex(kScriptAt) << "-" << Hex(l.scriptEnd - 1) << " and "
      << Hex(kFreeAt) << "-" << Hex(static_cast<int32_t>(kRomSize) - 1)
      << ") and group \"Items\" (list \"Item names\",\n"
      << "                       free space " << Hex(kItemsAt) << "-"
      << Hex(kItemsAt + kItemsSpace - 1) << "); " << l.translatedLines << " of the "
      << l.dialogueLines << " lines and " << l.translatedItems << " of the " << l.items << "\n"
      << "                       item names are translated into pig latin\n"
      << "  demo_translated.rom  the ROM the translation goes into (a copy of demo.rom until\n"
      << "                       the first insertion)\n\n"
      << "Insert the translation with\n\n"
      << "  " << program.string() << " -i " << (folder / "demo.tpx").string() << "\n\n"
      << "It prints a line per group and string list and writes the translated ROM to\n\n"
      << "  " << (folder / "demo_translated.rom").string() << "\n\n"
      << "Exit status: 0 when every string fitted, 1 when some text did not fit, 2 when the\n"
      << "project or a ROM could not be loaded or written. To see what changed:\n\n"
      << "  cmp -l " << (folder / "demo.rom").string() << " "
      << (folder / "demo_translated.rom").string() << " | wc -l\n";
  return out.str();
}

int Generate(const fs::path& folder, const fs::path& program) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail("cannot create " + folder.string());
  // Installed before the project is built, so that messages reported during the work reach stderr.
  SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string& text) {
    std::fprintf(stderr, "trelvan_demo_generator: %s\n", ToUtf8(text).c_str());
  });
  FillCodePageList(ProgramCodePageList());

  TProject project;
  project.tpDirectory = FromUtf8(folder.string() + "/");
  project.tpFileName = u"demo.tpx";
  project.tpSourceROM = FromUtf8((folder / "demo.rom").string());
  project.tpDestinationROM = FromUtf8((folder / "demo_translated.rom").string());
  project.SetCodePage(65001);
  // The project owns the table; both lists and all their entries only point to it.
  TTable& table = *project.tpTables.Add();
  FillDemoTable(table);

  std::string rom = RomHeaderAndFiller();
  TDemoLayout layout;
  AddScript(project, table, rom, layout);
  AddItems(project, table, rom, layout);

  // Writing starts only here, after both lists fitted, so a layout error leaves no half-made demo
  // behind.
  WriteBytes(folder / "demo.rom", rom);
  WriteBytes(folder / "demo_translated.rom", rom);
  WriteBytes(folder / "demo.tbl", SaveTableBytes(table, 65001, true));
  // Receives only the project, so the folder and file name set above must be in place by now.
  if (!WriteProjectArchive(project)) Fail("cannot write the project");
  WriteBytes(folder / "README.txt", ReadmeText(folder, program, layout));
  return 0;
}

}  // namespace
}  // namespace trelvan::demo

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: trelvan_demo_generator OUTPUT_FOLDER PROGRAM_PATH\n");
    return 2;
  }
  namespace fs = std::filesystem;
  // Absolute paths let the README's commands work from any directory. The program path is only
  // printed there, never run.
  return trelvan::demo::Generate(fs::absolute(argv[1]), fs::absolute(argv[2]));
}
