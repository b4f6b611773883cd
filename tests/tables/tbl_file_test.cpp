/*
 * Checks how TBL text becomes the chains of a table and how a table becomes text again, first as
 * lines, then as bytes, streams and files. ReadTableLines sorts lines into characters, breaks and
 * terminators and reports the ones it cannot use without stopping; WriteTableLines gives the
 * chains back in a fixed order without markers or labels. LoadTableLines differs from
 * ReadTableLines by clearing the chains first. Tests that look at messages create a RecordingSinks
 * before the read, and line numbers in the messages count from 0.
 */
#include "tables/tbl_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "support/code_paged_string_list.h"
#include "support/utf.h"
#include "tables/table_fixtures.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using test::Bytes;
using test::Hex;
using test::ReadTbl;

std::vector<std::u16string> TableLines(const TTable& table) {
  TWideStringList lines;
  WriteTableLines(table, lines);
  return lines.Lines();
}

// Where a line ends up: a chain, nowhere, or reported as invalid.
enum Outcome { kChar, kBreak, kEnd, kNothing, kInvalid };

// code is hex for Bytes, and code and text are compared just for the outcomes that give an item.
// For a break or a terminator, text holds the marker, such as / for /FF, or the label after the
// equals sign where the mode keeps it.
struct LineCase {
  const char16_t* line;
  TableLoadMode mode;
  bool afterEnds;  // the line follows an "ends" line
  Outcome outcome;
  const char* code;
  const char16_t* text;
};

