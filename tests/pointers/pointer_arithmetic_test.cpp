/*
 * Checks the arithmetic that turns pointer bytes in an image into text offsets and back, and the
 * copying of the data bytes beside a pointer. Reading assembles the bytes, applies sign, SNES
 * mapping and shift, then adds the base and, with auto start, the pointer's own position; writing
 * undoes this in reverse order. The tests take plain pointers first, then pointers split over two
 * arrays, pointers to pointers, image bounds, near data and the step between entries. Each case
 * builds its own table and image, so no state passes between cases.
 */
#include "pointers/pointer_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace trelvan {
namespace {

// The size is a code and not always a byte count: 1 to 4 are unsigned widths, 5 and 6 are signed
// forms of one and two bytes, and 0 means the table has no pointers. Designated initializers must
// follow the order of these fields, so moving one breaks the cases that name it.
struct TableSetup {
  int32_t size = 2;
  bool bigEndian = false;
  int32_t shift = 0;
  bool snes = false;
  bool autoStart = false;
  bool autoReference = false;
  int32_t reference = 0;
  bool split = false;
  int32_t interval = 0;
};

// Sets just the fields of the setup. Destination parameters, pointer-to-pointer mode, alignment
// and variables keep their values, and tests that need them set them separately.
void Apply(TPointerTable& table, const TableSetup& setup) {
  table.ptPointerSize = setup.size;
  table.ptBIG_ENDIAN = setup.bigEndian;
  table.ptShiftLeft = setup.shift;
  table.ptSNESlorom = setup.snes;
  table.ptAutoPtrStart = setup.autoStart;
  table.ptAutoReference = setup.autoReference;
  table.ptReference = setup.reference;
  table.ptSplittedPtrs = setup.split;
  table.ptInterval = setup.interval;
}

// The bytes must fit: `at` may not be negative, and `at` plus their number may not exceed `size`,
// because the copy does no bounds check.
std::vector<uint8_t> RomWith(size_t size, int32_t at, std::vector<uint8_t> bytes) {
  std::vector<uint8_t> rom(size, 0);
  std::copy(bytes.begin(), bytes.end(), rom.begin() + at);
  return rom;
}

struct ReadCase {
  const char* name;
  TableSetup setup;
  int32_t position;
  int32_t referenceInput;
  std::vector<uint8_t> bytes;
  int32_t offset;
  int32_t base;
};

// For the auto start case, F0 is -10 hexadecimal, and 2000 + 1000 - 10 gives 2FF0. The returned
// base is still 1000: the position goes into the offset but not into the base. With auto reference
// the input replaces the table's reference, so 99 has no effect. The SNES case reads 018000, which
// is bank 1 at its first mapped byte, hence offset 8000.
TEST(ReadPointerTest, DecodesEveryForm) {
  const ReadCase cases[] = {
      {"code 2 little-endian",
       {.size = 2, .reference = 0x8000},
       0x10,
       0,
       {0x34, 0x12},
       0x9234,
       0x8000},
      {"code 2 big-endian",
       {.size = 2, .bigEndian = true, .reference = 0x8000},
       0x10,
       0,
       {0x12, 0x34},
       0x9234,
       0x8000},
      {"code 5 signed, auto start",
       {.size = 5, .autoStart = true, .reference = 0x1000},
       0x2000,
       0,
       {0xF0},
       0x2FF0,
       0x1000},
      {"code 3 SNES LoROM", {.size = 3, .snes = true}, 0x10, 0, {0x00, 0x80, 0x01}, 0x8000, 0},
      {"code 2 shifted", {.size = 2, .shift = 1}, 0x10, 0, {0x00, 0x10}, 0x2000, 0},
      {"code 1 is unsigned", {.size = 1, .reference = 0x100}, 0x10, 0, {0xFF}, 0x1FF, 0x100},
      {"code 6 signed", {.size = 6, .reference = 0x100}, 0x10, 0, {0xFE, 0xFF}, 0xFE, 0x100},
      {"code 3 big-endian",
       {.size = 3, .bigEndian = true},
       0x10,
       0,
       {0x01, 0x02, 0x03},
       0x010203,
       0},
      {"code 4 little-endian", {.size = 4}, 0x10, 0, {0x78, 0x56, 0x34, 0x12}, 0x12345678, 0},
      {"code 4 big-endian",
       {.size = 4, .bigEndian = true},
       0x10,
       0,
       {0x12, 0x34, 0x56, 0x78},
       0x12345678,
       0},
      {"code 6 big-endian", {.size = 6, .bigEndian = true}, 0x10, 0, {0xFF, 0xFE}, -2, 0},
      {"auto reference uses the input",
       {.size = 2, .autoReference = true, .reference = 0x99},
       0x5000,
       0x5000,
       {0x10, 0x00},
       0x5010,
       0x5000},
      {"wraps modulo 2^32",
       {.size = 4, .reference = 0x10},
       0x10,
       0,
       {0xF8, 0xFF, 0xFF, 0xFF},
       0x8,
       0x10},
      {"shift outside 0..31 counts as 0",
       {.size = 2, .shift = 40},
       0x10,
       0,
       {0x00, 0x10},
       0x1000,
       0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    const auto rom = RomWith(0x6000, c.position, c.bytes);
    const TPointerValue value = ReadPointer(table, rom, c.position, c.referenceInput);
    EXPECT_TRUE(value.valid);
    EXPECT_EQ(value.offset, c.offset);
    EXPECT_EQ(value.base, c.base);
  }
}

struct WriteCase {
  const char* name;
  TableSetup setup;
  int32_t position;
  int32_t target;
  int32_t base;
  std::vector<uint8_t> bytes;
};

// The base is subtracted before encoding: 9234 - 8000 leaves 1234. A shift loses the low bits, so
// target 2001 with shift 1 is stored as 1000 and would read back as 2000. In the negative case 0 -
// 4 is FFFFFFFC, the logical shift makes it 7FFFFFFE, and its low word is FFFE.
TEST(WritePointerTest, EncodesEveryForm) {
  const WriteCase cases[] = {
      {"code 2 little-endian", {.size = 2}, 0x10, 0x9234, 0x8000, {0x34, 0x12}},
      {"code 2 big-endian", {.size = 2, .bigEndian = true}, 0x10, 0x9234, 0x8000, {0x12, 0x34}},
      {"code 3 SNES LoROM", {.size = 3, .snes = true}, 0x10, 0x8000, 0, {0x00, 0x80, 0x01}},
      {"code 2 shift drops the low bit", {.size = 2, .shift = 1}, 0x10, 0x2001, 0, {0x00, 0x10}},
      {"code 5 auto start", {.size = 5, .autoStart = true}, 0x2000, 0x2FF0, 0x1000, {0xF0}},
      {"code 4 big-endian",
       {.size = 4, .bigEndian = true},
       0x10,
       0x12345678,
       0,
       {0x12, 0x34, 0x56, 0x78}},
      {"code 3 little-endian", {.size = 3}, 0x10, 0x123456, 0, {0x56, 0x34, 0x12}},
      // Sign extension happens before the logical shift, so a negative value keeps its sign bits.
      {"code 6 negative shifted", {.size = 6, .shift = 1}, 0x10, 0, 4, {0xFE, 0xFF}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    // The fill value shows stray writes: the bytes right before and after the pointer must still
    // hold it.
    std::vector<uint8_t> rom(0x3000, 0xAA);
    ASSERT_TRUE(WritePointer(table, rom, c.position, c.position, c.target, c.base));
    const std::vector<uint8_t> written(rom.begin() + c.position,
                                       rom.begin() + c.position + c.bytes.size());
    EXPECT_EQ(written, c.bytes);
    EXPECT_EQ(rom[c.position + c.bytes.size()], 0xAA) << "wrote past the pointer";
    EXPECT_EQ(rom[c.position - 1], 0xAA) << "wrote before the pointer";
  }
}

// When destination parameters exist, they decide the form that is written. The table's own size of
// 2 would store two bytes, but three appear, with the LoROM mapping applied.
TEST(WritePointerTest, UsesTheDestinationParameters) {
  TPointerTable table;
  table.ptPointerSize = 2;
  table.ptDest = std::make_unique<TDestParams>();
  table.ptDest->ptDestPtrSize = 3;
  table.ptDest->ptDestSNESlorom = true;
  std::vector<uint8_t> rom(0x20, 0);
  ASSERT_TRUE(WritePointer(table, rom, 4, 4, 0x8000, 0));
  EXPECT_EQ(rom[4], 0x00);
  EXPECT_EQ(rom[5], 0x80);
  EXPECT_EQ(rom[6], 0x01);
}

// LoROM banks hold 8000 bytes each, so the offsets sit around bank edges: 7FFF is the last byte of
// bank 0 and 8000 the first of bank 1. Offset 12345 lies 2345 into bank 2 and maps to 02A345.
TEST(SnesMappingTest, RoundTripsOverBanksInBothByteOrders) {
  const int32_t offsets[] = {0, 0x7FFF, 0x8000, 0x8001, 0x12345, 0xFFFFF, 0x3FFFFF};
  for (int32_t size : {3, 4}) {
    for (bool bigEndian : {false, true}) {
      for (int32_t offset : offsets) {
        SCOPED_TRACE(testing::Message() << "code " << size << " big " << bigEndian << " offset "
                                        << std::hex << offset);
        TPointerTable table;
        Apply(table, {.size = size, .bigEndian = bigEndian, .snes = true});
        std::vector<uint8_t> rom(16, 0);
        ASSERT_TRUE(WritePointer(table, rom, 4, 4, offset, 0));
        const uint32_t bus = OffsetToSnes(offset);
        EXPECT_EQ(bus & 0x8000, 0x8000u) << "a LoROM bus address is always in 8000-FFFF";
        EXPECT_EQ(ReadPointer(table, rom, 4, 0).offset, offset);
      }
    }
  }
}

struct SplitCase {
  const char* name;
  TableSetup setup;
  int32_t target;
  // Expected bytes at p, p+1 and at p+d, p+d+1 (-1: untouched).
  int32_t atP[2];
  int32_t atPd[2];
};

// The low part lies at p and the high part at p+d, and big-endian swaps these roles. Code 3 is
// uneven: little-endian puts a word at p and one byte at p+d, big-endian one byte at p and a word
// at p+d. One-byte codes don't use the second array. The last case fixes the order of steps: 10000
// is shifted to 8000 first and mapped to 018000 afterwards.
TEST(SplitPointerTest, LaysOutTheBytesOverTwoArrays) {
  const SplitCase cases[] = {
      {"code 1", {.size = 1, .split = true}, 0x5A, {0x5A, -1}, {-1, -1}},
      {"code 2", {.size = 2, .split = true}, 0x1234, {0x34, -1}, {0x12, -1}},
      {"code 2 big-endian",
       {.size = 2, .bigEndian = true, .split = true},
       0x1234,
       {0x12, -1},
       {0x34, -1}},
      {"code 5", {.size = 5, .split = true}, 0x7F, {0x7F, -1}, {-1, -1}},
      {"code 6", {.size = 6, .split = true}, 0x1234, {0x34, -1}, {0x12, -1}},
      {"code 3", {.size = 3, .split = true}, 0x123456, {0x56, 0x34}, {0x12, -1}},
      {"code 3 big-endian",
       {.size = 3, .bigEndian = true, .split = true},
       0x123456,
       {0x12, -1},
       {0x34, 0x56}},
      {"code 4", {.size = 4, .split = true}, 0x12345678, {0x78, 0x56}, {0x34, 0x12}},
      {"code 4 big-endian",
       {.size = 4, .bigEndian = true, .split = true},
       0x12345678,
       {0x12, 0x34},
       {0x56, 0x78}},
      {"code 3 SNES shifted",
       {.size = 3, .shift = 1, .snes = true, .split = true},
       0x10000,
       {0x00, 0x80},
       {0x01, -1}},
  };
  const int32_t p = 0x20;
  const int32_t d = 0x100;
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    table.ptInterval = d;
    std::vector<uint8_t> rom(0x200, 0xEE);
    // The write takes the distance before the position, while the read below takes the position
    // first. Both are plain integers, so the compiler won't notice a swap.
    ASSERT_TRUE(WriteSplitPointer(table, rom, d, p, c.target, 0));
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(rom[p + i], c.atP[i] < 0 ? 0xEE : c.atP[i]) << "byte p+" << i;
      EXPECT_EQ(rom[p + d + i], c.atPd[i] < 0 ? 0xEE : c.atPd[i]) << "byte p+d+" << i;
    }
    const TPointerValue back = ReadSplitPointer(table, rom, p, d, 0);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.offset, c.target);
    // TextOffset takes the distance from ptInterval.
    EXPECT_EQ(TextOffset(table, rom, p, 0).text, c.target);
  }
}

