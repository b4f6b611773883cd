/*
 * Checks the size and the list of uncodable characters that come from testing a translation
 * against the pointer's second table, which here knows only A, B and an end code.
 */
#include "workspace/translation_check.h"

#include <gtest/gtest.h>

#include "tables/table_items.h"

namespace trelvan {
namespace {

// A table of "A" = 41, "B" = 42 and the end code 00.
struct TranslationCheckTest : ::testing::Test {
  TranslationCheckTest() {
    for (const auto& [code, text] : {std::pair{"\x41", u"A"}, std::pair{"\x42", u"B"}}) {
      TTableItem* item = table.tbChars.Add();
      item->tiCodes = code;
      item->tiString = text;
    }
    TTableItem* end = table.tbEnds.Add();
    end->tiCodes = std::string(1, '\0');
    end->tiState = isTerminate;
    UpdateTableStats(table);
    pointer.pnTable2 = &table;
  }

  TTable table;
  TPointerTable list;
  TPointer pointer;
};

TEST_F(TranslationCheckTest, MarksEachCharacterWithoutACodeButNotTheLineEnds) {
  const TTranslationCheck check =
      CheckTranslation(list, pointer, u"A\u00E9B~\r\nA\u00E9", false, emLongestMatch);
  ASSERT_TRUE(check.size.has_value());
  // Only A, B and A have codes, one byte each. The uncodable characters, the line end and the end
  // code add nothing.
  EXPECT_EQ(*check.size, 3);
  EXPECT_EQ(check.uncodable, (std::vector<size_t>{1, 3, 7}));
  EXPECT_EQ(check.characters, U"\u00E9~");
}

TEST_F(TranslationCheckTest, ATranslationWithoutATableHasNoSize) {
  pointer.pnTable2 = nullptr;
  const TTranslationCheck check = CheckTranslation(list, pointer, u"\u00E9", false, emLongestMatch);
  EXPECT_FALSE(check.size.has_value());
  EXPECT_TRUE(check.uncodable.empty());
}

}  // namespace
}  // namespace trelvan
