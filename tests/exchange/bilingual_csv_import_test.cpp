/*
 * Checks how CSV bytes become records and how those records find their strings in a pointer list
 * again. The byte-level cases call ReadCsvRecords directly; the others share a fixture whose small
 * project is matched against CSV text by MatchBilingualCsv, which hands back accepted translations
 * and refused rows. The two round trips write the list out, let another program rewrite the file
 * and match the result against the same list, so export and import are held to each other.
 */
#include "exchange/bilingual_csv_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/run_program.h"
#include "common/temp_folder.h"
#include "exchange/bilingual_csv.h"
#include "exchange/csv_records.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using Records = std::vector<std::vector<std::u16string>>;

TEST(CsvRecords, ReadsWhatSpreadsheetsSave) {
  const struct {
    const char* what;
    std::string_view bytes;
    std::optional<Records> records;
  } cases[] = {
      {"commas, CR LF, byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\r\nc,d\r\n",
       Records{{u"a", u"b"}, {u"c", u"d"}}},
      {"semicolons, LF", "a;b\nc;\"d;e\"\n", Records{{u"a", u"b"}, {u"c", u"d;e"}}},
      {"quoted line breaks and quotes", "a,\"two\r\nlines \"\"q\"\"\"\r\n",
       Records{{u"a", u"two\r\nlines \"q\""}}},
      {"no last line end", "x,y", Records{{u"x", u"y"}}},
      {"empty fields", ",\n", Records{{u"", u""}}},
      {"a comma wins over a semicolon in the first line", "a;b,c\n", Records{{u"a;b", u"c"}}},
      {"an unclosed quote", "a,\"b\n", std::nullopt},
      {"no UTF-8", "caf\xE9,x\n", std::nullopt},
  };
  // The optionals themselves are compared, so refused input matches only nullopt and never an
  // empty list of records.
  for (const auto& c : cases) EXPECT_EQ(ReadCsvRecords(c.bytes), c.records) << c.what;
}

// A list of three strings "ONE", "TWO", "THREE" decoded by an ASCII table.
struct CsvImportTest : ::testing::Test {
  CsvImportTest() {
    // Each letter stands for itself, so the bytes "ONE" decode to the text ONE and the tests can
    // write the Original column in plain letters.
    for (char c = 'A'; c <= 'Z'; ++c) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes = std::string(1, c);
      item->tiString = std::u16string(1, static_cast<char16_t>(c));
    }
    UpdateTableStats(table);
    project.tpFlags = 0;
    list = project.tpGroups.Add()->AddPtrTable();
    // Every string gets a pointer of its own, so ItemAt(0) to ItemAt(2) lead to ONE, TWO and THREE
    // through First().
    for (const char* original : {"ONE", "TWO", "THREE"}) {
      TPointer* pointer = list->ptPointers.Add();
      pointer->pnTable1 = pointer->pnTable2 = &table;
      TString* string = pointer->pnStrings.Add();
      string->stOriginal = original;
      string->stNew = u"old";
    }
  }

  // Declared ahead of project and so destroyed after it: the pointers in the project hold this
  // table's address.
  TTable table;
  TProject project;
  TPointerTable* list = nullptr;
};

TEST_F(CsvImportTest, RowsGoToTheirStringsAndOddRowsAreNamed) {
  const std::string csv =
      "Original;Translation\n"
      "ONE;eins\n"
      "TWX;zwei\n"  // the original changed: not written
      "THREE;\"drei\nZeilen\"\n"
      "FOUR;vier\n"  // no such string
      "\n";
  const std::optional<TCsvImport> import = MatchBilingualCsv(project, *list, csv);
  ASSERT_TRUE(import.has_value());
  ASSERT_EQ(import->translations.size(), 2u);
  EXPECT_EQ(import->translations[0].translation, u"eins");
  // Compared by address: the entry leads to the list's own string, here the third, since the row
  // in between was refused.
  EXPECT_EQ(import->translations[1].string, list->ptPointers.ItemAt(2)->pnStrings.First());
  // The bare line feed inside the quoted field comes back as CR LF.
  EXPECT_EQ(import->translations[1].translation, u"drei\r\nZeilen");
  // Rows are counted by record, starting below the headings. The THREE record spans two lines of
  // text yet counts once, so FOUR is row 4. The empty last line is no refusal, and TWO, which has
  // no row, is not reported.
  ASSERT_EQ(import->refused.size(), 2u);
  EXPECT_EQ(import->refused[0].row, 2);
  EXPECT_EQ(import->refused[1].row, 4);
}

