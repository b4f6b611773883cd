/*
 * Feeds pairs of start and finish texts to CheckAddPointersInput and checks either the two parsed
 * offsets or the message for the first problem found. Decimal and several hexadecimal spellings
 * are covered, along with negative, reversed and out-of-range values.
 */
#include "pointers/add_pointers_input.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf.h"

namespace trelvan {
namespace {

TEST(AddPointersInputTest, AcceptsOrNamesTheFirstProblem) {
  struct Case {
    std::u16string start;
    std::u16string finish;
    int32_t acceptedStart;
    int32_t acceptedFinish;
    std::u16string error;  // empty: accepted
  };
  // An empty finish takes the start value, whereas an empty start is an error. When both texts are
  // bad, the start is the one reported. hFFFFFFFF fills all 32 bits and reads as -1, hence the
  // message about being lower than zero, while a ninth hexadecimal digit makes the number itself
  // invalid.
  const Case cases[] = {
      {u"4096", u"", 4096, 4096, u""},
      {u"h1000", u"h1009", 0x1000, 0x1009, u""},
      {u"H10", u"32", 16, 32, u""},
      {u"", u"", 0, 0, u"'' is invalid decimal value."},
      {u"12x", u"", 0, 0, u"'12x' is invalid decimal value."},
      {u"-5", u"", 0, 0, u"Start offset is lower than zero."},
      {u"10", u"h1G", 0, 0, u"'h1G' is invalid decimal value."},
      {u"zz", u"h1G", 0, 0, u"'zz' is invalid decimal value."},
      {u"-1", u"-2", 0, 0, u"Start offset is lower than zero."},
      {u"1", u"-2", 0, 0, u"Finish offset is lower than zero."},
      {u"20", u"10", 0, 0, u"Finish offset is lower than start offset."},
      {u"hFFFFFFFF", u"", 0, 0, u"Start offset is lower than zero."},
      // Ten digits pass the form check but not the 32-bit range: never another offset.
      {u"9999999999", u"", 0, 0, u"'9999999999' is invalid decimal value."},
      {u"0", u"4294967296", 0, 0, u"'4294967296' is invalid decimal value."},
      {u"h123456789", u"", 0, 0, u"'h123456789' is invalid decimal value."},
      // Hexadecimal as people type it.
      {u"$0100", u"0x0200", 0x100, 0x200, u""},
      {u"0100h", u"", 0x100, 0x100, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.start + u" .. " + c.finish));
    const TAddPointersInput input = CheckAddPointersInput(c.start, c.finish);
    EXPECT_EQ(input.accepted, c.error.empty());
    EXPECT_EQ(input.error, c.error);
    // The offsets in refused rows are not compared, so their zeros promise nothing about the
    // result.
    if (input.accepted) {
      EXPECT_EQ(input.start, c.acceptedStart);
      EXPECT_EQ(input.finish, c.acceptedFinish);
    }
  }
}

}  // namespace
}  // namespace trelvan
