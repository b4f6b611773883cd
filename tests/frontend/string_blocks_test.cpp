/*
 * Checks that translations joined into one text, each closed by an {END} line and an empty line,
 * split back into the same strings. Empty strings and line breaks at either end must survive,
 * because strings are matched by position.
 */
#include "frontend/string_blocks.h"

#include <gtest/gtest.h>

namespace trelvan {
namespace {

TEST(StringBlocks, JoinedTextSplitsBackIntoTheSameTranslations) {
  const std::vector<std::u16string> translations = {u"One", u"", u"Two\r\nlines", u"Last/FF"};
  const std::u16string text = JoinStringBlocks(translations);
  EXPECT_EQ(text.substr(0, 14), u"One\r\n{END}\r\n\r\n");
  EXPECT_EQ(SplitStringBlocks(text), translations);
}

TEST(StringBlocks, EveryKindOfTextComesBackUnchanged) {
  // In the last case {END} only starts the line, so it must be kept as text and not close the
  // block.
  const std::vector<std::u16string> cases = {
      u"",         u"a",          u"a\r\n",         u"\r\n",     u"\r\n\r\n",
      u"\r\nlead", u"a\r\n\r\nb", u"trail\r\n\r\n", u" spaced ", u"{END}x",
  };
  for (const std::u16string& text : cases) {
    const std::vector<std::u16string> one = {text};
    EXPECT_EQ(SplitStringBlocks(JoinStringBlocks(one)), one)
        << std::string(text.begin(), text.end());
    // Also between other strings, where a lost line would shift every later one.
    const std::vector<std::u16string> three = {u"before", text, u"after"};
    EXPECT_EQ(SplitStringBlocks(JoinStringBlocks(three)), three);
  }
}

TEST(StringBlocks, TwoStringsGiveTheirLinesEachFollowedByEndAndAnEmptyLine) {
  EXPECT_EQ(JoinStringBlocks({u"a", u"b c"}), u"a\r\n{END}\r\n\r\nb c\r\n{END}\r\n\r\n");
}

TEST(StringBlocks, SplitTakesBareLineEndsAndAnOpenLastBlock) {
  // A lone line feed or carriage return counts as a line end and comes back as the pair. The last
  // block needs no {END}, while an empty text gives no block at all.
  EXPECT_EQ(SplitStringBlocks(u"a\n{END}\n\nb\rc"), (std::vector<std::u16string>{u"a", u"b\r\nc"}));
  EXPECT_EQ(SplitStringBlocks(u"plain text"), std::vector<std::u16string>{u"plain text"});
  EXPECT_TRUE(SplitStringBlocks(u"").empty());
}

}  // namespace
}  // namespace trelvan
