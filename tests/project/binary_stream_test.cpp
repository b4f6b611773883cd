/*
 * Checks how strings, counts and integers are read from and written to the binary form of a data
 * file. Input is assembled with DataBytes, read through TBinaryReader, and compared by value and
 * by the position reached, since a wrong position would shift each later field. TBinaryWriter is
 * checked against the same builder.
 */
#include "project/binary_stream.h"

#include <gtest/gtest.h>

#include "project/project_test_support.h"

namespace trelvan {
namespace {

using test::DataBytes;

struct ByteStringCase {
  const char* name;
  std::string data;
  std::string expected;
  // The position after the read. The Z behind some inputs must stay unread.
  size_t consumed;
};

TEST(BinaryReaderTest, MarkedByteStringInAllForms) {
  // The counted form is a marker byte, a 4-byte length and the text: 1 + 4 + 3 = 8 for "abc".
  // After "xy" the same 8 bytes give 10. A length of 0 or below yields an empty string and still
  // consumes the 5 bytes in front.
  const ByteStringCase cases[] = {
      {"counted", DataBytes().Marked("abc").Raw("Z").str(), "abc", 8},
      {"zero-ended", DataBytes().ZeroEnded("abc").Raw("Z").str(), "abc", 4},
      {"empty zero-ended", std::string("\0Z", 2), "", 1},
      // 0x01 after some bytes: the counted value replaces what was read before it.
      {"switch to counted", DataBytes().Raw("xy").Marked("abc").str(), "abc", 10},
      {"end of stream ends it", "abc", "abc", 3},
      {"length 0", DataBytes().Raw("\x01").Int(0).Raw("Z").str(), "", 5},
      {"negative length", DataBytes().Raw("\x01").Int(-7).Raw("Z").str(), "", 5},
  };
  for (const auto& c : cases) {
    TBinaryReader in(c.data);
    EXPECT_EQ(in.ReadMarkedBytes(), c.expected) << c.name;
    EXPECT_EQ(in.Position(), c.consumed) << c.name;
  }
}

TEST(BinaryReaderTest, MarkedWideStringInAllForms) {
  struct Case {
    const char* name;
    std::string data;
    std::u16string expected;
    // The marker is one 2-byte unit here, and the length counts UTF-8 bytes: 2 + 4 + 3 = 9 for two
    // characters. The unmarked form takes 2 bytes per unit plus a 2-byte end, so 4 + 2 = 6. A
    // single byte left at the end is not consumed.
    size_t consumed;
  } const cases[] = {
      {"counted UTF-8", DataBytes().MarkedWide("\xD0\x96x").str(), u"Жx", 9},
      {"UTF-16 units", DataBytes().Utf16Ended(u"Жx").Raw("Z").str(), u"Жx", 6},
      {"switch to counted",
       DataBytes().Utf16Ended(u"q").str().substr(0, 2) + DataBytes().MarkedWide("ab").str(), u"ab",
       10},
      {"odd byte at the end", std::string("a\0b", 3), u"a", 2},
  };
  for (const auto& c : cases) {
    TBinaryReader in(c.data);
    EXPECT_EQ(in.ReadMarkedWide(), c.expected) << c.name;
    EXPECT_EQ(in.Position(), c.consumed) << c.name;
  }
}

TEST(BinaryReaderTest, LengthsAndCountsBeyondTheDataAreRefused) {
  // Each would ask for far more memory than the data holds.
  const std::string longLength = DataBytes().Raw("\x01").Int(0x7FFFFFFF).Raw("abc").str();
  EXPECT_THROW(TBinaryReader(longLength).ReadMarkedBytes(), EReadError);
  // Keeps the 2-byte marker of an empty string and puts a length of 1000 behind it, with just 3
  // bytes to follow.
  const std::string longWide =
      DataBytes().MarkedWide("").str().substr(0, 2) + DataBytes().Int(1000).Raw("abc").str();
  EXPECT_THROW(TBinaryReader(longWide).ReadMarkedWide(), EReadError);
  const std::string counted = DataBytes().Int(5).Raw("abcd").str();
  EXPECT_THROW(TBinaryReader(counted).ReadCountedBytes(), EReadError);

  // Three records of at least 10 bytes fit into 30 bytes, four do not fit into 39.
  EXPECT_EQ(TBinaryReader(DataBytes().Int(3).Raw(std::string(30, 'x')).str()).ReadCount(10), 3);
  // The argument is the smallest size of one record, so 4 * 10 = 40 bytes would be needed and 39
  // are there. The check spares the caller from reserving room for records that cannot exist.
  EXPECT_THROW(TBinaryReader(DataBytes().Int(4).Raw(std::string(39, 'x')).str()).ReadCount(10),
               EReadError);
  // A negative count is an error, unlike the negative string length above, which reads as empty.
  EXPECT_THROW(TBinaryReader(DataBytes().Int(-1).str()).ReadCount(1), EReadError);
  EXPECT_THROW(TBinaryReader("abc").ReadInt32(), EReadError);
}

TEST(BinaryWriterTest, WritesTheCountedFormsLittleEndian) {
  TBinaryWriter out;
  out.WriteInt32(-2);
  out.WriteMarkedBytes("ab");
  out.WriteMarkedWide(u"Ж");
  out.WriteCountedBytes("");
  const std::string expected = DataBytes().Int(-2).Marked("ab").MarkedWide("\xD0\x96").Int(0).str();
  EXPECT_EQ(out.Data(), expected);
  // Compares with literal bytes, so the byte order is also proven apart from the DataBytes
  // builder: -2 is FE FF FF FF, lowest byte first.
  EXPECT_EQ(out.Data().substr(0, 4), std::string("\xFE\xFF\xFF\xFF", 4));
}

}  // namespace
}  // namespace trelvan
