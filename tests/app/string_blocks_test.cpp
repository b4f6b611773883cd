/*
 * Checks that joining translations into one text and splitting it again are inverse, and that the
 * splitter also accepts looser, hand-edited input.
 */
#include "app/string_blocks.h"

#include <gtest/gtest.h>

namespace trelvan {
namespace {

TEST(StringBlocks, JoinedTextSplitsBackIntoTheSameTranslations) {
  const std::vector<std::u16string> translations = {u"One", u"", u"Two\r\nlines", u"Last/FF"};
  const std::u16string text = JoinStringBlocks(translations);
  // 14 units are the text (3), a line end (2), the mark (5) and two more line ends (4).
  EXPECT_EQ(text.substr(0, 14), u"One\r\n{END}\r\n\r\n");
  EXPECT_EQ(SplitStringBlocks(text), translations);
}

TEST(StringBlocks, SplitTakesBareLineEndsAndAnOpenLastBlock) {
  // A lone \n or \r counts as a line end and comes back as \r\n inside a block; the last block
  // needs no {END}.
  EXPECT_EQ(SplitStringBlocks(u"a\n{END}\n\nb\rc"), (std::vector<std::u16string>{u"a", u"b\r\nc"}));
  EXPECT_EQ(SplitStringBlocks(u"plain text"), std::vector<std::u16string>{u"plain text"});
  EXPECT_TRUE(SplitStringBlocks(u"").empty());
}

}  // namespace
}  // namespace trelvan