// The first = splits code from text, so 41=A=B gives the text A=B. A line with = has to be valid
// as an entry, which is why // a=b is reported while // comment is passed over. A bare code drops
// a lone last digit (FEF gives FE), but an entry with an odd number of digits is invalid (828=X).
// tlBreaks and tlEnds put entries into their own chain and drop the text: 41=A under tlBreaks is a
// break with code 41 and no text.
const LineCase kLineCases[] = {
    {u"41=A", tlAll, false, kChar, "41", u"A"},
    {u"3D==", tlAll, false, kChar, "3D", u"="},
    {u"41=A=B", tlAll, false, kChar, "41", u"A=B"},
    {u"41=A ", tlAll, false, kChar, "41", u"A "},
    {u"8283=X", tlAll, false, kChar, "8283", u"X"},
    {u"fe=y", tlAll, true, kChar, "FE", u"y"},
    {u"41=\\n", tlAll, false, kChar, "41", u"\r\n"},
    {u"41=\\[0041]", tlAll, false, kChar, "41", u"A"},
    {u"41=\\[00x1]B", tlAll, false, kChar, "41", u"[00x1]B"},
    {u"41=\\[004", tlAll, false, kChar, "41", u""},
    {u"41=", tlAll, false, kInvalid, "", u""},
    {u" 41=A", tlAll, false, kInvalid, "", u""},
    {u"41 =A", tlAll, false, kInvalid, "", u""},
    {u"828=X", tlAll, false, kInvalid, "", u""},
    {u"=41", tlAll, false, kInvalid, "", u""},
    {u"// a=b", tlAll, false, kInvalid, "", u""},
    {u"41=caf\uFFFD", tlAll, false, kInvalid, "", u""},
    {u"FE", tlAll, false, kBreak, "FE", u""},
    {u"FE", tlAll, true, kEnd, "FE", u""},
    {u"  FE00 trailing words\t", tlAll, false, kBreak, "FE00", u""},
    {u"FEF", tlAll, false, kBreak, "FE", u""},
    {u"F", tlAll, false, kInvalid, "", u""},
    {u"/FF", tlAll, false, kEnd, "FF", u"/"},
    {u"/FF", tlAll, true, kEnd, "FF", u"/"},
    {u"^FE", tlAll, false, kBreak, "FE", u"^"},
    {u"^FE", tlAll, true, kEnd, "FE", u"^"},
    {u"*FE", tlAll, false, kBreak, "FE", u"*"},
    {u"*FE", tlAll, true, kEnd, "FE", u"*"},
    {u"\x01"
     u"FE\x02",
     tlAll, false, kBreak, "FE", u""},
    {u"*", tlAll, false, kInvalid, "", u""},
    {u"xyz", tlAll, false, kInvalid, "", u""},
    {u"\uFFFD"
     u"FE",
     tlAll, false, kInvalid, "", u""},
    {u"// comment", tlAll, false, kNothing, "", u""},
    {u"   ", tlAll, false, kNothing, "", u""},
    {u"", tlAll, false, kNothing, "", u""},
    {u" ends", tlAll, false, kInvalid, "", u""},
    {u"41=A", tlChars, false, kChar, "41", u"A"},
    {u"FE", tlChars, false, kNothing, "", u""},
    {u"/FF", tlChars, false, kNothing, "", u""},
    {u"41=A", tlBreaks, false, kBreak, "41", u""},
    {u"/FF", tlBreaks, false, kBreak, "FF", u"/"},
    {u"FE", tlBreaks, true, kBreak, "FE", u""},
    {u"41=A", tlEnds, false, kEnd, "41", u""},
    {u"^FE", tlEnds, false, kEnd, "FE", u"^"},
    // Prefixed forms written by other tools.
    {u"/F100=<END>", tlAll, false, kEnd, "F100", u"<END>"},
    {u"/00=[end]", tlAll, true, kEnd, "00", u"[end]"},
    {u"/FF=", tlAll, false, kEnd, "FF", u"/"},
    {u"/ff=\\n", tlAll, false, kEnd, "FF", u"\r\n"},
    {u"/FF=<END>", tlChars, false, kNothing, "", u""},
    {u"/F100=<END>", tlEnds, false, kEnd, "F100", u"/"},
    {u"/F100=<END>", tlBreaks, false, kBreak, "F100", u"/"},
    {u"$80=<color>", tlAll, false, kChar, "80", u"<color>"},
    {u"$8081==", tlChars, false, kChar, "8081", u"="},
    {u"$80=", tlAll, false, kInvalid, "", u""},
    {u"$8=A", tlAll, false, kInvalid, "", u""},
    {u"$=A", tlAll, false, kInvalid, "", u""},
    {u" $80=A", tlAll, false, kInvalid, "", u""},
    {u"$80=A", tlEnds, false, kEnd, "80", u"$"},
    {u"$80", tlAll, false, kBreak, "80", u"$"},
    {u"!F0=<switch>", tlAll, false, kChar, "F0", u"<switch>"},
    {u"!F0=a,b", tlAll, false, kChar, "F0", u"a,b"},
    {u"!F0=a,", tlAll, false, kChar, "F0", u"a,"},
    {u"!F0=", tlAll, false, kInvalid, "", u""},
    {u"!F0=,2", tlAll, false, kInvalid, "", u""},
    {u"!F0=<wait>,2", tlBreaks, false, kBreak, "F0", u"!"},
    {u"%80=A", tlAll, false, kInvalid, "", u""},
    {u"/80=caf\uFFFD", tlAll, false, kInvalid, "", u""},
    {u"//a=b", tlAll, false, kInvalid, "", u""},
};