// The bytes FE at 2 and FF at 6 give FFFE. Sign extension would make this -2, and auto start would
// add the position 2.
TEST(SplitPointerTest, HasNoSignExtensionAndNoAutoStart) {
  TPointerTable table;
  Apply(table, {.size = 6, .autoStart = true, .split = true, .interval = 4});
  auto rom = RomWith(16, 2, {0xFE, 0, 0, 0, 0xFF});
  EXPECT_EQ(ReadSplitPointer(table, rom, 2, 4, 0).offset, 0xFFFE);
}

// Both hops add the same reference. The result keeps the place of the second pointer apart from
// the text it leads to.
TEST(PointerToPointerTest, ReadsThroughTheSecondPointer) {
  TPointerTable table;
  Apply(table, {.size = 2, .reference = 0x100});
  table.ptPtrToPtr = true;
  std::vector<uint8_t> rom(0x200, 0);
  rom[0x10] = 0x40;   // first pointer: 0x40 + 0x100
  rom[0x140] = 0x50;  // second pointer: 0x50 + 0x100
  const TTextOffset found = TextOffset(table, rom, 0x10, 0);
  EXPECT_TRUE(found.valid);
  EXPECT_EQ(found.pointer, 0x140);
  EXPECT_EQ(found.text, 0x150);
}

