/*
 * Checks how the old project format is read from the bottom up: bytes become a list of UTF-8
 * lines, a single line is parsed into a keyword and its value, and TLegacyReader walks the list
 * either keyword by keyword or as raw block lines. Number and flag values are parsed on their own.
 * Running out of lines is an ordinary result while looking for a keyword, but an exception inside
 * a block.
 */
#include "exchange/legacy_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/code_pages.h"

namespace trelvan {
namespace {

TTrelvan6_StringList Lines(std::string_view bytes) {
  TTrelvan6_StringList lines;
  lines.LoadFromBytes(bytes);
  return lines;
}

TEST(LegacyKeywordLine, KeywordAndValueForms) {
  struct Case {
    const char* line;
    TLegacyKeyword keyword;
    const char* value;
  };
  // The keyword reaches from the first opening bracket to the next closing one, so "[a [GROUPEND]"
  // is one unknown word, while a closing bracket in front of the first opening one is passed over.
  // A line without a complete pair counts as lkEndOfFile, the same result the reader gives at the
  // end.
  const Case cases[] = {
      {"[INPUTROM] = game.bin", lkInputRom, "game.bin"},
      {"[INPUTROM]=game.bin", lkInputRom, "game.bin"},
      {"[inputRom]  =\t game.bin", lkInputRom, "game.bin"},
      {"[INPUTROM]game.bin", lkInputRom, "ame.bin"},  // the separator is whatever comes first
      {"[DEFINEGROUP] = Menu  ", lkDefineGroup, "Menu  "},
      {"[STRINGPOINTER] =", lkStringPointer, ""},
      {"[GROUPEND]", lkGroupEnd, ""},
      {"text before [TYPE] = 1", lkType, "1"},
      {"[DEFINEGROUP] \xC3\xA9Men\xC3\xBC", lkDefineGroup, "Men\xC3\xBC"},  // a whole character
      {"[NOTAKEYWORD] = 1", lkUnknown, "1"},
      {"[a [GROUPEND]", lkUnknown, ""},
      {"] [PROJECTEND]", lkProjectEnd, ""},
      {"no brackets = 1", lkEndOfFile, ""},
      {"[unclosed = 1", lkEndOfFile, ""},
      {"", lkEndOfFile, ""},
  };
  for (const Case& c : cases) {
    // The old content shows that the value is overwritten in every case, even when the line holds
    // no keyword.
    std::string value = "stale";
    EXPECT_EQ(ParseKeywordLine(c.line, value), c.keyword) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

TEST(LegacyKeywordLine, EveryKeywordOfTheTableIsFoundInAnyCase) {
  // Relies on the enumerators from lkTrelvanProject to lkProjectEnd being consecutive and each
  // having a text.
  for (int32_t k = lkTrelvanProject; k <= lkProjectEnd; ++k) {
    const auto keyword = static_cast<TLegacyKeyword>(k);
    std::string lower(LegacyKeywordText(keyword));
    // The cast to unsigned char is required because std::tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value;
    EXPECT_EQ(ParseKeywordLine(lower + "=x", value), keyword) << lower;
  }
}

TEST(LegacyReader, SkipsLinesWithoutBracketsAndReturnsPushedBackKeywordsWithTheirValues) {
  const auto lines = Lines("comment\r\n\r\n[DEFINEGROUP] = One\r\nstray text\r\n[GROUPEND]\r\n");
  TLegacyReader reader(lines);
  EXPECT_EQ(reader.ReadKeyword(), lkDefineGroup);
  reader.PushBack();
  EXPECT_EQ(reader.ReadKeyword(), lkDefineGroup);
  EXPECT_EQ(reader.Value(), "One");
  EXPECT_EQ(reader.ReadKeyword(), lkGroupEnd);
  // The index counts from 0 and includes skipped lines: comment, the empty line, [DEFINEGROUP],
  // the stray text, then [GROUPEND] at 4.
  EXPECT_EQ(reader.LineIndex(), 4);
  EXPECT_EQ(reader.ReadKeyword(), lkEndOfFile);
  reader.PushBack();
  EXPECT_EQ(reader.ReadKeyword(), lkEndOfFile);
}

// An end line may have blanks around it and any case, but nothing else: the x after [stringend]
// makes that line text. The real end line is consumed, so keyword reading goes on behind it.
TEST(LegacyReader, BlockLinesAreRawUntilTheirOwnEndLine) {
  const auto lines = Lines("[GROUPEND] text\n  [stringend]x\n\t[StringEnd]  \nafter\n");
  TLegacyReader reader(lines);
  EXPECT_EQ(reader.ReadBlockLine(lkStringEnd), "[GROUPEND] text");
  EXPECT_EQ(reader.ReadBlockLine(lkStringEnd), "  [stringend]x");
  EXPECT_EQ(reader.ReadBlockLine(lkStringEnd), std::nullopt);
  EXPECT_EQ(reader.ReadKeyword(), lkEndOfFile);  // "after" holds no keyword
}

TEST(LegacyReader, BlockRunningPastTheEndIsAnError) {
  const auto lines = Lines("[STRINGSTART]\nHello\n");
  TLegacyReader reader(lines);
  EXPECT_EQ(reader.ReadKeyword(), lkStringStart);
  EXPECT_EQ(reader.ReadBlockLine(lkStringEnd), "Hello");
  EXPECT_THROW(reader.ReadBlockLine(lkStringEnd), ELegacyFormatError);
}

TEST(LegacyValues, Numbers) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Hex digits after h fill all 32 bits, so hFFFFFFFF is -1, whereas a decimal number must fit the
  // signed range and 2147483648 is refused. Nine hex digits are too many.
  const Case good[] = {{"2", 2},     {"h2", 2},
                       {"H1f", 31},  {"-5", -5},
                       {"+7", 7},    {"hFFFFFFFF", -1},
                       {" 12 ", 12}, {"-2147483648", INT32_MIN},
                       {"0", 0},     {"2147483647", INT32_MAX}};
  for (const Case& c : good) EXPECT_EQ(LegacyNumber(c.text), c.value) << c.text;
  for (const char* bad :
       {"", " ", "h", "h123456789", "2147483648", "12a", "0x10", "1.5", "--1", "hG"})
    EXPECT_THROW(LegacyNumber(bad), ELegacyFormatError) << bad;
}

TEST(LegacyValues, FlagsAreTrueOnlyForOneAndTrue) {
  for (const char* yes : {"1", "TRUE", "true", "True", "1 "}) EXPECT_TRUE(LegacyFlag(yes)) << yes;
  for (const char* no : {"0", "", "yes", "2", "TRUE1", "01"}) EXPECT_FALSE(LegacyFlag(no)) << no;
}

TEST(LegacyLineList, HoldsUtf8WhateverTheFileWasWrittenIn) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The UTF-16 bytes contain zeros, so the length is given: 2 for the mark and 2 for each of the 8
  // characters make 18.
  const Case cases[] = {
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "Gr\xC3\xBC\xC3\x9F"
       "e\r\nx"},
      {"ANSI without mark",
       "Gr\xFC\xDF"
       "e\r\nx"},
      {"UTF-16 LE with mark", std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\r\0\n\0x\0", 18)},
  };
  for (const Case& c : cases) {
    const auto lines = Lines(c.bytes);
    ASSERT_EQ(lines.Count(), 2) << c.name;
    EXPECT_EQ(lines.GetString(0),
              "Gr\xC3\xBC\xC3\x9F"
              "e")
        << c.name;
    EXPECT_EQ(lines.CodePage(), 65001u);
  }
  // Runs only where code page 1251 is available. The first line names the code page and is not
  // part of the list, which leaves one line; byte C0 becomes U+0410, in UTF-8 D0 90.
  if (IsValidCodePage(1251)) {
    const auto lines = Lines("cp1251\r\n\xC0\r\n");
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.GetString(0), "\xD0\x90");  // Cyrillic A
  }
}

}  // namespace
}  // namespace trelvan