TEST(ReadTableLines, EachLineKindLandsInItsChainOrIsReported) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(ToUtf8(c.line) + " mode " + std::to_string(c.mode) +
                 (c.afterEnds ? " after ends" : ""));
    test::RecordingSinks sinks;
    TTable table;
    table.tbFileName = u"game.tbl";
    std::vector<std::u16string> lines;
    // Puts the tested line at index 1 instead of 0, which the reported line number below has to
    // follow.
    if (c.afterEnds) lines.push_back(u"ends");
    lines.push_back(c.line);
    ReadTableLines(table, lines, c.mode);

    const int32_t total = table.tbCharCount() + table.tbBreakCount() + table.tbEndCount();
    if (c.outcome == kInvalid) {
      EXPECT_EQ(total, 0);
      ASSERT_EQ(sinks.messages.size(), 1u);
      EXPECT_EQ(sinks.messages[0].kind, mkInformation);
      EXPECT_EQ(sinks.messages[0].source, u"game.tbl");
      EXPECT_EQ(sinks.messages[0].line, c.afterEnds ? 1 : 0);
      EXPECT_TRUE(sinks.messages[0].toList);
      EXPECT_EQ(sinks.messages[0].text, u"Invalid line in TBL.");
      continue;
    }
    EXPECT_TRUE(sinks.messages.empty());
    if (c.outcome == kNothing) {
      EXPECT_EQ(total, 0);
      continue;
    }
    // One item in total and one in the expected chain together rule out a stray item in another
    // chain.
    ASSERT_EQ(total, 1);
    const TTableItems& chain = c.outcome == kChar    ? table.tbChars
                               : c.outcome == kBreak ? table.tbBreaks
                                                     : table.tbEnds;
    ASSERT_EQ(chain.Count(), 1);
    const TTableItem& item = *chain.First();
    EXPECT_EQ(Hex(item.tiCodes), Hex(Bytes(c.code)));
    EXPECT_EQ(item.tiString, c.text);
    EXPECT_EQ(item.tiState, c.outcome == kChar    ? isCode
                            : c.outcome == kBreak ? isBreak
                                                  : isTerminate);
  }
}

TEST(ReadTableLines, ParameterCountIsDroppedWithOneReportPerLine) {
  test::RecordingSinks sinks;
  TTable table;
  table.tbFileName = u"switch.tbl";
  ReadTbl(table, u"41=A\n!F0=<wait>,2\n!F1=<table>,10\n!F2=<x>");
  std::vector<std::u16string> texts;
  for (const TTableItem& item : table.tbChars) texts.push_back(item.tiString);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"A", u"<wait>", u"<table>", u"<x>"}));
  ASSERT_EQ(sinks.messages.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(sinks.messages[i].kind, mkInformation);
    EXPECT_EQ(sinks.messages[i].source, u"switch.tbl");
    EXPECT_EQ(sinks.messages[i].line, static_cast<int32_t>(i + 1));
    EXPECT_TRUE(sinks.messages[i].toList);
    EXPECT_NE(sinks.messages[i].text, u"Invalid line in TBL.");
  }
}

// No ends line is present: the / alone makes FF, F100 and FD terminators, while *FE stays a break
// and $E0 becomes an ordinary character.
TEST(ReadTableLines, TableOfAnotherToolKeepsItsTerminatorsAndControlCodes) {
  test::RecordingSinks sinks;
  TTable table;
  ReadTbl(table,
          u"// made elsewhere\n00=<0>\n41=A\n$E0=<name>\n*FE\n/FF=<END>\n/F100=[end]\n"
          u"/FD");
  EXPECT_TRUE(sinks.messages.empty());
  EXPECT_EQ(table.tbCharCount(), 3);
  EXPECT_EQ(table.tbBreakCount(), 1);
  std::vector<std::string> ends;
  for (const TTableItem& item : table.tbEnds) ends.push_back(Hex(item.tiCodes));
  EXPECT_EQ(ends, (std::vector<std::string>{"FF", "F1 00", "FD"}));
  EXPECT_EQ(table.tbMaxEndLen, 2);
  // Decoding stops at the terminator; the label is not part of any saved form.
  EXPECT_EQ(FindCodeItem(table, Bytes("F100"))->tiState, isTerminate);
  // Saving drops the $, the * and the labels, and puts the terminators after ends in the order
  // they were read.
  EXPECT_EQ(TableLines(table), (std::vector<std::u16string>{u"00=<0>", u"41=A", u"E0=<name>", u"FE",
                                                            u"ends", u"FF", u"F100", u"FD"}));
}

