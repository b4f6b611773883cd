/*
 * Checks the CSV text that a pointer list is exported to. BilingualRows turns the list into pairs
 * of decoded original and translation, BilingualCsv renders pairs as bytes behind a byte-order
 * mark and a heading line, and WriteBilingualCsv puts them into a file.
 */
#include "exchange/bilingual_csv.h"

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

TEST(BilingualCsv, FieldsAreQuotedOnlyWhereTheyMustBe) {
  struct Case {
    const char* what;
    std::u16string text;
    std::string field;
  };
  const Case cases[] = {
      {"plain", u"Hello there", "Hello there"},
      {"empty", u"", ""},
      {"comma", u"Yes, sir", "\"Yes, sir\""},
      {"quote", u"He said \"no\"", "\"He said \"\"no\"\"\""},
      {"line break", u"two\r\nlines", "\"two\r\nlines\""},
      {"bare line feed", u"a\nb", "\"a\nb\""},
      {"non-ASCII", u"\u00C4rger \u2014 \u4F60", "\u00C4rger \u2014 \u4F60"},
      {"code escape", u"end/FF", "end/FF"},
  };
  for (const Case& c : cases) {
    const std::string csv = BilingualCsv({{c.text, u"x"}});
    const std::string expected = "\xEF\xBB\xBFOriginal,Translation\r\n" + c.field + ",x\r\n";
    EXPECT_EQ(csv, expected) << c.what;
  }
}

TEST(BilingualCsv, RowsComeFromTheListThroughItsPointers) {
  TTable table;
  TTableItem* item = AddCharItem(table);
  item->tiCodes = "A";
  item->tiString = u"a";
  UpdateTableStats(table);
  TProject project;
  TPointerTable list;
  for (int i = 0; i < 2; ++i) {
    TPointer* pointer = list.ptPointers.Add();
    pointer->pnTable1 = i == 0 ? &table : nullptr;
    for (int j = 0; j < 2; ++j) {
      TString* string = pointer->pnStrings.Add();
      string->stOriginal = "AA";
      // The digit is the string's place in list order, 2 * i + j: the second string of the second
      // pointer gets 2 + 1 = 3, which is what rows[3] must show.
      string->stNew = std::u16string(1, static_cast<char16_t>(u'0' + 2 * i + j));
    }
  }
  const std::vector<TBilingualRow> rows = BilingualRows(project, list);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].original, u"aa");
  EXPECT_EQ(rows[3].original, u"/41/41");  // no table: the bytes as escapes
  EXPECT_EQ(rows[3].translation, u"3");
}

TEST(BilingualCsv, WritingReplacesTheFileWhole) {
  test::TempFolder folder;
  // The old content is far longer than the new, so a write that did not cut the file would leave
  // x's behind.
  const auto path = folder.WriteFile("out.csv", std::string(10000, 'x'));
  ASSERT_TRUE(WriteBilingualCsv(path, {{u"a", u"b"}}));
  EXPECT_EQ(folder.ReadFile("out.csv"), "\xEF\xBB\xBFOriginal,Translation\r\na,b\r\n");
  // The writer does not create a missing folder but returns false.
  EXPECT_FALSE(WriteBilingualCsv(folder.path() / "no such folder" / "out.csv", {}));
}

}  // namespace
}  // namespace trelvan
