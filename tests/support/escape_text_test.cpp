/*
 * Checks that EscapeText packs text into one line, that UnescapeText restores it, and that
 * malformed escapes still give a defined result.
 */
#include "support/escape_text.h"

#include <gtest/gtest.h>

#include "support/utf.h"

namespace trelvan {
namespace {

TEST(EscapeText, WritesOneLineAndReadsItBack) {
  using namespace std::string_view_literals;
  struct Case {
    std::u16string_view text;
    std::u16string_view escaped;
    std::u16string_view readBack;  // line breaks come back as CR LF
  };
  // Two different line break characters in a row count as one break, in either order, while two
  // equal ones count as two: "\n\r" gives one "\\n" and "\n\n" gives two. Other control characters
  // become four hex digits in brackets, and characters above ASCII pass unchanged.
  const Case cases[] = {
      {u"plain", u"plain", u"plain"},
      {u"a\tb", u"a\\tb", u"a\tb"},
      {u"a\r\nb", u"a\\nb", u"a\r\nb"},
      {u"a\n\rb", u"a\\nb", u"a\r\nb"},
      {u"a\nb", u"a\\nb", u"a\r\nb"},
      {u"a\rb", u"a\\nb", u"a\r\nb"},
      {u"\r\n\r\n", u"\\n\\n", u"\r\n\r\n"},
      {u"\n\n", u"\\n\\n", u"\r\n\r\n"},
      {u"\r\r", u"\\n\\n", u"\r\n\r\n"},
      {u"say \"hi\"", u"say \\\"hi\\\"", u"say \"hi\""},
      {u"C:\\dir", u"C:\\\\dir", u"C:\\dir"},
      {u"\x1F", u"\\[001F]", u"\x1F"},
      {u"\x01x", u"\\[0001]x", u"\x01x"},
      {u"a\0b"sv, u"a\\[0000]b", u"a\0b"sv},
      {u"\u0416\U0001F600", u"\u0416\U0001F600", u"\u0416\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.escaped));
    EXPECT_EQ(EscapeText(c.text), c.escaped);
    EXPECT_EQ(UnescapeText(c.escaped), c.readBack);
  }
}

TEST(UnescapeText, ReadsMalformedEscapesWithoutRunningOff) {
  using namespace std::string_view_literals;
  struct Case {
    std::u16string_view escaped;
    std::u16string_view text;
  };
  // A bracket takes up to four hex digits of either case, so "\\[a]" is a line feed and "\\[]" is
  // character zero. If another character interrupts the digits, only the backslash is dropped.
  // Text ending after the digits loses them, but "ab\\[" has none yet and keeps its bracket.
  const Case cases[] = {
      {u"a\\rb", u"ab"},
      {u"\\[]x", u"\0x"sv},
      {u"\\[41]\\[a]\\[fFfF]", u"A\n\uFFFF"},
      {u"\\[Gx", u"[Gx"},
      {u"\\[12345]", u"[12345]"},  // a fifth digit: the bracket is plain text
      {u"\\[12 3]", u"[12 3]"},
      {u"ab\\[12", u"ab"},  // digits that run into the end end the reading
      {u"ab\\[1234", u"ab"},
      {u"ab\\[", u"ab["},
      {u"ab\\", u"ab\\"},  // a lone backslash at the end stays
      {u"\\q\\\\\\\"", u"q\\\""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.escaped));
    EXPECT_EQ(UnescapeText(c.escaped), c.text);
  }
}

}  // namespace
}  // namespace trelvan
