/*
 * Builds the small project that extraction tests work on: one table with an end item, one group,
 * and one pointer list tied to that table. Helpers then choose a plug-in, size and fill the image,
 * add pointers, and copy results out as plain vectors for comparison.
 */
#include "extraction_fixture.h"

#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan::test {

// Setting the folder returns the one in force before, which the destructor puts back.
ExtractionFixture::ExtractionFixture()
    : previousFolder_(SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"))) {
  table = project.tpTables.Add();
  table->tbName = u"main";
  AnsiFill(*table);
  TTableItem* end = AddEndItem(*table);
  // Built by count, because a plain "\0" literal would convert to an empty string.
  end->tiCodes = std::string(1, '\0');
  end->tiState = isTerminate;
  // Runs after the end item is complete, so that the statistics take it in.
  UpdateTableStats(*table);
  group = project.tpGroups.Add();
  group->grName = u"text";
  list = group->AddPtrTable();
  list->ptName = u"list";
  list->ptSrcTable = table;
}

ExtractionFixture::~ExtractionFixture() {
  SetPluginProgramFolder(previousFolder_);
}

TDLL& ExtractionFixture::UsePlugin(const std::u16string& name) {
  TDLL* dll = FindPlugin(plugins, name);
  // An already loaded plug-in is reused, so repeated calls do not add duplicates.
  if (!dll) dll = LoadPlugin(plugins, name);
  EXPECT_NE(dll, nullptr) << "plug-in " << ToUtf8(name) << " is not in " TRELVAN_BIN_DIR "/Lib";
  if (!dll) throw std::runtime_error("missing plug-in");
  group->grPlugin = name;
  return *dll;
}

void ExtractionFixture::MakeRom(size_t size) {
  project.tpROM.assign(size, 0);
}

void ExtractionFixture::Put(int32_t at, std::string_view bytes) {
  // The bytes must fit inside the image, so MakeRom has to come first with a large enough size.
  std::copy(bytes.begin(), bytes.end(), project.tpROM.begin() + at);
}

void ExtractionFixture::PutWord(int32_t at, uint16_t value) {
  // Low byte first: 0x1234 is stored as 34 12.
  project.tpROM[at] = static_cast<uint8_t>(value);
  project.tpROM[at + 1] = static_cast<uint8_t>(value >> 8);
}

TPointer& ExtractionFixture::AddLoadedPointer(int32_t pos,
                                              const std::vector<std::u16string>& translations) {
  TPointer* pointer = list->ptPointers.Add();
  pointer->pnPos = pointer->pnInsertPos = pos;
  pointer->pnTable1 = pointer->pnTable2 = table;
  for (const auto& text : translations) {
    TString* string = pointer->pnStrings.Add();
    string->stOriginal = "old";
    string->stNew = text;
  }
  return *pointer;
}

std::vector<std::u16string> ExtractionFixture::Translations(const TPointer& pointer) const {
  std::vector<std::u16string> texts;
  for (const TString& string : pointer.pnStrings) texts.push_back(string.stNew);
  return texts;
}

std::vector<std::string> ExtractionFixture::Originals(const TPointer& pointer) const {
  std::vector<std::string> bytes;
  for (const TString& string : pointer.pnStrings) bytes.push_back(string.stOriginal);
  return bytes;
}

std::vector<int32_t> ExtractionFixture::Positions() const {
  std::vector<int32_t> positions;
  for (const TPointer& pointer : list->ptPointers) positions.push_back(pointer.pnPos);
  return positions;
}

}  // namespace trelvan::test
