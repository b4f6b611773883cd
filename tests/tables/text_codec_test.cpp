/*
 * Checks the conversion between raw bytes and editable text through a character table, first each
 * direction by itself, then both together. The case tests build a fresh TTable for each row, run
 * DecodeBytes or EncodeText on it and compare the result. Later tests go through the string-list
 * wrappers, change a table between calls, and use seeded random data to look for round trips that
 * lose bytes. A byte the table cannot name appears in the text as a slash and two hex digits, and
 * the encoder turns that escape back into the byte.
 */
#include "tables/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/string_codec.h"
#include "support/utf.h"
#include "tables/table_fixtures.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using test::Bytes;
using test::Hex;
using test::ReadTbl;

// One character, one line break FE and, after the ends line, one terminator FF. The terminator has
// no text of its own, so FF decodes to /FF.
constexpr const char16_t* kSimple = u"41=A\nFE\nends\nFF";

// With flag set, the table's first break code decodes to a bare line end, while a later one keeps
// its escape in front: under the table FE, FD the bytes FE FD become \r\n/FD\r\n. With flag clear
// the first break keeps its escape too.
struct DecodeCase {
  const char16_t* tbl;
  const char* bytes;
  bool flag;
  int32_t charSize;
  const char16_t* text;
};

// The rows also fix which entry wins: the longest code (82 A0 gives Y, not X), the first of two
// equal codes (41 gives A, not B), and a terminator over a character with the same code (41 gives
// /41).
TEST(DecodeBytes, Cases) {
  const DecodeCase cases[] = {
      {kSimple, "41 FE 41 FF", false, 1, u"A/FE\r\nA/FF"},
      {kSimple, "41 FE 41 FF", true, 1, u"A\r\nA/FF"},
      {u"FE\nFD", "FD", true, 1, u"/FD\r\n"},
      {u"FE\nFD", "FE FD", true, 1, u"\r\n/FD\r\n"},
      {kSimple, "80", false, 1, u"/80"},
      {kSimple, "80 81", false, 2, u"/80/81"},
      {kSimple, "41 00", false, 2, u"A/00"},
      {kSimple, "41", false, 2, u"A"},                // padding cut short by the end
      {kSimple, "80 81 82", false, 2, u"/80/81/82"},  // unknown group cut short
      {kSimple, "FE 00 41 00", true, 2, u"\r\n/00A/00"},
      {u"82=X\n82A0=Y", "82 A0", false, 1, u"Y"},
      {u"41=A\n41=B", "41", false, 1, u"A"},
      {u"41=A\nends\n41", "41", false, 1, u"/41"},
      {u"0D0A=\\n", "0D 0A", false, 1, u"\r\n"},
      {u"8283=XYZ", "82 83 82", false, 1, u"XYZ/82"},
      {kSimple, "", true, 1, u""},
      {kSimple, "41", false, 0, u"A"},  // a size below 1 counts as 1
      {u"", "00 FF", false, 1, u"/00/FF"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tbl) + " / " + c.bytes + " flag " + std::to_string(c.flag) + " size " +
                 std::to_string(c.charSize));
    TTable table;
    ReadTbl(table, c.tbl);
    EXPECT_EQ(DecodeBytes(table, Bytes(c.bytes), c.flag, c.charSize), c.text);
  }
}

// charSize is the width to which the output is filled with zeros: A at size 2 gives 41 00. With
// flag set, a line end in the text becomes the table's first break code. With it clear, a line end
// is written only if a character entry has that text, as 0D0A=\n does.
struct EncodeCase {
  const char16_t* tbl;
  const char16_t* text;
  int32_t charSize;
  bool flag;
  const char* bytes;
};

