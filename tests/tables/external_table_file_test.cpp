/*
 * Tests the reading of table files whose encoding may differ from the page the caller names.
 * ReadExternalTableLines turns bytes into lines, by a signature if there is one and otherwise by
 * comparing the given page with what the content suggests; ReadTableLines then builds the table.
 * The outcome is judged twice: by the table's entries and by the messages caught in
 * RecordingSinks, which has to exist before the call it observes. The last tests go through
 * LoadExternalTableFile, which adds replacing, merging and a missing file.
 */
#include "tables/external_table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "support/utf.h"
#include "tables/table_fixtures.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using test::Bytes;
using test::ReadTbl;

// Opened in binary mode so that line ends and encoded bytes arrive unchanged. A file that cannot
// be opened gives an empty string, which the caller has to check for.
std::string Fixture(const char* name) {
  std::ifstream file(std::filesystem::path(TRELVAN_TEST_DATA_DIR) / "tables" / name,
                     std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::u16string> TableLines(const TTable& table) {
  TWideStringList lines;
  WriteTableLines(table, lines);
  return lines.Lines();
}

std::vector<std::u16string> EndTexts(const TTable& table) {
  std::vector<std::u16string> texts;
  for (const TTableItem& item : table.tbEnds) texts.push_back(item.tiString);
  return texts;
}

// Uses the same two steps for each input, with one file name in both, so messages from decoding
// and from parsing carry the same source.
TTable ReadExternal(std::string_view bytes, uint32_t codePage) {
  TTable table;
  table.tbFileName = u"in.tbl";
  ReadTableLines(table, ReadExternalTableLines(bytes, codePage, u"in.tbl"), tlAll);
  return table;
}

// Returns a reference into the table or to the static marker, so the result must not outlive the
// table. Entries of another kind, such as terminators, also count as missing.
const std::u16string& CharText(const TTable& table, std::string_view code) {
  static const std::u16string kNone = u"<missing>";
  const TTableItem* item = FindCodeItem(table, code);
  return item && item->tiState == isCode ? item->tiString : kNone;
}

struct EncodingCase {
  const char* fixture;
  uint32_t truePage;   // the page the file is written in
  uint32_t givenPage;  // the page the command would use
  bool reported;       // a detection is reported
  const char* code;    // one entry outside ASCII
  const char16_t* text;
};

// The fixtures without a signature appear with a wrong page, where one message is due, and with
// the right page, where silence is. The signed UTF-16 file is silent even with a wrong page, since
// its mark settles the matter.
const EncodingCase kEncodingCases[] = {
    {"shift_jis.tbl", 932, 65001, true, "01", u"\u3042"},
    {"shift_jis.tbl", 932, 932, false, "01", u"\u3042"},
    {"cp1252_german.tbl", 1252, 65001, true, "80", u"\u00C4"},
    {"cp1252_german.tbl", 1252, 1252, false, "80", u"\u00C4"},
    {"utf8_russian.tbl", 65001, 1252, true, "80", u"\u0410"},
    {"utf8_russian.tbl", 65001, 1251, true, "80", u"\u0410"},
    {"utf8_russian.tbl", 65001, 65001, false, "80", u"\u0410"},
    {"utf16_signed.tbl", 1200, 1252, false, "82A0", u"\u3042"},
    {"utf16_signed.tbl", 1200, 932, false, "C0", u"\u0416"},
};

TEST(ReadExternalTableLines, ReadsEachFixtureAsItsOwnEncodingSays) {
  for (const EncodingCase& c : kEncodingCases) {
    SCOPED_TRACE(std::string(c.fixture) + " given " + std::to_string(c.givenPage));
    const std::string bytes = Fixture(c.fixture);
    ASSERT_FALSE(bytes.empty());
    TTable expected;
    LoadTableBytes(expected, bytes, c.truePage);
    // Without this, two nearly empty tables would compare equal and the test would prove nothing.
    ASSERT_GT(expected.tbCharCount(), 2);

    // Created after the expected table is loaded, so that messages from that load are not counted.
    test::RecordingSinks sinks;
    const TTable table = ReadExternal(bytes, c.givenPage);
    EXPECT_EQ(TableLines(table), TableLines(expected));
    EXPECT_EQ(EndTexts(table), EndTexts(expected));
    EXPECT_EQ(CharText(table, Bytes(c.code)), c.text);
    if (!c.reported) {
      EXPECT_TRUE(sinks.messages.empty());
      continue;
    }
    ASSERT_EQ(sinks.messages.size(), 1u);
    const test::RecordedMessage& message = sinks.messages[0];
    EXPECT_EQ(message.kind, mkInformation);
    EXPECT_EQ(message.source, u"in.tbl");
    // The message concerns the file as a whole, so it carries no line number.
    EXPECT_EQ(message.line, -1);
    EXPECT_TRUE(message.toList);
    // Names both pages: the one used and the one given.
    EXPECT_NE(message.text.find(FromUtf8(std::to_string(c.givenPage) + " (")), std::u16string::npos)
        << ToUtf8(message.text);
    EXPECT_EQ(message.text.find(u"could not"), std::u16string::npos) << ToUtf8(message.text);
  }
}

TEST(ReadExternalTableLines, FixturesLoseLinesOrGarbleWhenReadTheOldWay) {
  // What the detection is for: the plain reader keeps its old results.
  test::RecordingSinks sinks;
  TTable japanese;
  japanese.tbFileName = u"in.tbl";
  LoadTableBytes(japanese, Fixture("shift_jis.tbl"), 65001);
  EXPECT_GT(sinks.messages.size(), 30u);
  TTable russian;
  LoadTableBytes(russian, Fixture("utf8_russian.tbl"), 1252);
  // The letter U+0410 is stored as D0 90 in UTF-8; read in 1252 each byte becomes a character of
  // its own, and no line is lost to give a hint.
  EXPECT_EQ(CharText(russian, Bytes("80")), u"\u00D0\u0090");
}

TEST(ReadExternalTableLines, DetectionNamesThePageItRead) {
  test::RecordingSinks sinks;
  ReadExternal(Fixture("shift_jis.tbl"), 65001);
  ASSERT_EQ(sinks.messages.size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so this checks how the
  // message begins.
  EXPECT_EQ(sinks.messages[0].text.rfind(u"Read in code page 932 (", 0), 0u)
      << ToUtf8(sinks.messages[0].text);
}

TEST(ReadExternalTableLines, UnsureDetectionKeepsTheOldReadingWithOneWarning) {
  // Too few letters for the detector to be sure this is 1252.
  const std::string bytes =
      "41=A\r\n80=\xC4\r\nxyz\r\n81=\xD6\r\n// \xDC\r\nFE\r\nends\r\n/FF=<END>\r\n";
  TTable before;
  {
    // The inner block ends the first recorder before the second one starts, which keeps the plain
    // reader's messages out of the counts below.
    test::RecordingSinks quiet;
    LoadTableBytes(before, bytes, 65001);
  }
  test::RecordingSinks sinks;
  const TTable table = ReadExternal(bytes, 65001);
  EXPECT_EQ(TableLines(table), TableLines(before));
  EXPECT_EQ(CharText(table, Bytes("80")), u"<missing>");
  ASSERT_EQ(sinks.messages.size(), 2u);
  EXPECT_EQ(sinks.messages[0].kind, mkWarning);
  EXPECT_EQ(sinks.messages[0].line, -1);
  EXPECT_TRUE(sinks.messages[0].toList);
  EXPECT_NE(sinks.messages[0].text.find(u"65001 ("), std::u16string::npos);
  // The three lines are those with C4, D6 and DC, each a lone byte that is not valid UTF-8. The
  // comment line counts too, and xyz is left for its own message.
  EXPECT_NE(sinks.messages[0].text.find(u"Lines skipped: 3."), std::u16string::npos)
      << ToUtf8(sinks.messages[0].text);
  // Lines that are wrong for other reasons are still reported one by one.
  EXPECT_EQ(sinks.messages[1].text, u"Invalid line in TBL.");
  // Lines count from 0, so xyz is 2. The skipped line before it must still be counted, or the
  // number would point at the wrong place in the file.
  EXPECT_EQ(sinks.messages[1].line, 2);
}

TEST(ReadExternalTableLines, EnglishWordsDoNotMakeACyrillicTableLatin) {
  // A cp1251 table whose English entries alone would pass for ISO-8859-1.
  std::string bytes;
  const char* words[] = {"the ",   "and ",   "you ",   "for ",   "that ", "with ", "this ",
                         "have ",  "from ",  "they ",  "will ",  "what ", "your ", "there ",
                         "would ", "about ", "which ", "their ", "when ", "th",    "he",
                         "in",     "er",     "an",     "re",     "on",    "at",    "en",
                         "nd",     "ing ",   "tion "};
  const auto hex = [](int code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[code >> 4], kDigits[code & 15]};
  };
  for (int c = 0x41; c <= 0x5A; ++c) bytes += hex(c) + "=" + static_cast<char>(c) + "\r\n";
  for (int c = 0x61; c <= 0x7A; ++c) bytes += hex(c) + "=" + static_cast<char>(c) + "\r\n";
  // The 31 words take the codes A0 to BE, just short of the letters that start at C0, so no entry
  // overwrites another.
  int code = 0xA0;
  for (const char* word : words) bytes += hex(code++) + "=" + word + "\r\n";
  // Each value is a single byte from C0 to DF, a capital letter in 1251 but also a letter in Latin
  // pages. A wrong guess would therefore garble the entries without any line failing.
  for (int c = 0xC0; c <= 0xDF; ++c) bytes += hex(c) + "=" + static_cast<char>(c) + "\r\n";

  test::RecordingSinks sinks;
  const TTable table = ReadExternal(bytes, 65001);
  EXPECT_EQ(table.tbCharCount(), 26 + 26 + 31);
  ASSERT_EQ(sinks.messages.size(), 1u);
  EXPECT_EQ(sinks.messages[0].kind, mkWarning);
  // A byte from C0 to DF followed by CR is broken UTF-8, so exactly the 32 Cyrillic lines are lost
  // and the 83 ASCII entries remain.
  EXPECT_NE(sinks.messages[0].text.find(u"Lines skipped: 32."), std::u16string::npos);
  // Read in the right page, every entry is there.
  EXPECT_EQ(ReadExternal(bytes, 1251).tbCharCount(), 26 + 26 + 31 + 32);
}

TEST(ReadExternalTableLines, SignatureDecidesWithoutDetection) {
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t givenPage;
  };
  // The same character is 82 A0 in page 932 and E3 81 82 in UTF-8. The given page 1252 is wrong
  // for both rows, yet nothing is reported because the file itself named its encoding.
  const Case cases[] = {
      {"header line", "cp932\r\n01=\x82\xA0\r\n", 1252},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "01=\xE3\x81\x82\r\n",
       1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RecordingSinks sinks;
    const TTable table = ReadExternal(c.bytes, c.givenPage);
    EXPECT_EQ(CharText(table, Bytes("01")), u"\u3042");
    EXPECT_TRUE(sinks.messages.empty());
  }
}

TEST(ReadExternalTableLines, AsciiAndEmptyInputReadAsBefore) {
  test::RecordingSinks sinks;
  EXPECT_TRUE(ReadExternalTableLines("", 65001, u"x").empty());
  EXPECT_EQ(ReadExternalTableLines("41=A\r\nFE", 1252, u"x"),
            (std::vector<std::u16string>{u"41=A", u"FE"}));
  // Plain ASCII reads the same in either page, so there is nothing to detect or to report.
  EXPECT_TRUE(sinks.messages.empty());
}

TEST(ReadExternalTableLines, HostileBytesNeitherCrashNorReadOutside) {
  test::RecordingSinks sinks;
  std::string noise;
  // The formula yields the same bytes in each run, so a failure can be repeated. The test has no
  // expectations on the result: it passes by getting through every page without a crash.
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>((i * 131 + i / 7) & 0xFF);
  for (const uint32_t page : {65001u, 1252u, 932u, 1200u, 4u}) {
    const std::vector<std::u16string> lines = ReadExternalTableLines(noise, page, u"x");
    TTable table;
    ReadTableLines(table, lines, tlAll);
  }
  // Inputs shorter than the mark they seem to start must not be read past their end.
  ReadExternalTableLines("\xFF", 65001, u"x");
  ReadExternalTableLines("\xEF\xBB", 65001, u"x");
}

struct LoadCase {
  TableLoadMode mode;
  bool replace;
  int32_t chars, breaks, ends;
};

TEST(LoadExternalTableFile, ReplacesOrAddsByMode) {
  test::TempFolder folder;
  const std::u16string fileName =
      FromUtf8(folder.WriteFile("in.tbl", Fixture("shift_jis.tbl")).string());
  // The fixture holds 43 characters, one line break and one terminator on 45 lines; the
  // table two characters, two line breaks and one terminator.
  const LoadCase cases[] = {
      {tlAll, true, 43, 1, 1},    {tlAll, false, 45, 3, 2}, {tlChars, true, 43, 2, 1},
      {tlChars, false, 45, 2, 1}, {tlEnds, true, 2, 2, 45},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.replace ? " replace" : " add"));
    test::RecordingSinks sinks;
    TTable table;
    table.tbName = u"Main";
    ReadTbl(table, u"41=A\n42=B\nFD\nFC\nends\nFF");
    ASSERT_TRUE(LoadExternalTableFile(table, fileName, 65001, c.mode, c.replace));
    EXPECT_EQ(table.tbFileName, fileName);
    EXPECT_EQ(table.tbName, u"Main");
    EXPECT_EQ(table.tbCharCount(), c.chars);
    EXPECT_EQ(table.tbBreakCount(), c.breaks);
    EXPECT_EQ(table.tbEndCount(), c.ends);
    // The fixture is Shift-JIS but 65001 is given, so at least the detection message must arrive,
    // and it names the full path that was loaded.
    ASSERT_FALSE(sinks.messages.empty());
    EXPECT_EQ(sinks.messages[0].source, fileName);
  }
}

TEST(LoadExternalTableFile, MissingFileLeavesTheTableAlone) {
  test::TempFolder folder;
  TTable table;
  table.tbFileName = u"old.tbl";
  ReadTbl(table, u"41=A");
  // Even with replace set, the old entries and the old file name must survive, so nothing may be
  // cleared before the file has been read.
  EXPECT_FALSE(LoadExternalTableFile(table, FromUtf8((folder.path() / "none.tbl").string()), 65001,
                                     tlAll, true));
  EXPECT_EQ(table.tbFileName, u"old.tbl");
  EXPECT_EQ(table.tbCharCount(), 1);
}

}  // namespace
}  // namespace trelvan