// The given offset is where the second pointer goes, not the text. Its two bytes take a slot of
// four, so the text begins at 64, and the caller has to place it there.
TEST(PointerToPointerTest, InsertionWritesTheSecondPointerInFrontOfTheText) {
  TPointerTable table;
  Apply(table, {.size = 2});
  table.ptPtrToPtr = true;
  table.ptAlignment = 4;
  TPointer pointer;
  pointer.pnInsertPos = 0x10;
  pointer.pnInsertRef = 0;
  std::vector<uint8_t> rom(0x100, 0);
  ASSERT_TRUE(WriteInsertedPointer(table, rom, pointer, 0x60));
  EXPECT_EQ(pointer.pnPtr, 0x60);
  EXPECT_EQ(ReadPointer(table, rom, 0x10, 0).offset, 0x60);
  EXPECT_EQ(ReadPointer(table, rom, 0x60, 0).offset, 0x64) << "slot of 2 bytes aligned to 4";
  EXPECT_EQ(TextOffset(table, rom, 0x10, 0).text, 0x64);
}

// An insert offset of -1 stands for text that found no place. It is recorded in the pointer, while
// the old bytes in the image stay as they are.
TEST(WriteInsertedPointerTest, NoRoomMarksThePointerAndWritesNothing) {
  TPointerTable table;
  Apply(table, {.size = 2});
  TPointer pointer;
  pointer.pnInsertPos = 4;
  std::vector<uint8_t> rom(16, 0x11);
  WriteInsertedPointer(table, rom, pointer, -1);
  EXPECT_EQ(pointer.pnPtr, -1);
  EXPECT_EQ(rom, std::vector<uint8_t>(16, 0x11));
}