TEST(ReadTableLines, EndsSeparatorInAnyCaseSwitchesBareCodesToTerminators) {
  for (const char16_t* separator : {u"ends", u"ENDS", u"eNdS"}) {
    TTable table;
    ReadTbl(table, std::u16string(u"FE\n") + separator + u"\nFF\n41=A");
    ASSERT_EQ(table.tbBreakCount(), 1);
    ASSERT_EQ(table.tbEndCount(), 1);
    EXPECT_EQ(table.tbEnds.First()->tiCodes, Bytes("FF"));
    EXPECT_EQ(table.tbCharCount(), 1);
  }
}

TEST(ReadTableLines, InvalidLinesAreSkippedAndTheRestIsKept) {
  test::RecordingSinks sinks;
  TTable table;
  ReadTbl(table, u"41=A\n828=X\n42=B\n41=\nFE");
  EXPECT_EQ(table.tbCharCount(), 2);
  EXPECT_EQ(table.tbBreakCount(), 1);
  ASSERT_EQ(sinks.messages.size(), 2u);
  EXPECT_EQ(sinks.messages[0].line, 1);
  EXPECT_EQ(sinks.messages[1].line, 3);
}

TEST(ReadTableLines, CircumflexBreakBecomesTheDefaultBreak) {
  TTable table;
  // FD moves to the front as the first ^ break. FB has the same marker but finds that place taken
  // and stays where it was appended.
  ReadTbl(table, u"*FE\nFC\n^FD\n^FB");
  ASSERT_EQ(table.tbBreakCount(), 4);
  std::vector<std::string> codes;
  for (const TTableItem& item : table.tbBreaks) codes.push_back(Hex(item.tiCodes));
  EXPECT_EQ(codes, (std::vector<std::string>{"FD", "FE", "FC", "FB"}));
}

TEST(ReadTableLines, AppendsToWhatTheTableHoldsAndUpdatesTheStatistics) {
  TTable table;
  ReadTbl(table, u"41=A\nFE");
  // The second read lifts the maxima to 2 code bytes, 3 characters and 3 terminator bytes, while
  // the break length of 1 still comes from FE in the first.
  ReadTbl(table, u"8283=XYZ\nends\nFFFF00", tlAll);
  EXPECT_EQ(table.tbCharCount(), 2);
  EXPECT_EQ(table.tbMaxCodeLen, 2);
  EXPECT_EQ(table.tbMaxTextLen, 3);
  EXPECT_EQ(table.tbMaxBreakLen, 1);
  EXPECT_EQ(table.tbMaxEndLen, 3);
}

TEST(ReadTableLines, HostileLinesNeitherCrashNorStopTheRest) {
  test::RecordingSinks sinks;
  std::vector<std::u16string> lines;
  lines.push_back(std::u16string(200000, u'4') + u"=X");  // 100000-byte code: a valid entry
  lines.push_back(std::u16string(200001, u'F'));          // odd digits: the lone last is dropped
  lines.push_back(std::u16string(100000, u'='));
  // Nothing is left of this line once control characters are ignored, so like a blank line it
  // gives no report.
  lines.push_back(std::u16string(50000, u'\x01'));
  lines.push_back(u"41=\\");
  // The literal is split so that F and E are not swallowed by the escape. The lone surrogate gives
  // no report, unlike U+FFFD in front of a code.
  lines.push_back(
      u"\xD800"
      u"FE");
  lines.push_back(u"42=B");
  TTable table;
  ReadTableLines(table, lines, tlAll);
  EXPECT_EQ(table.tbMaxCodeLen, 100000);
  EXPECT_EQ(table.tbMaxBreakLen, 100000);
  EXPECT_EQ(table.tbCharCount(), 3);
  EXPECT_EQ(table.tbChars.Last()->tiString, u"B");
  EXPECT_EQ(sinks.messages.size(), 1u);  // the line of "=" only
}

