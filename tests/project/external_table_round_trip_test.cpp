/*
 * Follows table files in several encodings through import, saving and loading. A fixture is
 * imported into a project with a different code page, so its encoding has to be detected, and the
 * result is compared with the same bytes decoded in their known page. The project is then archived
 * and read back, and the table must still produce the same lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "model/find_by_name.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"
#include "project/sample_project.h"
#include "tables/external_table_file.h"

namespace trelvan {
namespace {

using namespace test;

// Compares tables through the lines they would be saved as, so entries, not object state, decide
// equality.
std::vector<std::u16string> TableLines(const TTable& table) {
  TWideStringList lines;
  WriteTableLines(table, lines);
  return lines.Lines();
}

struct RoundTripCase {
  const char* fixture;
  uint32_t truePage;  // what the file is written in
  uint32_t projectPage;
};

TEST(ExternalTableRoundTrip, DetectedTableIsSavedAndReadBackWithTheSameEntries) {
  const RoundTripCase cases[] = {
      {"shift_jis.tbl", 932, 65001},
      {"cp1252_german.tbl", 1252, 65001},
      {"utf8_russian.tbl", 65001, 1251},
      {"utf16_signed.tbl", 1200, 932},
  };
  ProjectEnvironment environment;
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " in " + std::to_string(c.projectPage));
    TempFolder folder;
    // Created anew for each case, so the warning check below sees messages of this fixture alone.
    RecordingSinks sinks;
    folder.WriteFile("game.rom", SampleRomBytes());
    TProject original;
    BuildSampleProject(original, folder.path(), c.projectPage);
    TTable& table = *original.tpTables.Add();
    table.tbName = u"Imported";
    const std::filesystem::path file =
        std::filesystem::path(TRELVAN_TEST_DATA_DIR) / "tables" / c.fixture;
    ASSERT_TRUE(LoadExternalTableFile(table, WidePath(file), c.projectPage, tlAll, true));
    TTable expected;
    // The reference skips detection: the raw bytes are decoded directly in truePage.
    LoadTableBytes(expected, ReadWholeFile(file), c.truePage);
    // Keeps the comparison from passing on two empty or nearly empty tables.
    ASSERT_GT(expected.tbCharCount(), 2);
    ASSERT_EQ(TableLines(table), TableLines(expected));
    for (const RecordedMessage& message : sinks.messages)
      EXPECT_NE(message.kind, mkWarning) << "the fixture is read in its own encoding";
    ASSERT_TRUE(WriteProjectArchive(original));

    TProject loaded;
    ASSERT_TRUE(
        ReadProjectArchive(loaded, WidePath(folder.path() / "sample.tpx"), MessageListLoadHooks()));
    // Looked up by name because the table was added to a project that BuildSampleProject had
    // already filled.
    const TTable* again = FindByName(loaded.tpTables, u"Imported");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TableLines(*again), TableLines(table));
    EXPECT_EQ(again->tbMaxTextLen, table.tbMaxTextLen);
  }
}

}  // namespace
}  // namespace trelvan
