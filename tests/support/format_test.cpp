/*
 * Runs FormatW over two tables, one with the expected text for each format and one with the exact
 * message of the error it must raise. Arguments are passed as TFormatArg values whose type decides
 * which specifiers accept them. The row's format goes into the trace, and a failed row does not
 * stop the later ones.
 */
#include "support/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "loc/message_table.h"
#include "support/utf.h"

namespace trelvan {
namespace {

struct OkCase {
  std::u16string_view format;
  // The list does not own its elements. The cases are brace-initialised as local arrays, which
  // keeps the argument arrays alive as long as the table; copying a case out of that scope would
  // leave the list dangling.
  std::initializer_list<TFormatArg> args;
  std::u16string_view expected;
};

TEST(FormatW, FormatsEveryKindOfSpecifier) {
  // Byte E9 is read through the system ANSI page, so the expected U+00E9 depends on that page
  // being 1252.
  const std::string narrow = "caf\xE9";  // system ANSI code page 1252
  const std::u16string wide = u"wide";
  // A pointer takes two digits for each of its bytes, so null is sixteen zeros on a 64-bit build.
  const std::u16string nullPointer(sizeof(void*) * 2, u'0');
  // The argument's size sets the range of an unsigned result: -1 as int gives FFFFFFFF, as int64_t
  // sixteen digits. Precision on integers counts digits without the sign, so -42 with .5 is
  // "-00042", and a precision of 17 is ignored. A star takes its value from the arguments, and a
  // negative width from there adds no padding. After an explicit index, counting goes on from it:
  // "%1:s %0:s %s" takes arguments 1, 0 and 1.
  const OkCase cases[] = {
      {u"plain text", {}, u"plain text"},
      {u"%-5d (%s)", {1200, u"UTF-16 LE"}, u"1200  (UTF-16 LE)"},
      {u"before%", {}, u"before"},
      {u"100%% sure", {}, u"100% sure"},
      {u"%d|%d", {INT32_MIN, int64_t{INT64_MIN}}, u"-2147483648|-9223372036854775808"},
      {u"%u %x", {-1, -1}, u"4294967295 FFFFFFFF"},
      {u"%u %X", {int64_t{-1}, int64_t{-2}}, u"18446744073709551615 FFFFFFFFFFFFFFFE"},
      {u"%d %x", {4294967295u, UINT64_MAX}, u"4294967295 FFFFFFFFFFFFFFFF"},
      {u"%.5d|%8.3x|%-6.3u|", {-42, 255, 7}, u"-00042|     0FF|007   |"},
      {u"%.16d|%.17d", {5, 5}, u"0000000000000005|5"},
      {u"%3d|%-3d|%2d", {-1, -1, 12345}, u" -1|-1 |12345"},
      {u"%*d|%-*d|%*d", {5, 42, 4, 7, -3, 9}, u"   42|7   |9"},
      {u"%.*s|%.0s|", {2, u"abcdef", u"gone"}, u"ab||"},
      {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b"},
      {u"%*:s%s", {1, u"x", u"y"}, u"xy"},
      {u"%s %s %s %s", {true, false, 'x', u'\u0416'}, u"True False x \u0416"},
      {u"%s|%s|%s", {"pchar", narrow, static_cast<const char*>(nullptr)}, u"pchar|caf\u00E9|"},
      {u"%6s|%-6s|", {wide, std::u16string_view(u"view")}, u"  wide|view  |"},
      {u"%D %S %X", {1, u"s", 255}, u"1 s FF"},
      {u"%d", {msg::LineIndex}, u"77"},
      {u"%.3f|%f|%.0f", {3.14159, 2.0, 2.5}, u"3.142|2.00|2"},
      {u"%e|%.2e", {1234.5, -0.000123}, u"1.234500E+03|-1.23E-04"},
      {u"%g|%g|%.3g", {0.1, 1e20, 1234567.0}, u"0.1|1E+20|1.23E+06"},
      {u"%n|%n|%.0n|%n", {1234567.891, -1000.0, 999.0, 0.5}, u"1,234,567.89|-1,000.00|999|0.50"},
      {u"%m|%m", {1234.5, -7.0}, u"$1,234.50|-$7.00"},
      {u"%p", {nullptr}, nullPointer},
      // A format that ends inside a format specifier drops it.
      {u"ab%5", {1}, u"ab"},
      {u"ab%1:", {1}, u"ab"},
      {u"ab%-", {1}, u"ab"},
      {u"ab%.", {1}, u"ab"},
      {u"ab%.2", {1}, u"ab"},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.format));
    EXPECT_EQ(FormatW(c.format, c.args), c.expected);
  }
}

TEST(FormatW, PointerIsWrittenAsFixedWidthUpperCaseHex) {
  // The address differs from run to run, so only the length and the digits are checked, not the
  // value.
  const int value = 0;
  const std::u16string text = FormatW(u"%p", {static_cast<const void*>(&value)});
  ASSERT_EQ(text.size(), sizeof(void*) * 2);
  EXPECT_EQ(text.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos);
}

TEST(FormatW, WidthFromAHostileFormatIsCapped) {
  // The number is too large for 32 bits, so the reading must stop at the cap instead of
  // overflowing. A width taken from an argument is held to the same limit.
  EXPECT_EQ(FormatW(u"%999999999999d", {1}).size(), static_cast<size_t>(kMaxFormatWidth));
  EXPECT_EQ(FormatW(u"%*d", {INT32_MAX, 1}).size(), static_cast<size_t>(kMaxFormatWidth));
}

struct ErrorCase {
  std::u16string_view format;
  std::initializer_list<TFormatArg> args;
  std::u16string_view message;
};

TEST(FormatW, RaisesTheConversionErrors) {
  // Arguments refer to their strings, so these must outlive the table.
  const std::u16string wideX = u"x";
  const std::string narrowOne = "1";
  // Syntax errors count characters from 1 and point at the offending one: in "ab%:d" the colon is
  // the fourth. Argument indices count from 0. When a star lacks a proper argument, the message
  // leaves out the format; otherwise it quotes just the failing specifier, as with '%s' in "%s and
  // %s". An index of -1 is shown as the unsigned 4294967295, and one too large to hold is capped
  // at 2147483647.
  const ErrorCase cases[] = {
      {u"%z", {1}, u"Syntax error at index 2"},
      {u"ab%:d", {1}, u"Syntax error at index 4"},
      {u"%.x", {1}, u"Syntax error at index 3"},
      {u"%5-d", {1}, u"Syntax error at index 3"},
      {u"%-:d", {1}, u"Syntax error at index 3"},
      {u"%1:2:d", {1}, u"Syntax error at index 5"},
      {u"%*d", {}, u"No argument at index 0"},
      {u"%d %.*d", {1}, u"No argument at index 1"},
      {u"%*d",
       {u"x", 1},
       u"Invalid argument type (PWideChar) at index 0. Expected [Integer, Variant, Int64]"},
      {u"%.*s",
       {2.5, u"x"},
       u"Invalid argument type (Float) at index 0. Expected [Integer, Variant, Int64]"},
      {u"%d", {}, u"No argument at index 0 for format '%d'"},
      {u"%s and %s", {u"a"}, u"No argument at index 1 for format '%s'"},
      {u"%3:-5.2X", {1}, u"No argument at index 3 for format '%3:-5.2X'"},
      {u"%*:d", {-1}, u"No argument at index 4294967295 for format '%*:d'"},
      {u"%99999999999:d", {1}, u"No argument at index 2147483647 for format '%99999999999:d'"},
      {u"%d",
       {wideX},
       u"Invalid argument type (WideString) at index 0 for format '%d'. Expected [Integer, "
       u"Variant, Int64]"},
      {u"%s %-4u",
       {u"a", "b"},
       u"Invalid argument type (PChar) at index 1 for format '%-4u'. Expected [Integer, Variant, "
       u"Int64]"},
      {u"%s",
       {42},
       u"Invalid argument type (Integer) at index 0 for format '%s'. Expected [Boolean, Char, "
       u"ShortString, PChar, Class, WideChar, PWideChar, NarrowString, Variant, WideString]"},
      {u"%p",
       {int64_t{1}},
       u"Invalid argument type (Int64) at index 0 for format '%p'. Expected [Pointer, PChar, "
       u"Object, PWideChar, Interface]"},
      {u"%.1f",
       {narrowOne},
       u"Invalid argument type (NarrowString) at index 0 for format '%.1f'. Expected [Float, "
       u"Currency, Variant]"},
      {u"%x",
       {true},
       u"Invalid argument type (Boolean) at index 0 for format '%x'. Expected [Integer, Variant, "
       u"Int64]"},
      {u"%d",
       {'c'},
       u"Invalid argument type (Char) at index 0 for format '%d'. Expected [Integer, Variant, "
       u"Int64]"},
      {u"%d",
       {u'c'},
       u"Invalid argument type (WideChar) at index 0 for format '%d'. Expected [Integer, Variant, "
       u"Int64]"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.format));
    // A catch is used in place of EXPECT_THROW because the message itself must be compared. An
    // exception of another type is not caught here and ends the test as a failure.
    try {
      const std::u16string text = FormatW(c.format, c.args);
      ADD_FAILURE() << "no error, gave " << ToUtf8(text);
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
      // The error carries its message twice, as UTF-16 from Message() and as UTF-8 from what().
      EXPECT_EQ(std::string(error.what()), ToUtf8(c.message));
    }
  }
}

TEST(FormatW, TranslatedTextThatDoesNotFitItsArgumentsRaises) {
  // A language file swapped the specifiers of "[%s]: Not enough space for %d ($%x) %s."
  EXPECT_THROW(FormatW(u"%d: %s", {u"Main", 300}), EConvertError);
}

}  // namespace
}  // namespace trelvan
