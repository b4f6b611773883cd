// Tables without a signature that a project's code page reads without an error, but wrongly.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/recording_sinks.h"
#include "support/code_paged_string_list.h"
#include "support/code_pages.h"
#include "support/utf.h"
#include "tables/external_table_file.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

// Small tables of four kinds, each in its own encoding and without a signature.
constexpr std::string_view kShiftJis =
    "82A0=\x82\xA0\r\n82A2=\x82\xA2\r\n82A4=\x82\xA4\r\n82A6=\x82\xA6\r\n82A8=\x82\xA8\r\n"
    "82A9=\x82\xA9\r\n82CC=\x82\xCC\r\n82C9=\x82\xC9\r\n82CD=\x82\xCD\r\n82F0=\x82\xF0\r\n"
    "8341=\x83"
    "A\r\n8343=\x83"
    "C\r\n8393=\x83\x93\r\n8166=\x81"
    "f\r\n8175=\x81u\r\n8176=\x81v\r\n8142=\x81"
    "B\r\n815B=\x81[\r\nFE\r\nends\r\nFF\r\n";
// The two-byte texts are also printable characters in 1252, so a reader set to that page gets no
// error: C2 BB, the text of entry 62, is one » in UTF-8 but Â» there.
constexpr std::string_view kUtf8 =
    "41=A\r\n42=B\r\n62=\xC2\xBB\r\n63=\xC2\xAB\r\n64=\xC3\xA9\r\n65=\xC3\xBC\r\n66=\xC3\x9F\r\n"
    "67=\xC3\xB1\r\nFE\r\nends\r\nFF\r\n";
// These texts decode in 1252 without an error too, but as accented Latin: C0 is a Cyrillic letter
// in 1251 and À in 1252.
constexpr std::string_view kCp1251 =
    "80=\xC0\r\n81=\xC1\r\n82=\xC2\r\n83=\xC3\r\n84=\xC4\r\n85=\xC5\r\n86=\xC6\r\n87=\xC7\r\n"
    "88=\xC8\r\n89=\xCA\r\n8A=\xCB\r\n8B=\xCC\r\n8C=\xCD\r\n8D=\xCE\r\n8E=\xCF\r\n8F=\xD0\r\n"
    "A0=\xE0\r\nA1=\xE1\r\nA2=\xE2\r\nA3=\xE3\r\nA4=\xE4\r\nA5=\xE5\r\nA6=\xE6\r\nA7=\xE7\r\n"
    "A8=\xE8\r\nA9=\xEA\r\nAA=\xEB\r\nAB=\xEC\r\nAC=\xED\r\nAD=\xEE\r\nAE=\xEF\r\nAF=\xF0\r\n"
    "B0=\xF1\r\nB1=\xF2\r\nB2=\xF3\r\nB3=\xFF\r\nC0=\xF1\xF2\r\nC1=\xED\xEE\r\nC2=\xF2\xEE\r\n"
    "C3=\xED\xE0\r\nC4=\xEE\xE2\r\nC5=\xED\xE8\r\nC6=\xF0\xE0\r\nC7=\xEA\xEE\r\n"
    "C8=\xEF\xF0\xE8\r\nC9=\xF7\xF2\xEE\r\nFE\r\nends\r\nFF\r\n";
// The literal is broken after \xFC and \xDF where the next letter is a hex digit; without the
// break, b and e would become part of the escape.
constexpr std::string_view kGerman1252 =
    "41=A\r\n42=B\r\n5B=\xC4\r\n5C=\xD6\r\n5D=\xDC\r\n7B=\xE4\r\n7C=\xF6\r\n7D=\xFC\r\n7E=\xDF\r\n"
    "80=und \r\n81=f\xFCr \r\n82=sch\xF6n\r\n83=\xFC"
    "ber\r\n84=T\xFCr\r\n85=Gr\xF6\xDF"
    "e\r\n86=Schl\xFCssel\r\n87=k\xF6nnen\r\nFE\r\nends\r\nFF\r\n";

struct TFixture {
  const char* name;
  std::string_view bytes;
  uint32_t page;
};

const TFixture kFixtures[] = {{"Shift-JIS", kShiftJis, 932},
                              {"UTF-8", kUtf8, 65001},
                              {"cp1251", kCp1251, 1251},
                              {"cp1252 German", kGerman1252, 1252}};

// The lines as the plain reader gives them in `page`.
std::vector<std::u16string> PlainLines(std::string_view bytes, uint32_t page) {
  TCodePagedStringList list(page);
  list.LoadFromBytes_BOM(bytes, false);
  return list.Lines();
}

// The number has to be followed by a blank and a bracket, so 1252 is looked for as "1252 (". A
// bare number elsewhere in the text, such as a count of lines, does not pass.
bool Names(const std::u16string& text, uint32_t page) {
  return text.find(FromUtf8(std::to_string(page) + " (")) != std::u16string::npos;
}

