/*
 * Checks how an imported text is spread over the strings of a pointer. AppendImportedText appends
 * to the string under the cursor, writes terminators and line breaks as the table defines them,
 * and moves on after a terminator, or at a hat when that mode is chosen. The cursor belongs to the
 * caller, so several texts in a row can fill the same strings.
 */
#include "exchange/legacy_string_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/tbl_file.h"

namespace trelvan {
namespace {

// '^' is the default line break FE, '~' a second break FD, '*' the terminator 00 and '$' a
// two-byte terminator FF01.
TTable MarkerTable() {
  TTable table;
  const std::vector<std::u16string> lines = {u"41=A", u"~FD", u"^FE", u"ends", u"*00", u"$FF01"};
  LoadTableLines(table, lines);
  return table;
}

// Fills `count` empty strings from one text. With no strings the cursor starts as kNoImportCursor,
// since index 0 would point at nothing.
std::vector<std::u16string> Fill(int32_t count, std::u16string_view text, bool hatSplits,
                                 int32_t* cursorOut = nullptr) {
  const TTable table = MarkerTable();
  TKStrings strings;
  for (int32_t i = 0; i < count; ++i) strings.Add();
  int32_t cursor = count > 0 ? 0 : kNoImportCursor;
  AppendImportedText(strings, cursor, text, hatSplits, &table);
  if (cursorOut) *cursorOut = cursor;
  std::vector<std::u16string> texts;
  for (const TString& string : strings) texts.push_back(string.stNew);
  return texts;
}

TEST(LegacyStringText, FillsStringsFromTheText) {
  struct Case {
    const char* name;
    int32_t count;
    std::u16string text;
    bool hatSplits;
    std::vector<std::u16string> expected;
  };
  // An escape needs exactly two hex digits and its closing bracket; anything else stays as text.
  // It yields a code but does not act as a marker, so [#00]A stays in string 0 as /00A even though
  // 00 is also the terminator. With the hat mode on, the other markers remain plain characters.
  const Case cases[] = {
      {"escape", 1, u"Hello[#0A]x", false, {u"Hello/0Ax"}},
      {"escape digits as written", 1, u"[#0a][#FF]", false, {u"/0a/FF"}},
      {"no escape", 1, u"[#0G][#1][#123]", false, {u"[#0G][#1][#123]"}},
      {"escape at the end cut short", 1, u"a[#0A", false, {u"a[#0A"}},
      {"terminators fill both strings", 2, u"A*B*", false, {u"A/00", u"B/00"}},
      {"text after the last string is dropped", 1, u"A*B*", false, {u"A/00"}},
      {"two-byte terminator", 2, u"A$B", false, {u"A/FF/01", u"B"}},
      {"default line break", 1, u"a^b", false, {u"a\r\nb"}},
      {"other line break keeps its code", 1, u"a~b", false, {u"a/FD\r\nb"}},
      {"escape is not a terminator", 2, u"[#00]A", false, {u"/00A", u""}},
      {"method 3 splits at the hat", 2, u"first^second", true, {u"first", u"second"}},
      {"method 3 keeps markers", 2, u"a*b~c", true, {u"a*b~c", u""}},
      {"method 3 still reads escapes", 2, u"[#01]^x", true, {u"/01", u"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fill(c.count, c.text, c.hatSplits), c.expected) << c.name;
}

TEST(LegacyStringText, CursorStaysForTheNextTextAndRunsOutAfterTheLastString) {
  const TTable table = MarkerTable();
  TKStrings strings;
  strings.Add();
  strings.Add();
  int32_t cursor = 0;
  AppendImportedText(strings, cursor, u"one", false, &table);
  EXPECT_EQ(cursor, 0);
  AppendImportedText(strings, cursor, u" more*two", false, &table);
  EXPECT_EQ(cursor, 1);
  // A lone terminator closes string 1 as two/00 and moves the cursor past the last string, so the
  // text after it is dropped.
  AppendImportedText(strings, cursor, u"*", false, &table);
  EXPECT_EQ(cursor, kNoImportCursor);
  AppendImportedText(strings, cursor, u"lost", false, &table);
  EXPECT_EQ(strings.ItemAt(0)->stNew, u"one more/00");
  EXPECT_EQ(strings.ItemAt(1)->stNew, u"two/00");
}

TEST(LegacyStringText, WithoutStringsOrTableNothingBreaks) {
  int32_t cursor = 0;
  EXPECT_TRUE(Fill(0, u"A*B", false, &cursor).empty());
  TKStrings strings;
  strings.Add();
  cursor = 0;
  // Without a table no character is a marker, so the asterisk stays as it is.
  AppendImportedText(strings, cursor, u"A*B", false, nullptr);
  EXPECT_EQ(strings.First()->stNew, u"A*B");
}

}  // namespace
}  // namespace trelvan