TEST_F(CsvImportTest, AFileThatCannotBeReadGivesNothing) {
  for (const std::string_view bytes :
       {std::string_view("Original,Text\nONE,x\n"),
        std::string_view("Original,Translation\n\"ONE,x\n"), std::string_view("")})
    EXPECT_FALSE(MatchBilingualCsv(project, *list, bytes).has_value()) << bytes;
}

// Export, let Python's csv module rewrite the file as a spreadsheet would (semicolons, bare line
// feeds, no byte-order mark, every field quoted), import, and find the edits in place.
TEST_F(CsvImportTest, ARoundTripThroughPythonsCsvModuleKeepsEveryTranslation) {
  test::TempFolder folder;
  list->ptPointers.ItemAt(1)->pnStrings.First()->stNew = u"line one\r\nline \"two\", end";
  const std::filesystem::path file = folder.path() / "list.csv";
  ASSERT_TRUE(WriteBilingualCsv(file, BilingualRows(project, *list)));
  // newline='' keeps Python from changing the CR LF inside a field, and utf-8-sig drops the
  // byte-order mark before the first heading. rows[0] holds the headings, so rows[1][1] is the
  // translation of ONE.
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
      "    rows = list(csv.reader(f))\n"
      "rows[1][1] = 'erste \\u00fcbersetzung'\n"
      "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
      "    csv.writer(f, delimiter=';', lineterminator='\\n', "
      "quoting=csv.QUOTE_ALL).writerows(rows)\n";
  const std::string python3 = "/usr/bin/python3";  // scripts/setup.sh installs it
  if (!std::filesystem::exists(python3)) GTEST_SKIP() << "no " << python3 << " here";
  const test::ProgramResult python = test::RunProgram(python3, {"-c", script, file.string()});
  ASSERT_EQ(python.exitCode, 0) << python.output;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<TCsvImport> import = MatchBilingualCsv(project, *list, bytes);
  ASSERT_TRUE(import.has_value());
  EXPECT_TRUE(import->refused.empty());
  ASSERT_EQ(import->translations.size(), 3u);
  EXPECT_EQ(import->translations[0].translation, u"erste \u00FCbersetzung");
  EXPECT_EQ(import->translations[1].translation, u"line one\r\nline \"two\", end");
  EXPECT_EQ(import->translations[2].translation, u"old");
}

// The same through a real spreadsheet: LibreOffice reads the export and saves it again with
// semicolons. Debian's libreoffice-calc-nogui is not among the build's packages, so without it
// the test skips.
TEST_F(CsvImportTest, ARoundTripThroughASpreadsheetKeepsEveryTranslation) {
  const std::string soffice = "/usr/bin/soffice";
  if (!std::filesystem::exists(soffice)) GTEST_SKIP() << "no " << soffice << " here";
  test::TempFolder folder;
  // None of the texts has a comma, so a comma in the saved file could only be a separator. The
  // semicolon in the third has to survive inside a quoted field.
  list->ptPointers.ItemAt(1)->pnStrings.First()->stNew = u"line one\r\nline \"two\" end";
  list->ptPointers.ItemAt(2)->pnStrings.First()->stNew = u"\u00FCber; drei";
  std::filesystem::create_directories(folder.path() / "in");
  const std::filesystem::path file = folder.path() / "in" / "list.csv";
  ASSERT_TRUE(WriteBilingualCsv(file, BilingualRows(project, *list)));
  // The profile in the temporary folder keeps the run apart from the user's own settings. In the
  // filter options 44 and 59 are the character codes of the comma and the semicolon: read with
  // one, saved with the other.
  const test::ProgramResult office = test::RunProgram(
      soffice,
      {"-env:UserInstallation=file://" + (folder.path() / "profile").string(), "--headless",
       "--infilter=CSV:44,34,76,1", "--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76,1",
       "--outdir", (folder.path() / "out").string(), file.string()});
  ASSERT_EQ(office.exitCode, 0) << office.output;
  std::ifstream in(folder.path() / "out" / "list.csv", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.find(','), std::string::npos) << "saved again with semicolons: " << bytes;
  const std::optional<TCsvImport> import = MatchBilingualCsv(project, *list, bytes);
  ASSERT_TRUE(import.has_value()) << bytes;
  EXPECT_TRUE(import->refused.empty());
  ASSERT_EQ(import->translations.size(), 3u);
  EXPECT_EQ(import->translations[0].translation, u"old");
  EXPECT_EQ(import->translations[1].translation, u"line one\r\nline \"two\" end");
  EXPECT_EQ(import->translations[2].translation, u"\u00FCber; drei");
}

}  // namespace
}  // namespace trelvan