// Four fixtures times four project pages give sixteen rows. In each of them readIn is the
// fixture's own page, whichever page the project has.
TEST(TableEncodingGuess, EveryKindReadsInItsOwnPageInEveryProjectPage) {
  const struct {
    const TFixture& fixture;
    uint32_t projectPage;
    uint32_t readIn;  // and said so, unless it is the project's page
  } cases[] = {
      {kFixtures[0], 65001, 932},  {kFixtures[0], 1252, 932},    {kFixtures[0], 932, 932},
      {kFixtures[0], 1251, 932},   {kFixtures[1], 65001, 65001}, {kFixtures[1], 1252, 65001},
      {kFixtures[1], 932, 65001},  {kFixtures[1], 1251, 65001},  {kFixtures[2], 65001, 1251},
      {kFixtures[2], 1252, 1251},  {kFixtures[2], 932, 1251},    {kFixtures[2], 1251, 1251},
      {kFixtures[3], 65001, 1252}, {kFixtures[3], 1252, 1252},   {kFixtures[3], 932, 1252},
      {kFixtures[3], 1251, 1252},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture.name) + " in a " + std::to_string(c.projectPage) +
                 " project");
    // Made before the read so that it records what the read reports, and made anew for each row so
    // that the count starts from nothing.
    test::RecordingSinks sinks;
    const std::vector<std::u16string> lines =
        ReadExternalTableLines(c.fixture.bytes, c.projectPage, u"in.tbl");
    EXPECT_EQ(lines, PlainLines(c.fixture.bytes, c.fixture.page));
    EXPECT_EQ(lines, PlainLines(c.fixture.bytes, c.readIn));
    if (c.readIn == c.projectPage) {
      EXPECT_TRUE(sinks.messages.empty());
      continue;
    }
    // Stops the test if the count is wrong, since the next line takes element 0. The PlainLines
    // calls above ran under the same sinks, so they must not add a message either.
    ASSERT_EQ(sinks.messages.size(), 1u);
    const test::RecordedMessage& message = sinks.messages[0];
    EXPECT_EQ(message.kind, mkInformation);
    EXPECT_EQ(message.source, u"in.tbl");
    // rfind with position 0 can match just at the start, which makes this a prefix test. Shift-JIS
    // in a 1252 project has to begin with "Read in code page 932 (" and name 1252 as well.
    EXPECT_EQ(
        message.text.rfind(FromUtf8("Read in code page " + std::to_string(c.readIn) + " ("), 0), 0u)
        << ToUtf8(message.text);
    EXPECT_TRUE(Names(message.text, c.projectPage)) << ToUtf8(message.text);
  }
}

TEST(TableEncodingGuess, UnsureReadingsKeepThePageAndWarnNamingTheLikelyOne) {
  // Too short for the detector to be sure.
  const std::string_view kana =
      "8166=\x81"
      "f\r\n82A0=\x82\xA0\r\n";
  // 0x81 with f after it is one Shift-JIS character. In 1252 the 0x81 stands alone as a control
  // character, and in UTF-8 it is a continuation byte with no lead byte, hence the different
  // reasons expected for the same bytes.
  const std::string_view quote =
      "8166=\x81"
      "f\r\n";
  const struct {
    const char* name;
    std::string_view bytes;
    uint32_t projectPage;
    const char16_t* why;
    uint32_t likely;  // 0: none is named
  } cases[] = {
      {"kana in 1252", kana, 1252, u"Shift-JIS kana", 932},
      {"kana in 1251", kana, 1251, u"Shift-JIS kana", 932},
      {"C1 control from a Shift-JIS quote", quote, 1252, u"control characters", 932},
      {"not valid UTF-8", quote, 65001, u"Lines skipped: 1.", 932},
      {"a C1 control alone", "41=\x81\r\n", 1252, u"control characters", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingSinks sinks;
    const std::vector<std::u16string> lines =
        ReadExternalTableLines(c.bytes, c.projectPage, u"in.tbl");
    ASSERT_EQ(sinks.messages.size(), 1u);
    const test::RecordedMessage& message = sinks.messages[0];
    EXPECT_EQ(message.kind, mkWarning);
    // Line numbers start at 0, so -1 ties the warning to no single line.
    EXPECT_EQ(message.line, -1);
    EXPECT_TRUE(message.toList);
    EXPECT_NE(message.text.find(c.why), std::u16string::npos) << ToUtf8(message.text);
    EXPECT_TRUE(Names(message.text, c.projectPage)) << ToUtf8(message.text);
    const size_t likely = message.text.find(u"likely in code page");
    if (c.likely == 0) {
      EXPECT_EQ(likely, std::u16string::npos) << ToUtf8(message.text);
    } else {
      ASSERT_NE(likely, std::u16string::npos) << ToUtf8(message.text);
      // Searches from the phrase onwards, so the project's page, which the text names too, cannot
      // stand in for the likely one.
      EXPECT_TRUE(Names(message.text.substr(likely), c.likely)) << ToUtf8(message.text);
    }
    // Still read in the project's page: a guess is named, not taken.
    if (IsValidInCodePage(c.projectPage, c.bytes)) {
      // Bytes that are not valid in the project's page, like the quote under 65001, lose lines in
      // the read and are not compared.
      EXPECT_EQ(lines, PlainLines(c.bytes, c.projectPage));
    }
  }
}

TEST(TableEncodingGuess, PlainAndAgreeingTablesLoadAsBeforeWithoutAWord) {
  const struct {
    const char* name;
    std::string_view bytes;
    uint32_t projectPage;
  } cases[] = {
      {"ASCII", "41=A\r\n42=B\r\nFE\r\nends\r\nFF\r\n", 1252},
      {"ASCII", "41=A\r\n7E=~\r\n", 932},
      {"umlauts", "5B=\xC4\r\n5C=\xD6\r\n", 1252},
      {"Cyrillic", "C0=\xC0\r\nC1=\xC1\r\n", 1251},
      {"kana", "82A0=\x82\xA0\r\n", 932},
      {"UTF-8", "62=\xC2\xBB\r\n", 65001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.projectPage));
    test::RecordingSinks sinks;
    // Both reads run while the sinks are listening, so a message from either would fail the check
    // below.
    EXPECT_EQ(ReadExternalTableLines(c.bytes, c.projectPage, u"in.tbl"),
              PlainLines(c.bytes, c.projectPage));
    EXPECT_TRUE(sinks.messages.empty());
  }
}

}  // namespace
}  // namespace trelvan