TEST(LoadTableLines, ReplacesTheChainsAndKeepsTheNames) {
  TTable table;
  table.tbName = u"Main";
  table.tbFileName = u"main.tbl";
  ReadTbl(table, u"41=A\n42=B\nFE\nends\nFF");
  // Made after the setup read, so the one message counted below comes from the load: zz is neither
  // an entry nor a code.
  test::RecordingSinks sinks;
  const std::vector<std::u16string> lines = {u"43=C", u"zz"};
  LoadTableLines(table, lines);
  ASSERT_EQ(table.tbCharCount(), 1);
  EXPECT_EQ(table.tbChars.First()->tiString, u"C");
  EXPECT_EQ(table.tbBreakCount(), 0);
  EXPECT_EQ(table.tbEndCount(), 0);
  EXPECT_EQ(table.tbMaxEndLen, 0);
  EXPECT_EQ(table.tbName, u"Main");
  EXPECT_EQ(table.tbFileName, u"main.tbl");
  ASSERT_EQ(sinks.messages.size(), 1u);
  EXPECT_EQ(sinks.messages[0].source, u"main.tbl");
  EXPECT_EQ(FindCodeItem(table, Bytes("41")), nullptr);
}

TEST(WriteTableLines, WritesCharactersBreaksEndsTerminatorsWithoutMarkers) {
  TTable table;
  // FF is read first but written last, after ends. ^FD comes out as FD, and the quoted text comes
  // back with both quotes escaped, although the first was read without a backslash.
  ReadTbl(table, u"/FF\n41=A\n^FD\n8283=\"x\\\"\nFE00");
  EXPECT_EQ(TableLines(table), (std::vector<std::u16string>{u"41=A", u"8283=\\\"x\\\"", u"FD",
                                                            u"FE00", u"ends", u"FF"}));
  // Bare codes load with an empty marker, so the ^ and / of the table above do not survive saving.
  TTable again;
  ReadTbl(again, u"FD\nends\nFF");
  EXPECT_EQ(again.tbBreaks.First()->tiString, u"");
  EXPECT_EQ(again.tbEnds.First()->tiString, u"");
}

TEST(WriteTableLines, EmptyTableIsTheSingleLineEnds) {
  TTable table;
  EXPECT_EQ(TableLines(table), std::vector<std::u16string>{u"ends"});
}

TEST(WriteTableLines, LineEndTextIsWrittenAsOneEscapeAndReadBack) {
  TTable table;
  TTableItem* item = AddCharItem(table);
  item->tiCodes = Bytes("0D0A");
  // The CR LF pair counts as one line end and gives a single \n, which the reader turns back into
  // both characters.
  item->tiString = u"\r\n";
  UpdateTableStats(table);
  const auto lines = TableLines(table);
  EXPECT_EQ(lines[0], u"0D0A=\\n");
  TTable again;
  ReadTableLines(again, lines, tlAll);
  EXPECT_EQ(again.tbChars.First()->tiString, u"\r\n");
}

TEST(WriteTableLines, EmptyTextIsWrittenButReadsBackAsInvalid) {
  TTable table;
  // An empty text is saved as 41=, a form the reader rejects, so the entry is lost on loading,
  // with one message.
  AddCharItem(table)->tiCodes = Bytes("41");
  UpdateTableStats(table);
  const auto lines = TableLines(table);
  EXPECT_EQ(lines[0], u"41=");
  test::RecordingSinks sinks;
  TTable again;
  ReadTableLines(again, lines, tlAll);
  EXPECT_EQ(again.tbCharCount(), 0);
  EXPECT_EQ(sinks.messages.size(), 1u);
}

struct BytesCase {
  uint32_t codePage;
  bool signature;
  const char* prefix;  // what the bytes must start with
};