// Having nothing to write counts as success here. Reading such an entry gives its own position as
// the pointer, since the text lies directly there.
TEST(WriteInsertedPointerTest, TableWithoutPointersWritesNothing) {
  TPointerTable table;
  Apply(table, {.size = 0});
  TPointer pointer;
  pointer.pnPos = pointer.pnInsertPos = 4;
  std::vector<uint8_t> rom(16, 0x11);
  EXPECT_TRUE(WriteInsertedPointer(table, rom, pointer, 8));
  EXPECT_EQ(rom, std::vector<uint8_t>(16, 0x11));
  EXPECT_EQ(TextOffset(table, rom, 4, 0).pointer, 4) << "pnPtr of a text-direct entry";
}

// A split pointer is readable only if both parts lie inside, so a good first part doesn't help
// when the second is at 104 or at -4. Near INT32_MAX, adding the size to the position overflows 32
// bits, so a check built on that sum in 32 bits would not hold.
TEST(BoundsTest, ReadsOutsideTheImageGiveTheUnreadableOffset) {
  struct Case {
    const char* name;
    TableSetup setup;
    int32_t position;
  };
  const Case cases[] = {
      {"straddles the end", {.size = 2}, 15},
      {"past the end", {.size = 4}, 1000},
      {"negative", {.size = 1}, -1},
      {"near INT32_MAX", {.size = 4}, INT32_MAX - 1},
      {"split part beyond the end", {.size = 2, .split = true, .interval = 100}, 4},
      {"split word beyond the end", {.size = 4, .split = true, .interval = 14}, 4},
      {"split part before the start", {.size = 3, .split = true, .interval = -8}, 4},
  };
  const std::vector<uint8_t> rom(16, 0x33);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    const TTextOffset found = TextOffset(table, rom, c.position, 0);
    EXPECT_FALSE(found.valid);
    EXPECT_EQ(found.pointer, kUnreadableOffset);
    EXPECT_EQ(found.text, kUnreadableOffset);
  }
}

