/*
 * Checks the plural choice, the reading of typed numbers and rounding up to a multiple. Numbers
 * are handled at three levels: a test of the form alone, a reading that gives 0 and an error flag
 * on failure, and a more lenient one that gives no value on failure. ParseNumberText keeps its
 * error flags after the call, so the order of calls matters when they are asked.
 */
#include "loc/number_text.h"

#include <gtest/gtest.h>

#include "support/utf.h"

namespace trelvan {
namespace {

// The last two digits come first: 11 to 14 give "many", hence 111 and 112. Otherwise a last digit
// of 1 gives "one" and 2 to 4 "few", so 101 is "one" and 1023 "few". The "many" form is passed
// before the "few" form.
TEST(PluralForm, PicksOneFewOrMany) {
  for (int64_t count : {1, 21, 101, 1001}) {
    EXPECT_EQ(PluralForm(count, u"one", u"many", u"few"), u"one") << count;
  }
  for (int64_t count : {0, 5, 11, 12, 13, 14, 19, 111, 112, 1000}) {
    EXPECT_EQ(PluralForm(count, u"one", u"many", u"few"), u"many") << count;
  }
  for (int64_t count : {2, 3, 4, 22, 104, 1023}) {
    EXPECT_EQ(PluralForm(count, u"one", u"many", u"few"), u"few") << count;
  }
}

// Passing does not promise a reading: 4294967295 is accepted here, yet ReadNumberText below
// refuses it as too large. Hexadecimal takes one to eight digits after the h, and a minus sign is
// allowed before decimals in the signed form alone.
TEST(NumberText, RecognisesTypedNumbers) {
  struct Case {
    std::u16string_view text;
    bool number;
    bool signedNumber;
  };
  const Case cases[] = {
      {u"h0", true, true},
      {u"HFFFFFFFF", true, true},
      {u"hAbCdEf", true, true},
      {u"4294967295", true, true},
      {u"0123456789", true, true},
      {u"", false, false},
      {u"h", false, false},
      {u"H", false, false},
      {u"h123456789", false, false},
      {u"hG", false, false},
      {u"-5", false, true},
      {u"-", false, false},
      {u"-h10", false, false},
      {u"--5", false, false},
      {u"+5", false, false},
      {u"12345678901", false, false},
      {u"-12345678901", false, false},
      {u"1A", false, false},
      {u" 1", false, false},
      {u"\uFF11", false, false},  // a full-width digit is no digit here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumberText(c.text), c.number) << ToUtf8(c.text);
    EXPECT_EQ(IsSignedNumberText(c.text), c.signedNumber) << ToUtf8(c.text);
  }
}

// A failed reading gives 0, so the flags are what tells "12x" from "0". Hexadecimal fills all 32
// bits, which makes hFFFFFFFF -1, while decimals must lie within the signed range.
TEST(NumberText, ReadsDecimalAndHexadecimal) {
  struct Case {
    std::u16string_view text;
    int32_t value;
    bool decimalError;
    bool hexError;
  };
  const Case cases[] = {
      {u"", 0, true, false},
      {u"0", 0, false, false},
      {u"123", 123, false, false},
      {u"-5", -5, false, false},
      {u"2147483647", INT32_MAX, false, false},
      {u"-2147483648", INT32_MIN, false, false},
      {u"2147483648", 0, true, false},
      {u"4294967295", 0, true, false},
      {u"99999999999999999999", 0, true, false},
      {u"12x", 0, true, false},
      {u"-", 0, true, false},
      {u"h10", 16, false, false},
      {u"Hff", 255, false, false},
      {u"hFFFFFFFF", -1, false, false},
      {u"h80000000", INT32_MIN, false, false},
      {u"h", 0, false, true},
      {u"h123456789", 0, false, true},
      {u"h12G", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    const TNumberTextResult result = ReadNumberText(c.text);
    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(result.decimalError, c.decimalError);
    EXPECT_EQ(result.hexError, c.hexError);
    EXPECT_EQ(ParseNumberText(c.text), c.value);
    // The hexadecimal flag is not compared here, as a decimal reading leaves in it whatever an
    // earlier call set.
    EXPECT_EQ(NumberTextDecimalError(), c.decimalError);
  }
}

TEST(NumberText, DecimalReadingLeavesTheHexadecimalFlagAlone) {
  // Sets the flag that the decimal reading below must leave standing; a good hexadecimal reading
  // then clears it.
  ParseNumberText(u"h");
  EXPECT_TRUE(NumberTextHexError());
  EXPECT_EQ(ParseNumberText(u"12"), 12);
  EXPECT_TRUE(NumberTextHexError());  // still the outcome of the last hexadecimal reading
  EXPECT_FALSE(NumberTextDecimalError());
  EXPECT_EQ(ParseNumberText(u"h12"), 0x12);
  EXPECT_FALSE(NumberTextHexError());
}

// Negative values go up towards zero, so -5 becomes -4. A multiple of zero or less returns the
// value unchanged. The last row passes the 32-bit limit and needs the wider type.
TEST(RoundUpTo, RoundsToTheNextMultiple) {
  struct Case {
    int64_t value, multiple, expected;
  };
  const Case cases[] = {
      {5, 4, 8},  {8, 4, 8}, {0, 4, 0},   {7, 1, 7},   {7, 0, 7},
      {7, -3, 7}, {1, 2, 2}, {-5, 4, -4}, {-8, 4, -8}, {0x7FFFFFFF, 0x10000, 0x80000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundUpTo(c.value, c.multiple), c.expected) << c.value << " " << c.multiple;
  }
}

// Accepts more than the readings above: blanks at the ends, a plus sign, and hexadecimal marked by
// $, 0x or an h on either side. "0100h" is thus 256, not 100. A blank between digits still fails.
TEST(NumberText, NumbersAsPeopleTypeThem) {
  const struct {
    std::u16string_view text;
    std::optional<int32_t> value;
  } cases[] = {
      {u"256", 256},
      {u" 256 ", 256},
      {u"-5", -5},
      {u"+7", 7},
      {u"$0100", 0x100},
      {u"0x0100", 0x100},
      {u"0X1f", 0x1F},
      {u"h0100", 0x100},
      {u"H10", 0x10},
      {u"0100h", 0x100},
      {u"FFH", 0xFF},
      {u"$FFFFFFFF", -1},
      {u"2147483647", INT32_MAX},
      {u"-2147483648", INT32_MIN},
      {u"2147483648", std::nullopt},
      {u"$123456789", std::nullopt},
      {u"", std::nullopt},
      {u"h", std::nullopt},
      {u"$", std::nullopt},
      {u"0x", std::nullopt},
      {u"12x", std::nullopt},
      {u"$1G", std::nullopt},
      {u"1 0", std::nullopt},
      {u"-", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumberAsTyped(c.text), c.value) << ToUtf8(c.text);
}

}  // namespace
}  // namespace trelvan
