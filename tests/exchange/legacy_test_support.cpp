/*
 * Prepares what the import tests run on: a small ROM with known bytes, a project text built around
 * given group keywords, and a folder with the fixture files and loaded plug-ins. The plug-ins and
 * their folder are state of the whole process, so the constructor remembers the old folder and the
 * destructor puts it back. The remaining methods import a file or pull plain values out of the
 * project for comparison.
 */
#include "legacy_test_support.h"

#include <filesystem>

#include "model/group.h"
#include "plugins/plugin_host.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan::test {
namespace {

// Replaces as many bytes as it writes, so the ROM keeps its size as long as the range lies inside
// it.
void Put(std::string& rom, size_t at, std::string_view bytes) {
  rom.replace(at, bytes.size(), bytes);
}

}  // namespace

std::string LegacyGameRom() {
  std::string rom(0x200, '\0');
  // These ten bytes contain zeros, so the length must be given. After the three pointers and a
  // zero word comes 60 01 at 0x108, which leads to the string pair at 0x160.
  Put(rom, 0x100, std::string_view("\x20\x01\x28\x01\x30\x01\x00\x00\x60\x01", 10));
  Put(rom, 0x120, std::string_view("HELLO\0", 6));
  Put(rom, 0x128, std::string_view("BYE\0", 4));
  Put(rom, 0x130, std::string_view("OK\0", 3));
  // The literal is split because C and D are hex digits and would otherwise join the escape.
  Put(rom, 0x140,
      "AB\xFF"
      "CD\xFF");
  Put(rom, 0x150, "XY\xFF");
  Put(rom, 0x160,
      "\x05"
      "first"
      "\x06"
      "second");
  return rom;
}

std::string OneGroupProject(std::string_view groupKeywords) {
  std::string text =
      "[TRELVANPROJECT]\n[INPUTROM] = game.bin\n[OUTPUTROM] = out.bin\n[DEFINEGROUP] = G\n"
      "[TABLESSTART]\nfont.tbl\nfont.tbl\n[TABLESEND]\n";
  text += groupKeywords;
  // Makes sure that [GROUPEND] starts on a line of its own when the keywords lack a final line
  // break.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "[GROUPEND]\n[PROJECTEND]\n";
  return text;
}

// The plug-in folder is switched in the initializer, before LoadPlugins runs in the body.
LegacyImportTest::LegacyImportTest()
    : previousPluginFolder_(SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"))) {
  if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
  LoadPlugins(NewCurrentPlugins());
  std::filesystem::copy(TRELVAN_TEST_DATA_DIR "/legacy", folder.path(),
                        std::filesystem::copy_options::recursive);
  // Written after the copy, so these two files hold the expected content whatever the fixtures
  // contain.
  folder.WriteFile("game.bin", LegacyGameRom());
  folder.WriteFile("out.bin", "");
}

LegacyImportTest::~LegacyImportTest() {
  ReleaseCurrentPlugins();
  SetPluginProgramFolder(previousPluginFolder_);
}

bool LegacyImportTest::Import(std::string_view name, bool console, TFileNameResolver* resolver) {
  return ImportLegacyProject(project, PathOf(name),
                             console ? ConsoleLoadHooks() : MessageListLoadHooks(resolver),
                             &failure);
}

bool LegacyImportTest::ImportText(std::string_view text, bool console,
                                  TFileNameResolver* resolver) {
  folder.WriteFile("test.tpj", text);
  return Import("test.tpj", console, resolver);
}

// An empty name gives the folder with a trailing separator, the form in which the tests expect
// tpDirectory.
std::u16string LegacyImportTest::PathOf(std::string_view name) const {
  return FromUtf8((folder.path() / std::string(name)).string());
}

// Throws on a missing group, so a wrong index fails the running test instead of dereferencing
// null.
TGroup& LegacyImportTest::Group(int32_t index) const {
  TGroup* group = project.tpGroups.ItemAt(index);
  if (!group) throw std::out_of_range("no such group");
  return *group;
}

TPointerTable& LegacyImportTest::PtrTable(int32_t group, int32_t index) const {
  TPointerTable* table = Group(group).grPtrTables.ItemAt(index);
  if (!table) throw std::out_of_range("no such pointer table");
  return *table;
}

std::vector<int32_t> LegacyImportTest::Positions(const TPointerTable& table) {
  std::vector<int32_t> positions;
  for (const TPointer& pointer : table.ptPointers) positions.push_back(pointer.pnPos);
  return positions;
}

std::vector<std::u16string> LegacyImportTest::Translations(const TPointer& pointer) {
  std::vector<std::u16string> texts;
  for (const TString& string : pointer.pnStrings) texts.push_back(string.stNew);
  return texts;
}

std::vector<std::string> LegacyImportTest::Originals(const TPointer& pointer) {
  std::vector<std::string> bytes;
  for (const TString& string : pointer.pnStrings) bytes.push_back(string.stOriginal);
  return bytes;
}

}  // namespace trelvan::test
