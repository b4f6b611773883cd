/*
 * Covers the string list as a container, as name and value pairs, and as a text file in memory.
 * Text is split into lines on the way in and joined with CR LF on the way out, and the encoding
 * found while loading is remembered for saving. A list that has loaded nothing saves as ANSI
 * unless its text does not fit that page.
 */
#include "support/wide_string_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/code_pages.h"

namespace trelvan {
namespace {

using Lines = std::vector<std::u16string>;

TEST(WideStringList, TextSplitsAtEveryLineBreakAndJoinsWithCrLf) {
  struct Case {
    std::u16string text;
    Lines lines;
    std::u16string joined;
  };
  // A break ends a line and opens no new one, so a and a with CR LF give the same list. CR LF is
  // one break but LF CR is two, which puts an empty line between c and d.
  const Case cases[] = {
      {u"", {}, u""},
      {u"a", {u"a"}, u"a\r\n"},
      {u"a\r\n", {u"a"}, u"a\r\n"},
      {u"\r\n", {u""}, u"\r\n"},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}, u"a\r\n\r\nb\r\n"},
      {u"a\rb\nc\n\rd", {u"a", u"b", u"c", u"", u"d"}, u"a\r\nb\r\nc\r\n\r\nd\r\n"},
  };
  for (const Case& c : cases) {
    TWideStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Lines(), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(list.Text(), c.joined);
  }
}

TEST(WideStringList, EditingAtTheEndsAndOutOfRange) {
  TWideStringList list;
  EXPECT_EQ(list.Add(u"b"), 0);
  list.Insert(0, u"a");
  // Inserting at an index equal to the count appends, while 4 on three lines throws. Deleting and
  // reading need an index below the count.
  list.Insert(2, u"c");
  EXPECT_EQ(list.Lines(), (Lines{u"a", u"b", u"c"}));
  EXPECT_THROW(list.Insert(4, u"x"), std::out_of_range);
  EXPECT_THROW(list.Insert(-1, u"x"), std::out_of_range);
  EXPECT_THROW(list.Delete(3), std::out_of_range);
  EXPECT_THROW(list.Strings(-1), std::out_of_range);
  EXPECT_THROW(list.SetStrings(3, u"x"), std::out_of_range);
  list.Delete(2);
  list.Delete(0);
  EXPECT_EQ(list.Lines(), (Lines{u"b"}));
  list.SetStrings(0, u"B");
  EXPECT_EQ(list[0], u"B");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(WideStringList, LookupsIgnoreCaseUnlessAsked) {
  TWideStringList list;
  // Keys end at the first equals sign, so the value of Key is Value=x. The lines Key and key
  // differ in case alone: the first one answers until case matters, then key finds the last line.
  list.SetText(u"plain\r\nKey=Value=x\r\nstra\u00DFe=street\r\nkey=second");
  EXPECT_EQ(list.IndexOf(u"PLAIN"), 0);
  EXPECT_EQ(list.IndexOf(u"missing"), -1);
  EXPECT_EQ(list.IndexOfName(u"KEY"), 1);
  EXPECT_EQ(list.Values(u"key"), u"Value=x");
  EXPECT_EQ(list.Values(u"STRASSE"), u"street");
  EXPECT_EQ(list.Values(u"plain"), u"");
  EXPECT_EQ(list.Names(0), u"");
  EXPECT_EQ(list.Names(1), u"Key");
  EXPECT_EQ(list.ValueFromIndex(3), u"second");
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(u"PLAIN"), -1);
  EXPECT_EQ(list.Values(u"key"), u"second");
}

TEST(WideStringList, LoadDetectsByteOrderMarksElseAnsi) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    TTextEncoding encoding;
  };
  // The UTF-16 LE row has seven bytes, so the final x is half a character and is dropped without
  // starting a second line.
  const Case cases[] = {
      {"UTF-8", "\xEF\xBB\xBF\xC3\xA9\r\nx", {u"\u00E9", u"x"}, TTextEncoding::Utf8},
      {"UTF-16 LE", std::string("\xFF\xFE\xE9\0\n\0x", 7), {u"\u00E9"}, TTextEncoding::Utf16LE},
      {"UTF-16 BE", std::string("\xFE\xFF\0\xE9", 4), {u"\u00E9"}, TTextEncoding::Utf16BE},
      {"ANSI", "A\r\n", {u"A"}, TTextEncoding::Ansi},
      {"no header lines in plain lists", "cp1251\r\nA", {u"cp1251", u"A"}, TTextEncoding::Ansi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWideStringList list;
    list.LoadFromBytes(c.bytes);
    EXPECT_EQ(list.Lines(), c.lines);
    EXPECT_EQ(list.Encoding(), c.encoding);
  }
}

TEST(WideStringList, SavesInTheLoadedEncodingAndNeverLosesCharacters) {
  TWideStringList list;
  list.Add(u"A");
  EXPECT_EQ(list.SaveToBytes(), "A\r\n");  // ANSI, no mark

  list.LoadFromBytes(std::string("\xFE\xFF\0B", 4));
  // Loading made the list big-endian, so saving repeats the FE FF mark and adds the CR LF that the
  // input lacked.
  EXPECT_EQ(list.SaveToBytes(), std::string("\xFE\xFF\0B\0\r\0\n", 8));

  // Text the ANSI code page cannot hold goes out as UTF-8 with its mark and reads back whole.
  TWideStringList wide;
  wide.Add(u"\u65E5\u672C");
  const std::string bytes = wide.SaveToBytes();
  EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
  TWideStringList back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Lines(), wide.Lines());
}

TEST(WideStringList, EncodeWithByteOrderMarkReportsWhatItWrote) {
  // Starts with a value that neither call should report, so an output left unset would show.
  TTextEncoding used = TTextEncoding::Utf16BE;
  EXPECT_EQ(EncodeWithByteOrderMark(u"\u00E9", TTextEncoding::Ansi, &used),
            WideToCodePage(SystemAnsiCodePage(), u"\u00E9"));
  EXPECT_EQ(used, TTextEncoding::Ansi);
  EXPECT_EQ(EncodeWithByteOrderMark(u"\u0416", TTextEncoding::Utf16LE, &used),
            std::string("\xFF\xFE\x16\x04", 4));
  EXPECT_EQ(used, TTextEncoding::Utf16LE);
}

}  // namespace
}  // namespace trelvan