// A line end straight after the escape of a break is layout and adds nothing, so /FD\r\n gives FD,
// while /80\r\n gives 80 FE because 80 is no break. CR LF counts as one line end, LF CR as two.
// Where texts overlap, the longest entry is taken: ABCAC splits into A, BC, A, C.
TEST(EncodeText, Cases) {
  const EncodeCase cases[] = {
      {kSimple, u"A/FE\r\nA/FF", 1, false, "41 FE 41 FF"},
      {kSimple, u"A\r\nA/FF", 1, true, "41 FE 41 FF"},
      {kSimple, u"A/FE\r\nA/FF", 1, true, "41 FE 41 FF"},  // spelled break is not doubled
      {kSimple, u"A/fe\r\nA", 1, true, "41 FE 41"},        // lower-case digits are read
      {u"FE\nFD", u"/FD\r\n", 1, true, "FD"},
      {u"FE\nFD", u"/FD\r\n\r\n", 1, true, "FD FE"},
      {u"FE\nFD", u"/80\r\n", 1, true, "80 FE"},
      {kSimple, u"A\rA\nA\n\rA", 1, true, "41 FE 41 FE 41 FE FE 41"},
      {kSimple, u"A\r\nA", 1, false, "41 41"},  // flag clear: line end dropped
      {u"41=A\n0D0A=\\n\nFE", u"A\r\nA", 1, true, "41 FE 41"},
      {u"41=A\n0D0A=\\n\nFE", u"A\r\nA", 1, false, "41 0D 0A 41"},
      {u"41=A\n0D0A=\\n", u"A\r\nA", 1, true, "41 0D 0A 41"},  // no line breaks in the table
      {kSimple, u"A", 2, false, "41 00"},
      {kSimple, u"A/FF", 2, false, "41 00 FF 00"},
      {kSimple, u"/80/81A", 2, false, "80 81 41 00"},
      {kSimple, u"/80A", 2, false, "80 00 41 00"},
      {kSimple, u"/80\r\nA", 2, true, "80 FE 00 41 00 00"},  // the pad after a break counts
                                                             // the run, the last one it all
      {kSimple, u"A\r\n", 2, true, "41 00 FE 00"},           // only the final pad aligns the break
      {u"8283=XYZ\n84=X", u"XYZX", 1, false, "82 83 84"},
      {u"8283=XY\n84=X\n85=Z", u"XYZ", 1, false, "82 83 85"},
      {u"41=A\n42=A", u"A", 1, false, "41"},
      {u"41=A\n2F=/", u"/4", 1, false, "2F"},  // "/" and one digit: no escape
      {u"41=A\n2F=/\n34=4", u"/4", 1, false, "2F 34"},
      {u"41=A", u"/4", 1, false, ""},
      {u"41=A", u"/GG", 1, false, ""},
      {kSimple, u"", 2, true, ""},
      {kSimple, u"A?\xD800\xDC00?A\xDFFF", 1, true, "41 41"},  // unknown units are dropped
      // Runs of one-byte characters broken by a longer text, a longer code, a unit past 255,
      // an escape and line ends.
      {u"41=A\n42=B\n4243=BC\n8081=C", u"ABCAC", 1, false, "41 42 43 41 80 81"},
      {u"41=A\n42=B\n80=\u0416", u"A\u0416B", 1, false, "41 80 42"},
      {u"41=A\n42=B\nFE", u"AB/FE\r\nAB\r\nA", 1, true, "41 42 FE 41 42 FE 41"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tbl) + " / " + ToUtf8(c.text) + " size " + std::to_string(c.charSize) +
                 " flag " + std::to_string(c.flag));
    TTable table;
    ReadTbl(table, c.tbl);
    EXPECT_EQ(Hex(EncodeText(table, c.text, c.charSize, c.flag)), Hex(Bytes(c.bytes)));
  }
}

TEST(EncodeText, AppendingVariantPadsWhatItAppends) {
  TTable table;
  ReadTbl(table, kSimple);
  // The byte already in out must not count towards the padding. Counted with it, the appended 41
  // would end at length 2 and look aligned; counted alone it is one byte and needs the 00.
  std::string out = "\x01";
  EncodeTextTo(out, table, u"A", 2, false);
  EXPECT_EQ(Hex(out), "01 41 00");
}

TEST(HexDumpBytes, EveryByteIsAnEscape) {
  EXPECT_EQ(HexDumpBytes(Bytes("00 7F AB FF")), u"/00/7F/AB/FF");
  EXPECT_EQ(HexDumpBytes(""), u"");
}

TEST(DecodeString, UsesTheCharSizeOfThePointerTableOrDumpsWithoutTable) {
  TTable table;
  ReadTbl(table, kSimple);
  TPointerTable ptrTable;
  ptrTable.SetCharSize(2);
  EXPECT_EQ(DecodeString(ptrTable, &table, Bytes("41 00 FE 00"), true), u"A/00\r\n/00");
  EXPECT_EQ(DecodeString(ptrTable, nullptr, Bytes("41 00"), true), u"/41/00");
}

TEST(EncodeStrings, EncodesTranslationsOrCopiesOriginals) {
  TTable table;
  ReadTbl(table, kSimple);
  TKStrings strings;
  strings.Add()->stNew = u"A\r\nA";
  // This string has an original but an empty translation. Encoding with a table must give an empty
  // result for it, not fall back to the original bytes.
  TString* second = strings.Add();
  second->stOriginal = Bytes("80 81");
  second->stNew = u"";

  const auto encoded = EncodeStrings(&table, &strings, 1, LineBreakDisplayFlag(1));
  ASSERT_TRUE(encoded.has_value());
  ASSERT_EQ(encoded->size(), 2u);
  EXPECT_EQ(Hex((*encoded)[0]), "41 FE 41");
  EXPECT_EQ((*encoded)[1], "");

  const auto copied = EncodeStrings(nullptr, &strings, 1, true);
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(Hex((*copied)[1]), "80 81");
  EXPECT_EQ(Hex((*copied)[0]), "65 6C");

  TKStrings none;
  // An empty list is a success with nothing in it, a null list a failure; the optional tells the
  // two apart.
  EXPECT_TRUE(EncodeStrings(&table, &none, 1, true)->empty());
  EXPECT_FALSE(EncodeStrings(&table, nullptr, 1, true).has_value());
}