// The first pointer is good, so its value 0F is still reported; only the text offset becomes
// unreadable. The second pointer would need bytes 15 and 16 of a 16-byte image.
TEST(BoundsTest, SecondPointerOutsideTheImageIsNotRead) {
  TPointerTable table;
  Apply(table, {.size = 2});
  table.ptPtrToPtr = true;
  const auto rom = RomWith(16, 0, {0x0F, 0x00});  // second pointer would straddle the end
  const TTextOffset found = TextOffset(table, rom, 0, 0);
  EXPECT_FALSE(found.valid);
  EXPECT_EQ(found.pointer, 0x0F);
  EXPECT_EQ(found.text, kUnreadableOffset);
}

// A split write is all or nothing. In the code 3 case the single byte at 4 would fit, but the word
// at 15 and 16 would not, so both parts must be checked before the first byte is stored. The zero
// target differs from the fill, so even one written byte would show.
TEST(BoundsTest, WritesOutsideTheImageTouchNothing) {
  struct Case {
    const char* name;
    TableSetup setup;
    int32_t position;
  };
  const Case cases[] = {
      {"straddles the end", {.size = 4}, 14},
      {"negative", {.size = 2}, -1},
      {"split beyond the end", {.size = 2, .split = true, .interval = 12}, 4},
      {"split code 3 word beyond the end",
       {.size = 3, .bigEndian = true, .split = true, .interval = 11},
       4},
      {"split before the start", {.size = 4, .split = true, .interval = -6}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    std::vector<uint8_t> rom(16, 0x33);
    const bool written = c.setup.split
                             ? WriteSplitPointer(table, rom, c.setup.interval, c.position, 0, 0)
                             : WritePointer(table, rom, c.position, c.position, 0, 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(rom, std::vector<uint8_t>(16, 0x33));
  }
}

// Guards the upper bound against being one too strict. For the split code 4 case the high word
// starts at 3 + 11 = 14 and ends on byte 15.
TEST(BoundsTest, PointerEndingOnTheLastByteIsReadAndWritten) {
  struct Case {
    const char* name;
    TableSetup setup;
    int32_t position;
  };
  // Each pointer's last byte is byte 15 of a 16-byte image.
  const Case cases[] = {
      {"code 1", {.size = 1}, 15},
      {"code 2", {.size = 2}, 14},
      {"code 3 big-endian", {.size = 3, .bigEndian = true}, 13},
      {"code 4", {.size = 4}, 12},
      {"code 4 split, high word last", {.size = 4, .split = true, .interval = 11}, 3},
      {"code 2 split, high byte last", {.size = 2, .split = true, .interval = 12}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    std::vector<uint8_t> rom(16, 0xEE);
    const bool written = c.setup.split
                             ? WriteSplitPointer(table, rom, c.setup.interval, c.position, 0x0B, 0)
                             : WritePointer(table, rom, c.position, c.position, 0x0B, 0);
    ASSERT_TRUE(written);
    EXPECT_NE(rom[15], 0xEE) << "the last byte carries part of the pointer";
    const TTextOffset found = TextOffset(table, rom, c.position, 0);
    EXPECT_TRUE(found.valid);
    EXPECT_EQ(found.pointer, 0x0B);
  }
}

// The interval counts the bytes on both sides of the pointer together: 3 with one before leaves
// two after. The variable item is needed because writing does nothing without one.
TEST(NearDataTest, BlockEndingOnTheLastByteIsReadAndWritten) {
  TPointerTable table;
  Apply(table, {.size = 2, .interval = 3});
  table.ptVariables.vrBeforeBytes = 1;
  table.ptVariables.items.Add();
  // before at 11, pointer at 12..13, after part at 14..15: the block ends on the last byte.
  const auto rom = RomWith(16, 11, {0xB0, 0, 0, 0xA1, 0xA2});
  EXPECT_EQ(ReadNearData(table, rom, 12), std::string("\xA1\xA2\xB0"));

  TPointer pointer;
  pointer.pnInsertPos = 12;
  pointer.pnParamData = "\xA1\xA2\xB0";
  std::vector<uint8_t> out(16, 0);
  EXPECT_TRUE(WriteNearData(table, out, pointer));
  EXPECT_EQ(out, rom);
}

// The block is stored with the bytes after the pointer first and those before it last, which
// differs from their order in the image. Writing at 20 therefore puts B0 at 19 and the others at
// 22 to 24, leaving the pointer's own bytes alone.
TEST(NearDataTest, ReadsAfterThenBeforeAndWritesBack) {
  TPointerTable table;
  Apply(table, {.size = 2, .interval = 4});
  table.ptVariables.vrBeforeBytes = 1;
  table.ptVariables.items.Add();
  //          before  ptr ptr after after after
  const auto rom = RomWith(32, 9, {0xB0, 0x00, 0x00, 0xA1, 0xA2, 0xA3});
  const std::string block = ReadNearData(table, rom, 10);
  EXPECT_EQ(block, std::string("\xA1\xA2\xA3\xB0"));

  TPointer pointer;
  pointer.pnInsertPos = 20;
  pointer.pnParamData = block;
  std::vector<uint8_t> out(32, 0);
  EXPECT_TRUE(WriteNearData(table, out, pointer));
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 19, out.begin() + 25),
            (std::vector<uint8_t>{0xB0, 0, 0, 0xA1, 0xA2, 0xA3}));
}

// In the case past the end, the pointer takes 28 and 29 and the four bytes after it would run to
// 33. A block that doesn't fit gives an empty string, not a shortened one.
TEST(NearDataTest, EmptyOrSkippedWhereThereIsNoBlock) {
  const std::vector<uint8_t> rom(32, 0x44);
  struct Case {
    const char* name;
    TableSetup setup;
    int32_t position;
  };
  const Case cases[] = {
      {"no pointers", {.size = 0, .interval = 4}, 8},
      {"no interval", {.size = 2, .interval = 0}, 8},
      {"block past the end", {.size = 2, .interval = 4}, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    EXPECT_EQ(ReadNearData(table, rom, c.position), "");
  }
  TPointerTable table;
  Apply(table, {.size = 2, .interval = 4});
  table.ptVariables.vrBeforeBytes = 2;
  EXPECT_EQ(ReadNearData(table, rom, 1), "") << "the before part would start at -1";
}

// A block's place in the data is fixed by the layout, not by the data's length. With three bytes
// after the pointer, the before byte is the fourth, so a two-byte block fills 6 and 7 and leaves 3
// and 8 untouched.
TEST(NearDataTest, WriteCopiesNoMoreThanTheBlockHoldsAndStaysInside) {
  TPointerTable table;
  Apply(table, {.size = 2, .interval = 4});
  table.ptVariables.vrBeforeBytes = 1;
  table.ptVariables.items.Add();
  TPointer pointer;
  pointer.pnInsertPos = 4;
  pointer.pnParamData = "\x01\x02";  // shorter than the interval
  std::vector<uint8_t> rom(16, 0);
  EXPECT_TRUE(WriteNearData(table, rom, pointer));
  EXPECT_EQ(std::vector<uint8_t>(rom.begin() + 3, rom.begin() + 9),
            (std::vector<uint8_t>{0, 0, 0, 1, 2, 0}));

  pointer.pnParamData = "\x01\x02\x03\x04";
  pointer.pnInsertPos = 12;  // after part would end at 17
  std::vector<uint8_t> small(16, 0);
  // Unlike a split pointer, the two parts are checked separately: false can mean that one of them
  // was written. A part that doesn't fit is left out whole, so byte 11 is the only one changed.
  EXPECT_FALSE(WriteNearData(table, small, pointer));
  EXPECT_EQ(small[11], 4) << "the before part still fits";
  EXPECT_EQ(std::count(small.begin(), small.end(), 0), 15);

  table.ptVariables.items.Clear();
  std::vector<uint8_t> untouched(16, 0);
  pointer.pnInsertPos = 4;
  EXPECT_TRUE(WriteNearData(table, untouched, pointer));
  EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0)) << "no variables, nothing written";
}

