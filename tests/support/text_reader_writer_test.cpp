/*
 * Tests how text is turned into bytes and back when the code page may be named in the data itself,
 * by a byte order mark or by a first line such as cp1251. One flags value carries the code page in
 * its low bits and two switches above them: the signature bit turns marks and header lines on, the
 * explicit bit extends their use. Reading reports the page it really used. Writing must produce
 * bytes that reading with the same flags turns back into the same text, even if that text looks
 * like a header.
 */
#include "support/text_reader_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/code_pages.h"

namespace trelvan {
namespace {

constexpr uint32_t kSig = kTextSignatureBit;
constexpr uint32_t kExplicit = kTextExplicitBit;

// Takes integers so that zero bytes and values above 127 can be listed without escapes running
// into the letters after them.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

TEST(DetectSignature, RecognisesEachMarkAndLeavesOtherBytesAlone) {
  struct Case {
    std::string bytes;
    TSignatureKind kind;
    size_t position;
  };
  // A mark counts when complete; a cut one such as EF BB leaves the position at 0, so its bytes
  // are later read as text.
  const Case cases[] = {
      {"\xFF\xFE", TSignatureKind::Utf16LE, 2},
      {"\xFE\xFF"
       "A",
       TSignatureKind::Utf16BE, 2},
      {"\xEF\xBB\xBF", TSignatureKind::Utf8, 3},
      {"\xEF\xBB", TSignatureKind::None, 0},
      {"\xFF", TSignatureKind::None, 0},
      {"", TSignatureKind::None, 0},
      {"\xEF\xBB\xBE", TSignatureKind::None, 0},
      {"AB", TSignatureKind::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    size_t position = 0;
    EXPECT_EQ(DetectSignature(c.bytes, position), c.kind);
    EXPECT_EQ(position, c.position);
    std::istringstream stream(c.bytes);
    EXPECT_EQ(DetectSignature(stream), c.kind);
    // tellg gives -1 on a failed stream, so the stream form must also recover from hitting the end
    // on short or empty input, besides putting back bytes that turned out to be no mark.
    EXPECT_EQ(static_cast<size_t>(stream.tellg()), c.position);
  }
  // A start position past the end of the two bytes must be answered with None and no read.
  size_t beyond = 10;
  EXPECT_EQ(DetectSignature("\xFF\xFE", beyond), TSignatureKind::None);
}

struct ReadCase {
  const char* name;
  std::string bytes;
  uint32_t flags;
  std::u16string text;
  // The page the reader reports, which differs from the one in flags when a mark, a header or the
  // ANSI fallback decides.
  uint32_t lastCodePage;
};

TEST(ReadCodePagedText, SignaturesHeaderLinesAndTheExplicitBit) {
  const uint32_t ansi = SystemAnsiCodePage();
  // A mark wins over a header line, and a header over the page in flags. The length limit includes
  // the line break: cp20127 has seven characters and its CR is the eighth byte, while cp01251x
  // uses up all eight before its CR. With a UTF-16 or UTF-8 page a header is looked for when the
  // explicit bit is set; otherwise the bytes 63 70 of cp become the single character U+7063.
  const ReadCase cases[] = {
      {"UTF-8 mark overrides the code page",
       "\xEF\xBB\xBF"
       "A",
       1251 | kSig, u"A", 65001},
      {"UTF-16 LE mark, odd byte dropped", Bytes({0xFF, 0xFE, 'A', 0, 'B'}), 1251 | kSig, u"A",
       1200},
      {"UTF-16 BE mark", Bytes({0xFE, 0xFF, 0, 'A', 0x04, 0x10}), 1252 | kSig, u"A\u0410", 1201},
      {"UTF-16 mark alone", "\xFF\xFE", 1252 | kSig, u"", 1200},
      {"header with CR CR LF", "cp866\r\r\n\x80", 1251 | kSig, u"\u0410", 866},
      {"header in upper case ended by LF", "CP1251\n\xFF", 1252 | kSig, u"\u044F", 1251},
      {"header ended by CR alone puts the next byte back", "cp1251\rX", 1252 | kSig, u"X", 1251},
      {"header of the longest accepted form", "cp20127\r\nA", 1252 | kSig, u"A", 20127},
      {"three-character first line is no header", "cp1\r\nX", 1251 | kSig, u"cp1\r\nX", 1251},
      {"unknown code page is no header", "cp12\r\nX", 1252 | kSig, u"cp12\r\nX", 1252},
      {"header must end within 8 bytes", "cp01251x\r\nA", 1252 | kSig, u"cp01251x\r\nA", 1252},
      {"header number must be decimal", "cp+866\r\n", 1252 | kSig, u"cp+866\r\n", 1252},
      {"no signature bit: header is text", "cp866\r\n\x80", 1251, u"cp866\r\n\u0402", 1251},
      {"no signature bit: mark is text",
       "\xEF\xBB\xBF"
       "A",
       65001,
       u"\uFEFF"
       "A",
       65001},
      {"code page alone picks UTF-16", Bytes({'A', 0, 'B', 0}), 1200 | kSig, u"AB", 1200},
      {"explicit: header read although the page is UTF-16", "cp1251\r\n\xE0",
       1200 | kSig | kExplicit, u"\u0430", 1251},
      {"not explicit: the page is UTF-16, no header looked for", "cp1251\r\n", 1200 | kSig,
       u"\u7063\u3231\u3135\u0A0D", 1200},
      {"explicit: UTF-8 page still reads a header", "cp1251\r\n\xE0", 65001 | kSig | kExplicit,
       u"\u0430", 1251},
      {"not explicit: UTF-8 page reads the header as text", "cp1251\r\nA", 65001 | kSig,
       u"cp1251\r\nA", 65001},
      {"unknown page falls back to ANSI", "A", 12345 | kSig, u"A", ansi},
      {"empty input", "", 1251 | kSig | kExplicit, u"", 1251},
      {"empty UTF-16", "", 1201, u"", 1201},
      {"single UTF-16 byte", "A", 1200, u"", 1200},
      {"truncated UTF-8 mark read in the page", "\xEF\xBB", 1252 | kSig, u"\u00EF\u00BB", 1252},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t last = 0;
    EXPECT_EQ(ReadCodePagedText(c.bytes, c.flags, &last), c.text);
    EXPECT_EQ(last, c.lastCodePage);
  }
}

TEST(ReadCodePagedText, InvalidBytesBecomeReplacementCharacters) {
  for (std::string bytes : {std::string("\xEF\xBB"), std::string("A\xC3"), std::string("\xFF")}) {
    const std::u16string text = ReadCodePagedText(bytes, 65001 | kSig);
    ASSERT_FALSE(text.empty());
    // Just the last character is checked, which leaves open how many replacement characters one
    // broken sequence produces.
    EXPECT_EQ(text.back(), u'\uFFFD');
  }
  // A lead byte of Shift-JIS at the very end must not pull in bytes beyond the input.
  const std::string shiftJis = std::string("\x93\xFA\x96\x7B", 4);
  // The three bytes are one whole character, 93 FA, and the lone lead byte 96. The result may hold
  // one more character for that byte, but not the one that 96 7B would form.
  const std::u16string cut = ReadCodePagedText(shiftJis.substr(0, 3), 932);
  EXPECT_EQ(cut.substr(0, 1), u"\u65E5");
  EXPECT_LE(cut.size(), 2u);
}

TEST(ReadCodePagedText, StreamIsReadFromItsPositionToTheEnd) {
  std::istringstream stream("skip\xEF\xBB\xBFok");
  // The mark sits at offset 4, so detection must start at the current position and not at the
  // beginning of the stream.
  stream.seekg(4);
  uint32_t last = 0;
  EXPECT_EQ(ReadCodePagedText(stream, 1252 | kSig, &last), u"ok");
  EXPECT_EQ(last, 65001u);
  std::istringstream failed;
  failed.setstate(std::ios::badbit);
  // A broken stream must raise an error, since an empty result would look like an empty file.
  EXPECT_THROW(ReadCodePagedText(failed, 1252), std::ios_base::failure);
}

struct WriteCase {
  const char* name;
  std::u16string text;
  uint32_t flags;
  std::string bytes;
};

TEST(WriteCodePagedText, SignaturesHeaderLinesAndTheGuard) {
  const std::string ansi = std::to_string(SystemAnsiCodePage());
  // A header line is written when both bits are set. With the signature bit alone it is added as a
  // guard if the text itself could pass for a header. That test looks at the low byte of each
  // character, so U+0143, low byte 43 or C, triggers it although it is stored as D1.
  const WriteCase cases[] = {
      {"UTF-16 LE mark", u"A\u0410", 1200 | kSig, Bytes({0xFF, 0xFE, 'A', 0, 0x10, 0x04})},
      {"UTF-16 BE mark", u"A", 1201 | kSig, Bytes({0xFE, 0xFF, 0, 'A'})},
      {"UTF-8 mark", u"A", 65001 | kSig,
       "\xEF\xBB\xBF"
       "A"},
      {"UTF-8 without signature bit", u"A", 65001 | kExplicit, "A"},
      {"UTF-16 without signature bit", u"A", 1200, Bytes({'A', 0})},
      {"no header unless explicit", u"\u044F", 1251 | kSig, "\xFF"},
      {"explicit header", u"\u044F", 1251 | kSig | kExplicit, "cp1251\r\n\xFF"},
      {"explicit without signature bit writes nothing", u"A", 1251 | kExplicit, "A"},
      {"guard against a false header", u"cp1251\r\nx\r\n", 1252 | kSig,
       "cp1252\r\ncp1251\r\nx\r\n"},
      {"guard with a header-like text without line break", u"cp866", 1252 | kSig,
       "cp1252\r\ncp866"},
      {"guard compares the low 8 bits", u"\u0143P866\r\n", 1250 | kSig, "cp1250\r\n\xD1P866\r\n"},
      {"no guard for three characters", u"cp1\r\n", 1252 | kSig, "cp1\r\n"},
      {"no guard for an unknown code page", u"cp12\r\n", 1252 | kSig, "cp12\r\n"},
      {"no guard without signature bit", u"cp866\r\n", 1252, "cp866\r\n"},
      {"unknown code page writes ANSI under an ANSI header", u"A", 12345 | kSig | kExplicit,
       "cp" + ansi + "\r\nA"},
      {"empty text with explicit header", u"", 866 | kSig | kExplicit, "cp866\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteCodePagedText(c.text, c.flags), c.bytes);
  }
}

TEST(WriteCodePagedText, GuardedHeaderKeepsTheFirstLine) {
  const std::u16string text = u"cp866\r\nrest\r\n";
  uint32_t last = 0;
  // The guard puts cp1252 in front, the reader removes that one line, and cp866 stays as text.
  // Without it the reader would swallow the first line and decode the rest in page 866.
  EXPECT_EQ(ReadCodePagedText(WriteCodePagedText(text, 1252 | kSig), 1252 | kSig, &last), text);
  EXPECT_EQ(last, 1252u);
}

TEST(CodePagedText, RoundTripsInEveryFlagCombination) {
  struct Case {
    uint32_t codePage;
    std::u16string text;
  };
  // The last row starts with a line that looks like a header for another page, so it survives the
  // signature bit through the guard, and the other combinations because no header is looked for.
  const Case cases[] = {
      {1251, u"\u041F\u0440\u0438\u0432\u0435\u0442\r\nline"},
      {932, u"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8\r\nA"},
      {1200, u"\u65E5\U0001F600\r\nA"},
      {1201, u"\u0410\U0001F600\r\n"},
      {65001, u"\u00E9\u65E5\U0001F600\r\n"},
      {866, u"cp1251\r\n\u0410"},
  };
  for (const Case& c : cases) {
    for (uint32_t switches : {0u, kSig, kSig | kExplicit, kExplicit}) {
      SCOPED_TRACE(testing::Message() << c.codePage << " switches " << (switches >> 16));
      const uint32_t flags = c.codePage | switches;
      uint32_t last = 0;
      const std::string bytes = WriteCodePagedText(c.text, flags);
      EXPECT_EQ(ReadCodePagedText(bytes, flags, &last), c.text);
      EXPECT_EQ(last, c.codePage);
      // A reader that only trusts signatures finds the code page by itself.
      const bool unicode = c.codePage == 1200 || c.codePage == 1201 || c.codePage == 65001;
      // The Unicode pages announce themselves by a mark once the signature bit is set. The others
      // need the header line that the explicit bit brings, so without it the deliberately wrong
      // 1252 below could not be corrected.
      if ((switches & kSig) != 0 && ((switches & kExplicit) != 0 || unicode)) {
        EXPECT_EQ(ReadCodePagedText(bytes, 1252 | kSig | kExplicit, &last), c.text);
        EXPECT_EQ(last, c.codePage);
      }
    }
  }
}

TEST(WriteCodePagedText, StreamWriteAtItsPosition) {
  std::ostringstream stream;
  stream << "head";
  WriteCodePagedText(u"A", stream, 65001 | kSig);
  // The mark goes where the stream stands, after the four bytes already written, and not to its
  // start.
  EXPECT_EQ(stream.str(),
            "head\xEF\xBB\xBF"
            "A");
  std::ostringstream failed;
  failed.setstate(std::ios::badbit);
  EXPECT_THROW(WriteCodePagedText(u"A", failed, 65001), std::ios_base::failure);
}

TEST(ConversionCodePage, KnownPagesStayOthersBecomeAnsi) {
  EXPECT_EQ(ConversionCodePage(65001), 65001u);
  EXPECT_EQ(ConversionCodePage(65000), 65000u);
  EXPECT_EQ(ConversionCodePage(1251), 1251u);
  // Zero and a number with no known page are both replaced by the system's ANSI page, so callers
  // get a page they can convert with.
  EXPECT_EQ(ConversionCodePage(0), SystemAnsiCodePage());
  EXPECT_EQ(ConversionCodePage(12345), SystemAnsiCodePage());
}

}  // namespace
}  // namespace trelvan
