/*
 * Checks the text form of a pointer list's positions in both directions. PositionsText fills a
 * TPointerTable and returns what PointerPositionsText writes; the first test compares that text,
 * the second splits it into lines with the list reader's own functions and expects the same
 * positions back.
 */
#include "exchange/pointer_positions.h"

#include <gtest/gtest.h>

#include <vector>

#include "pointers/list_file.h"

namespace trelvan {
namespace {

// The defaults describe two-byte pointers without an interval, so neighbours lie 2 apart.
struct Layout {
  int32_t pointerSize = 2;
  int32_t stringLength = 0;
  int32_t interval = 0;
};

std::u16string PositionsText(const std::vector<int32_t>& positions, Layout layout = {}) {
  TPointerTable list;
  list.ptPointerSize = layout.pointerSize;
  list.ptStringLength = layout.stringLength;
  list.ptInterval = layout.interval;
  // Added in the order given and not sorted, which the "backwards never joins" case relies on.
  for (const int32_t position : positions) list.ptPointers.Add()->pnPos = position;
  return PointerPositionsText(list);
}

TEST(PointerPositions, RunsAtTheListStepShareALine) {
  struct Case {
    const char* what;
    std::vector<int32_t> positions;
    Layout layout;
    std::u16string text;
  };
  // Positions join when they differ by exactly the list's step. Size 2 with interval 2 steps by 4,
  // so 102 and 106 share a line and 100 stays alone; size 0 with string length 8 steps by 8.
  const Case cases[] = {
      {"three in a row", {0x100, 0x102, 0x104}, {}, u"00000100-00000104\r\n"},
      {"two in a row", {0x100, 0x102}, {}, u"00000100-00000102\r\n"},
      {"alone", {0x200}, {}, u"00000200\r\n"},
      {"none", {}, {}, u""},
      {"a gap splits", {0x100, 0x102, 0x106}, {}, u"00000100-00000102\r\n00000106\r\n"},
      {"backwards never joins", {0x104, 0x102}, {}, u"00000104\r\n00000102\r\n"},
      {"size code 6 steps by 2", {0x10, 0x12}, {6, 0, 0}, u"00000010-00000012\r\n"},
      {"four-byte pointers", {0x10, 0x12}, {4, 0, 0}, u"00000010\r\n00000012\r\n"},
      {"fixed-length strings", {0x10, 0x18}, {0, 8, 0}, u"00000010-00000018\r\n"},
      // The reader adds a pointer every size + interval bytes; 100-102 would lose 102.
      {"the interval counts",
       {0x100, 0x102, 0x106},
       {2, 0, 2},
       u"00000100\r\n00000102-00000106\r\n"},
      // Where the strings decide the step a range would not read back the same.
      {"text without pointers", {0x10, 0x11}, {0, 0, 0}, u"00000010\r\n00000011\r\n"},
      {"high positions", {-2}, {}, u"FFFFFFFE\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(PositionsText(c.positions, c.layout), c.text) << c.what;
}

TEST(PointerPositions, LinesReadBackAsTheSamePositions) {
  // -2 is written as FFFFFFFE and has to come back as a negative int32_t.
  const std::u16string text = PositionsText({0x100, 0x102, 0x104, 0x2000, -2});
  std::vector<int32_t> read;
  size_t start = 0;
  while (start < text.size()) {
    // Relies on a line end after the last line too, otherwise `end` would be npos.
    const size_t end = text.find(u"\r\n", start);
    const TListLine line = SplitPointerListLine(text.substr(start, end - start));
    // The step of 2 matches the default Layout. A line with a single position must yield a
    // `finish` that lets the loop run once.
    for (int32_t p = *ParseListHex(line.start); p <= *ParseListHex(line.finish); p += 2)
      read.push_back(p);
    start = end + 2;
  }
  EXPECT_EQ(read, (std::vector<int32_t>{0x100, 0x102, 0x104, 0x2000, -2}));
}

}  // namespace
}  // namespace trelvan