// The step is the pointer's width plus the interval. Split pointers advance by 1, because there
// the interval is the distance between the arrays. Without pointers the fixed string length takes
// the place of the width, and a result of 0 means that the layout gives no fixed step.
TEST(PointerStepTest, FollowsTheTableLayout) {
  struct Case {
    const char* name;
    TableSetup setup;
    int32_t stringLength;
    int32_t step;
  };
  const Case cases[] = {
      {"code 2, no interval", {.size = 2}, 0, 2},
      {"code 2, interval 2", {.size = 2, .interval = 2}, 0, 4},
      {"signed code 6 advances as code 2", {.size = 6}, 0, 2},
      {"code 3", {.size = 3, .interval = 1}, 0, 4},
      {"split pointers", {.size = 4, .split = true, .interval = 0x100}, 0, 1},
      {"fixed-length text", {.size = 0, .interval = 0}, 16, 16},
      {"fixed-length text with a gap", {.size = 0, .interval = 4}, 16, 20},
      {"text one after another", {.size = 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerTable table;
    Apply(table, c.setup);
    table.ptStringLength = c.stringLength;
    EXPECT_EQ(PointerStep(table), c.step);
    EXPECT_EQ(InsertionStep(table), c.step);
  }
  TPointerTable table;
  Apply(table, {.size = 2});
  table.ptDest = std::make_unique<TDestParams>();
  table.ptDest->ptDestPtrSize = 4;
  // Reading steps by the source width and insertion by the destination width, so the two must not
  // be interchanged once destination parameters exist.
  EXPECT_EQ(PointerStep(table), 2);
  EXPECT_EQ(InsertionStep(table), 4);
}

// A bad shift becomes 0 and isn't clamped to 31. Shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined in C++.
TEST(NormalizeShiftTest, ResetsOnlyOutOfRangeShifts) {
  TPointerTable table;
  for (const auto& [given, kept] : {std::pair{31, 31}, {0, 0}, {32, 0}, {-1, 0}}) {
    table.ptShiftLeft = given;
    NormalizeShift(table);
    EXPECT_EQ(table.ptShiftLeft, kept);
  }
}

// Values already on a boundary stay put. Alignments 1 and 0 both leave the value unchanged, so 0
// must not reach a division.
TEST(AlignUpTest, RoundsUp) {
  EXPECT_EQ(AlignUp(0x1005, 2), 0x1006);
  EXPECT_EQ(AlignUp(0x1006, 2), 0x1006);
  EXPECT_EQ(AlignUp(0x1009, 4), 0x100C);
  EXPECT_EQ(AlignUp(7, 1), 7);
  EXPECT_EQ(AlignUp(7, 0), 7);
}

}  // namespace
}  // namespace trelvan