TEST(Codec, FollowsChangesOfTheTable) {
  TTable table;
  ReadTbl(table, kSimple);
  EXPECT_EQ(DecodeBytes(table, Bytes("42"), false, 1), u"/42");
  TTableItem* item = AddCharItem(table);
  item->tiCodes = Bytes("42");
  item->tiString = u"B";
  UpdateTableStats(table);
  EXPECT_EQ(DecodeBytes(table, Bytes("42"), false, 1), u"B");
  EXPECT_EQ(Hex(EncodeText(table, u"B", 1, false)), "42");
  RemoveTableItem(table, table.tbChars, item);
  EXPECT_EQ(DecodeBytes(table, Bytes("42"), false, 1), u"/42");
  // With no break left, FE is an unknown byte and decodes without a line end. A line end in the
  // text then has no code to become, so it is dropped even with the flag set.
  ClearItemChain(table, table.tbBreaks);
  EXPECT_EQ(DecodeBytes(table, Bytes("FE"), true, 1), u"/FE");
  EXPECT_EQ(Hex(EncodeText(table, u"A\r\nA", 1, true)), "41 41");
}

// Tables whose codes are all distinct, whose texts are single distinct letters and whose line
// breaks and terminators are one byte long: decoding then encoding gives the bytes back.
TEST(Codec, DecodeThenEncodeGivesTheBytesBack) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 200; ++round) {
    TTable table;
    std::vector<int> byteValues(256);
    for (int i = 0; i < 256; ++i) byteValues[i] = i;
    std::shuffle(byteValues.begin(), byteValues.end(), random);
    // next walks the shuffled values, giving each item a first byte no other item has. No code can
    // then be the start of another, so decoding has one reading. At most 2 + 2 + 40 of the 256
    // values are taken.
    size_t next = 0;
    const int breaks = static_cast<int>(random() % 3);
    const int ends = static_cast<int>(random() % 3);
    for (int i = 0; i < breaks; ++i) {
      TTableItem* item = AddBreakItem(table);
      item->tiCodes.assign(1, static_cast<char>(byteValues[next++]));
    }
    for (int i = 0; i < ends; ++i) {
      TTableItem* item = AddEndItem(table);
      item->tiCodes.assign(1, static_cast<char>(byteValues[next++]));
    }
    const int chars = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < chars; ++i) {
      TTableItem* item = AddCharItem(table);
      // At most 40 letters from A upwards end at h, so a text is never a slash or a line end,
      // which the encoder reads specially.
      item->tiString.assign(1, static_cast<char16_t>(u'A' + i));
      item->tiCodes.assign(1, static_cast<char>(byteValues[next++]));
      if (random() % 3 == 0) item->tiCodes += static_cast<char>(random() % 256);
    }
    UpdateTableStats(table);
    for (int sample = 0; sample < 20; ++sample) {
      std::string bytes(random() % 40, '\0');
      // next is at least 1 because a table gets at least one character, so the remainder taken by
      // it below is defined.
      for (char& b : bytes) {
        // Mostly codes of the table, so that breaks and characters occur often.
        b = static_cast<char>(random() % 4 == 0 ? random() % 256 : byteValues[random() % next]);
      }
      // Both directions must get the same flag: a break decoded to a bare line end is lost if it
      // is encoded with the flag clear.
      for (const bool flag : {false, true}) {
        const std::u16string text = DecodeBytes(table, bytes, flag, 1);
        ASSERT_EQ(Hex(EncodeText(table, text, 1, flag)), Hex(bytes))
            << "round " << round << " flag " << flag << " text " << ToUtf8(text);
      }
    }
  }
}

TEST(Codec, AnyInputTerminatesWithinItsBounds) {
  TTable table;
  ReadTbl(table, u"41=A\n4142=\\n\n8283=XYZ\n2F=/\nFE\n^FD\nends\nFF\nFFFF");
  std::mt19937 random(7);
  for (int sample = 0; sample < 2000; ++sample) {
    std::string bytes(random() % 16, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    std::u16string text(random() % 16, u'\0');
    static constexpr char16_t kUnits[] = {u'A', u'/', u'F',   u'\r',  u'\n',  u'X',
                                          u'Y', u'Z', 0xD800, 0xDC00, 0xFFFF, 0};
    for (char16_t& unit : text) unit = kUnits[random() % std::size(kUnits)];
    const int32_t charSize = 1 + static_cast<int32_t>(random() % 2);
    const bool flag = random() % 2 == 0;
    // Exact-size copies so that a read past the end shows under the address sanitizer.
    const std::unique_ptr<char[]> exactBytes(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exactBytes.get());
    const std::u16string decoded =
        DecodeBytes(table, std::string_view(exactBytes.get(), bytes.size()), flag, charSize);
    // The longest output for one byte is a break with its escape, such as /FE\r\n, which is five
    // units.
    EXPECT_LE(decoded.size(), bytes.size() * 5 + 5);
    const std::unique_ptr<char16_t[]> exactText(new char16_t[text.size()]);
    std::copy(text.begin(), text.end(), exactText.get());
    const std::string encoded =
        EncodeText(table, std::u16string_view(exactText.get(), text.size()), charSize, flag);
    EXPECT_EQ(encoded.size() % charSize, 0u);
  }
}

}  // namespace
}  // namespace trelvan