TEST(SaveTableBytes, RoundTripsThroughEveryStoredForm) {
  // The literals are split so that digits are not drawn into the escape before them: \01 would be
  // one octal escape, not a zero byte and a 1.
  const BytesCase cases[] = {
      {65001, true,
       "\xEF\xBB\xBF"
       "41=A"},
      {65001, false, "41=A"},
      {1200, true,
       "\xFF\xFE"
       "4\0"
       "1\0"},
      {1200, false,
       "4\0"
       "1\0"},
      {1251, true, "cp1251\r\n41=A"},
      {1252, false, "41=A"},
  };
  TTable table;
  ReadTbl(table, u"41=A\nC0=\u0410\n8283=\\t\\\\\n^FE\nends\n/FF");
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.codePage);
    const std::string bytes = SaveTableBytes(table, c.codePage, c.signature);
    // The UTF-16 prefixes contain zero bytes, where a search for the end of the string would stop
    // early. Their lengths are set by hand: 4 bytes for the two digits of 41, and 2 more with the
    // signature.
    const std::string prefix(c.prefix, c.codePage == 1200
                                           ? (c.signature ? 6 : 4)
                                           : std::char_traits<char>::length(c.prefix));
    EXPECT_EQ(Hex(bytes.substr(0, prefix.size())), Hex(prefix));
    std::ostringstream stream;
    SaveTableStream(table, stream, c.codePage, c.signature);
    EXPECT_EQ(stream.str(), bytes);

    TTable loaded;
    std::istringstream in(bytes);
    LoadTableStream(loaded, in, c.codePage);
    if (c.codePage == 1252) {
      // The page has no Cyrillic; every other entry survives.
      EXPECT_EQ(FindCharItem(loaded, u"\u0410"), nullptr);
      // The equal count of lines shows that the C0 entry is still there, with some other text in
      // place of the Cyrillic letter.
      EXPECT_EQ(TableLines(loaded).size(), TableLines(table).size());
    } else {
      EXPECT_EQ(TableLines(loaded), TableLines(table));
    }
  }
}

TEST(LoadTableBytes, SignatureWinsOverTheGivenCodePage) {
  TTable table;
  // D0 90 is the one character U+0410 in UTF-8; taken as 1252 it would be two, so the single
  // letter shows that the signature won.
  LoadTableBytes(table,
                 "\xEF\xBB\xBF"
                 "41=\xD0\x90\r\n",
                 1252);
  ASSERT_EQ(table.tbCharCount(), 1);
  EXPECT_EQ(table.tbChars.First()->tiString, u"\u0410");
}

TEST(LoadTableBytes, BytesThatAreNoUtf8MakeTheirLineInvalid) {
  test::RecordingSinks sinks;
  TTable table;
  table.tbFileName = u"x.tbl";
  LoadTableBytes(table,
                 "41=A\r\n42=\xFF\xFE\r\n43=C\r\n\xC3"
                 "FE\r\nFD\r\n",
                 65001);
  EXPECT_EQ(table.tbCharCount(), 2);
  EXPECT_EQ(table.tbBreakCount(), 1);
  ASSERT_EQ(sinks.messages.size(), 2u);
  EXPECT_EQ(sinks.messages[0].line, 1);
  EXPECT_EQ(sinks.messages[1].line, 3);
}

TEST(LoadTableFile, SetsTheFileNameOrLeavesTheTableAlone) {
  test::TempFolder folder;
  const auto path = folder.WriteFile("a.tbl", "41=A\r\nends\r\nFF\r\n");
  TTable table;
  ReadTbl(table, u"42=B");
  // The whole path is kept as the file name, and 42=B is replaced, not added to.
  ASSERT_TRUE(LoadTableFile(table, FromUtf8(path.string()), 1252));
  EXPECT_EQ(table.tbFileName, FromUtf8(path.string()));
  EXPECT_EQ(table.tbChars.First()->tiString, u"A");
  EXPECT_EQ(table.tbEndCount(), 1);

  const std::u16string missing = FromUtf8((folder.path() / "missing.tbl").string());
  // A failed load changes neither name nor entries: the one character left is 41=A from the load
  // before.
  EXPECT_FALSE(LoadTableFile(table, missing, 1252));
  EXPECT_EQ(table.tbFileName, FromUtf8(path.string()));
  EXPECT_EQ(table.tbCharCount(), 1);
}

}  // namespace
}  // namespace trelvan
