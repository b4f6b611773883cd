/*
 * Checks how lines of hexadecimal offsets become address ranges in a group. A line is split at its
 * first dash, each half is parsed as hexadecimal, and the pair is stored as a start and a byte
 * count. The first tests pin the splitting and parsing alone, the later ones the whole path from
 * lines or from a file. Messages reach the recording sinks without being passed in, so the sinks
 * must exist before the call under test.
 */
#include "pointers/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "loc/message_table.h"
#include "pointers/blocks_list_add.h"
#include "support/utf.h"

namespace trelvan {
namespace {

// An empty text counts as zero, which lets a range line without a dash start at offset 0. Eight
// digits fill all 32 bits, so FFFFFFFF comes back as -1 and a caller has to handle negative
// results.
TEST(ParseListHexTest, AcceptsOneToEightHexDigits) {
  struct Case {
    std::u16string text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {u"", 0},
      {u"0", 0},
      {u"1F00", 0x1F00},
      {u"2a3c00", 0x2A3C00},
      {u"7FFFFFFF", 0x7FFFFFFF},
      {u"FFFFFFFF", -1},
      {u"123456789", std::nullopt},
      {u"12G", std::nullopt},
      {u"0x10", std::nullopt},
      {u"$10", std::nullopt},
      {u"h10", std::nullopt},
      {u" 10", std::nullopt},
      {u"-1", std::nullopt},
      {u"\uFF11", std::nullopt},  // a full-width digit is no hexadecimal digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(ParseListHex(c.text), c.value);
  }
}

// The splitters part ways when there is no dash: a pointer line uses its one number for both ends,
// while a range line makes it the finish and leaves the start empty. Later dashes stay in the
// finish, so 1-2-3 leaves 2-3 for the hexadecimal parse to refuse.
TEST(ListLineTest, SplitsAtTheFirstDash) {
  struct Case {
    std::u16string line;
    TListLine pointers;
    TListLine ranges;
  };
  const Case cases[] = {
      {u"1F00", {u"1F00", u"1F00"}, {u"", u"1F00"}},
      {u" 1F00 - 1F07 \t", {u"1F00", u"1F07"}, {u"1F00", u"1F07"}},
      {u"2A3C00-2AFFFF", {u"2A3C00", u"2AFFFF"}, {u"2A3C00", u"2AFFFF"}},
      {u"1F00-", {u"1F00", u""}, {u"1F00", u""}},
      {u"1-2-3", {u"1", u"2-3"}, {u"1", u"2-3"}},
      {u"", {u"", u""}, {u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.line));
    const TListLine pointers = SplitPointerListLine(c.line);
    EXPECT_EQ(pointers.start, c.pointers.start);
    EXPECT_EQ(pointers.finish, c.pointers.finish);
    const TListLine ranges = SplitRangeListLine(c.line);
    EXPECT_EQ(ranges.start, c.ranges.start);
    EXPECT_EQ(ranges.finish, c.ranges.finish);
  }
}

struct BlockExpectation {
  int32_t start;
  int32_t count;
};

// Lines are judged one by one, so a bad line doesn't stop those after it. The blank line gives
// neither a block nor a message, yet still counts in the numbering.
TEST(BlocksListAddTest, AddsGoodLinesAndReportsEveryBadOne) {
  test::RecordingSinks sinks;
  TGroup group;
  group.grBlocks.Add();  // an existing range stays first
  const std::vector<std::u16string> lines = {
      u"2A3C00-2AFFFF",      // 0
      u"2AFFFF",             // 1: from 0
      u"zz-10",              // 2: bad start
      u"",                   // 3: blank, skipped
      u"300-200",            // 4: finish below start
      u"10-XYZ",             // 5: bad finish
      u"  100 - 1FF  ",      // 6
      u"123456789",          // 7: nine digits
      u"80000000-80000010",  // 8: negative offsets
      u"0-7FFFFFFF",         // 9: longer than a count can say
  };
  const std::vector<TBlock*> added = BlocksListAdd(group, lines, u"ranges.txt");

  // The finish is inclusive: 2AFFFF - 2A3C00 + 1 is C400. The line with 2AFFFF alone runs from 0
  // and so holds 2B0000 bytes.
  const BlockExpectation expected[] = {{0x2A3C00, 0xC400}, {0, 0x2B0000}, {0x100, 0x100}};
  ASSERT_EQ(added.size(), std::size(expected));
  ASSERT_EQ(group.grBlocks.Count(), 4);
  for (size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(added[i], group.grBlocks.ItemAt(static_cast<int32_t>(i) + 1));
    EXPECT_EQ(added[i]->blStart, expected[i].start);
    EXPECT_EQ(added[i]->blCount, expected[i].count);
  }

  struct Report {
    int32_t line;
    std::u16string text;
  };
  const std::u16string badRange(MessageDefault(msg::InvalidRangeItemInput));
  const Report reports[] = {
      {2, u"'zz' is invalid hexadecimal value."},
      {4, badRange},
      {5, u"'XYZ' is invalid hexadecimal value."},
      {7, u"'123456789' is invalid hexadecimal value."},
      {8, badRange},
      {9, badRange},
  };
  // Stops here on a mismatch, since the loop indexes the expected reports by message number.
  ASSERT_EQ(sinks.messages.size(), std::size(reports));
  for (size_t i = 0; i < sinks.messages.size(); ++i) {
    const auto& message = sinks.messages[i];
    EXPECT_EQ(message.kind, mkError);
    EXPECT_EQ(message.source, u"ranges.txt");
    EXPECT_EQ(message.line, reports[i].line);
    EXPECT_TRUE(message.toList);
    EXPECT_EQ(message.text, reports[i].text);
  }
}

// A byte-order mark left in the text would make the first number invalid, and the final line end
// must not add a range.
TEST(BlocksListAddTest, ReadsAListFile) {
  test::RecordingSinks sinks;
  test::TempFolder folder;
  // UTF-8 with its byte-order mark and Windows line ends.
  const auto path = folder.WriteFile("ranges.txt",
                                     "\xEF\xBB\xBF"
                                     "100-1FF\r\n400\r\n");
  TGroup group;
  const auto added = BlocksListAddFile(group, FromUtf8(path.string()), 1252);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0]->blStart, 0x100);
  EXPECT_EQ(added[0]->blCount, 0x100);
  EXPECT_EQ(added[1]->blStart, 0);
  EXPECT_EQ(added[1]->blCount, 0x401);
  EXPECT_TRUE(sinks.messages.empty());
}

TEST(BlocksListAddTest, AMissingFileIsReportedInABox) {
  test::RecordingSinks sinks;
  test::TempFolder folder;
  const std::u16string name = FromUtf8((folder.path() / "none.txt").string());
  TGroup group;
  EXPECT_TRUE(BlocksListAddFile(group, name, 1252).empty());
  EXPECT_EQ(group.grBlocks.Count(), 0);
  ASSERT_EQ(sinks.messages.size(), 1u);
  EXPECT_EQ(sinks.messages[0].kind, mkError);
  // Unlike the errors of single lines, a failed load doesn't go to the message list.
  EXPECT_FALSE(sinks.messages[0].toList);
  EXPECT_EQ(sinks.messages[0].text, u"Unable to load file '" + name + u"'.");
}

}  // namespace
}  // namespace trelvan
