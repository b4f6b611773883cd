#include "exchange/text_file.h"

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "support/utf.h"

namespace trelvan {
namespace {

TEST(TextFile, TextComesBackInEveryCodePage) {
  test::TempFolder folder;
  struct Case {
    uint32_t codePage;
    std::u16string text;
    std::string start;  // what the file begins with
  };
  const Case cases[] = {
      {1252, u"caf\u00E9\r\n", "caf\xE9"},
      {65001, u"caf\u00E9\r\n", "\xEF\xBB\xBF"},
      {1200, u"caf\u00E9\r\n", "\xFF\xFE"},
      // A text whose first line looks like a code-page header gets a real one in front.
      {1252, u"cp1251\r\nx", "cp1252\r\n"},
      // Characters the page lacks would be lost: the file is UTF-8 instead.
      {1252, u"\u041F\u0440\u0438\u0432\u0435\u0442", "\xEF\xBB\xBF"},
  };
  for (const Case& c : cases) {
    const std::u16string file = FromUtf8((folder.path() / "t.txt").string());
    ASSERT_TRUE(WriteTextFile(file, c.text, c.codePage));
    EXPECT_EQ(folder.ReadFile("t.txt").substr(0, c.start.size()), c.start) << c.codePage;
    EXPECT_EQ(ReadTextFile(file, c.codePage), c.text) << c.codePage;
  }
}

TEST(TextFile, ReadingRefusesWhatIsNoFile) {
  test::TempFolder folder;
  EXPECT_FALSE(ReadTextFile(FromUtf8((folder.path() / "missing").string()), 65001));
  EXPECT_FALSE(ReadTextFile(FromUtf8(folder.path().string()), 65001));
  EXPECT_FALSE(WriteTextFile(FromUtf8((folder.path() / "no" / "t.txt").string()), u"x", 65001));
}

}  // namespace
}  // namespace trelvan
