/*
 * Exercises conversion between bytes in a numbered code page and UTF-16 text, together with the
 * validity check, the page names and the page lists. Most tests loop over a table of cases and put
 * the page number into the trace, so a failure names its row. The system pages come from the
 * variables TRELVAN_ANSI_CP and TRELVAN_OEM_CP, so a test that depends on them must construct its
 * ScopedEnv objects before the call it checks. The environment belongs to the whole process, so
 * two such tests must not run in parallel threads.
 */
#include "support/code_pages.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/utf.h"

namespace trelvan {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv final {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv. A variable that was unset leaves old_ without a value, which is not the
    // same as one set to an empty string.
    if (const char* old = getenv(name)) old_ = old;
    // Null means "unset"; an empty string sets the variable to empty, which is a separate case for
    // the system pages.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct RoundTrip {
  uint32_t codePage;
  std::u16string_view text;
  std::string_view bytes;
};

TEST(CodePages, ConvertBothWays) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length where the bytes contain zeros: "a" and U+20AC on page 1200
  // are the four bytes 61 00 AC 20, and page 1201 swaps each pair. Without it the view would stop
  // at the first zero. On page 65000 a plus sign is written as "+-", so it cannot be taken for the
  // start of an encoded run.
  const RoundTrip cases[] = {
      {1252, u"caf\u00E9 \u20AC", "caf\xE9 \x80"sv},
      {1251, u"\u041F\u0440\u0438\u0432\u0435\u0442", "\xCF\xF0\xE8\xE2\xE5\xF2"sv},
      {932, u"\u3042\u6F22\u5B57\uFF71A", "\x82\xA0\x8A\xBF\x8E\x9A\xB1\x41"sv},
      {1200, u"a\u20AC", "a\0\xAC\x20"sv},
      {1201, u"a\u20AC", "\0a\x20\xAC"sv},
      {65001, u"\u20AC\U0001F600", "\xE2\x82\xAC\xF0\x9F\x98\x80"sv},
      {65000, u"a+b", "a+-b"sv},
      {437, u"\u00C7\u2591", "\x80\xB0"sv},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_TRUE(IsValidCodePage(c.codePage));
    EXPECT_EQ(WideToCodePage(c.codePage, c.text), c.bytes);
    EXPECT_EQ(CodePageToWide(c.codePage, c.bytes), c.text);
  }
}

// Texts far longer than one piece of the conversion, with characters and surrogate pairs
// across the seams.
TEST(CodePages, LongTextsConvertWhole) {
  using namespace std::string_view_literals;
  const RoundTrip cases[] = {
      {65001, u"\u20AC\U0001F600", "\xE2\x82\xAC\xF0\x9F\x98\x80"sv},
      {932, u"\u3042\u6F22A", "\x82\xA0\x8A\xBF\x41"sv},
      {1200, u"a\U0001F600", "a\0\x3D\xD8\x00\xDE"sv},
      {1251, u"\u041F\u0440", "\xCF\xF0"sv},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::u16string text;
    std::string bytes;
    // The odd lengths move the seams through the characters: 3001 repeats of seven UTF-8 bytes
    // make 21007 bytes, so successive pieces of a power-of-two size end at different places within
    // a repeat.
    for (int i = 0; i < 3001; ++i) {
      text += c.text;
      bytes += c.bytes;
    }
    EXPECT_EQ(CodePageToWide(c.codePage, bytes), text);
  }
  // The cut lead byte comes after 10000 complete characters, so the conversion must still report
  // it once the input has run out, and exactly once.
  EXPECT_EQ(CodePageToWide(65001, std::string(10000, 'a') + "\xC3"),
            std::u16string(10000, u'a') + u"\uFFFD");
}

TEST(CodePages, BytesWithoutACharacterBecomeReplacementCharacters) {
  using namespace std::string_view_literals;
  // These rows are checked in one direction only, since a replacement character cannot give back
  // the bytes it stands for. The bytes 00 D8 are the little-endian unit D800, which has no low
  // surrogate after it. In "\xFFz" the bad byte is replaced alone and the "z" survives.
  const RoundTrip cases[] = {
      {65001, u"a\uFFFD", "a\xC3"sv},            // cut sequence at the end
      {65001, u"\uFFFDz", "\xFFz"sv},            // byte that never starts a sequence
      {932, u"\u3042\uFFFD", "\x82\xA0\x82"sv},  // lead byte without its trail
      {932, u"\uFFFD", "\xFF"sv},                // undefined single byte
      {1200, u"a\uFFFD", "a\0b"sv},              // odd byte count
      {1200, u"\uFFFD", "\x00\xD8"sv},           // lone high surrogate
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(CodePageToWide(c.codePage, c.bytes), c.text);
  }
}

TEST(CodePages, CharactersThePageLacksBecomeItsQuestionMark) {
  EXPECT_EQ(WideToCodePage(1252, u"a\u0416b"), "a?b");
  // The surrogate pair is one character and gives one question mark, not one for each of its two
  // units.
  EXPECT_EQ(WideToCodePage(932, u"\U0001F600x"), "?x");
  EXPECT_EQ(WideToCodePage(37, u"a\u3042"), "\x81\x6F");  // EBCDIC: "?" is 6F
}

TEST(CodePages, UnknownPagesAndEmptyInputGiveEmptyResults) {
  // The last number is 66788, whose low 16 bits are 1252. It must be refused before any narrowing
  // to 16 bits, or it would pass for page 1252.
  for (uint32_t codePage : {0u, 1u, 1361u, 99999u, 0x10000u + 1252u}) {
    SCOPED_TRACE(codePage);
    EXPECT_FALSE(IsValidCodePage(codePage));
    EXPECT_EQ(CodePageToWide(codePage, "abc"), u"");
    EXPECT_EQ(WideToCodePage(codePage, u"abc"), "");
    EXPECT_EQ(GetCodePageName(codePage), u"");
  }
  EXPECT_EQ(CodePageToWide(1252, ""), u"");
  EXPECT_EQ(WideToCodePage(1252, u""), "");
}

TEST(CodePages, NamesCarryTheNumberInFiveColumns) {
  // The number is padded to five columns and a space follows, so 1252 has two spaces before the
  // bracket and 437 has three.
  EXPECT_EQ(GetCodePageName(65001), u"65001 (UTF-8)");
  EXPECT_EQ(GetCodePageName(1252), u"1252  (windows-1252)");
  EXPECT_EQ(GetCodePageName(437).substr(0, 7), u"437   (");
}

TEST(CodePages, ListStartsWithTheSystemPagesAndHoldsEachPageOnce) {
  ScopedEnv ansi("TRELVAN_ANSI_CP", nullptr);
  ScopedEnv oem("TRELVAN_OEM_CP", nullptr);
  // The stale entry shows that filling replaces the old contents: if it were kept, page 1 would
  // stand at index 0 instead of 1252.
  TCodePageList list{{1, u"stale"}};
  FillCodePageList(list);
  ASSERT_GT(list.size(), 50u);
  EXPECT_EQ(list[0].CodePage, 1252);
  EXPECT_EQ(list[1].CodePage, 437);
  EXPECT_EQ(list[2].CodePage, 65000);
  EXPECT_EQ(list[3].CodePage, 65001);
  EXPECT_EQ(list[4].CodePage, 1200);
  EXPECT_EQ(list[5].CodePage, 1201);
  std::set<uint16_t> seen;
  for (const TCodePageInfo& info : list) {
    // insert reports false in second when the page was already in the set, so a repeated page
    // fails here with its number.
    EXPECT_TRUE(seen.insert(info.CodePage).second) << info.CodePage;
    EXPECT_EQ(info.CodePageName, GetCodePageName(info.CodePage));
  }
  for (uint16_t codePage : {932, 936, 949, 950, 1251, 866, 20866, 28591, 10000}) {
    EXPECT_TRUE(seen.count(codePage)) << codePage;
  }
}

TEST(CodePages, TheUncheckedListIsTheListWithUnnamedPagesLeftIn) {
  // The cast gives both elements the same type; nullptr beside a string literal would leave the
  // loop's initializer list without a deducible type. The value "866" makes both system pages
  // equal, so the two lists must also agree when a page would come up twice.
  for (const char* system : {static_cast<const char*>(nullptr), "866"}) {
    ScopedEnv ansi("TRELVAN_ANSI_CP", system);
    ScopedEnv oem("TRELVAN_OEM_CP", system);
    TCodePageList checked, unchecked;
    FillCodePageList(checked);
    FillUncheckedCodePageList(unchecked);
    std::vector<uint16_t> checkedPages, offeredPages;
    for (const TCodePageInfo& info : checked) checkedPages.push_back(info.CodePage);
    for (const TCodePageInfo& info : unchecked) {
      EXPECT_TRUE(info.CodePageName.empty());
      // Filtering one entry at a time must give the same pages in the same order as the checked
      // list, as the vectors are compared element by element.
      if (IsOfferedCodePage(info)) offeredPages.push_back(info.CodePage);
    }
    EXPECT_EQ(offeredPages, checkedPages) << (system ? system : "default");
  }
}

TEST(CodePages, SystemPagesFollowTheEnvironment) {
  struct Case {
    const char* ansi;
    const char* oem;
    uint32_t expectedAnsi;
    uint32_t expectedOem;
  };
  // A value that is not wholly a usable number falls back to 1252 or 437: text, an empty string, a
  // trailing letter as in "1251x" and a minus sign all do. So do 99999, which is no page, and
  // 1200, which is a valid page but is not accepted as a system page.
  const Case cases[] = {
      {nullptr, nullptr, 1252, 437}, {"1251", "866", 1251, 866},   {"65001", "65001", 65001, 65001},
      {"bogus", "", 1252, 437},      {"1200", "99999", 1252, 437}, {"1251x", "-866", 1252, 437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ansi ? c.ansi : "unset");
    ScopedEnv ansi("TRELVAN_ANSI_CP", c.ansi);
    ScopedEnv oem("TRELVAN_OEM_CP", c.oem);
    EXPECT_EQ(SystemAnsiCodePage(), c.expectedAnsi);
    EXPECT_EQ(SystemOemCodePage(), c.expectedOem);
  }
}

TEST(CodePages, Utf8AsSystemPageIsListedFirstAndOnce) {
  ScopedEnv ansi("TRELVAN_ANSI_CP", "65001");
  ScopedEnv oem("TRELVAN_OEM_CP", "65001");
  TCodePageList list;
  FillCodePageList(list);
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0].CodePage, 65001);
  // Both system entries are the same page and take one place, so 65000 follows at index 1 instead
  // of 2.
  EXPECT_EQ(list[1].CodePage, 65000);
  size_t utf8 = 0;
  for (const TCodePageInfo& info : list) utf8 += info.CodePage == 65001;
  EXPECT_EQ(utf8, 1u);
}

TEST(CodePages, ValidityAgreesWithWhatTheConversionWouldReplace) {
  struct Case {
    uint32_t codePage;
    std::string bytes;
    bool valid;
  };
  // Strings holding zero bytes are built with an explicit length, because the constructor without
  // one stops at the first zero. In the row "\x82\x20" the second byte is outside the trail byte
  // range, so a lead byte followed by something is not enough.
  const Case cases[] = {
      {65001, "", true},
      {65001, "41=A", true},
      {65001, "41=\xC3\x84", true},
      {65001, "41=\xC4", false},       // Ä in 1252
      {65001, "41=\xC3", false},       // cut short at the end
      {65001, "\xED\xA0\x80", false},  // an encoded surrogate
      {65001, "\xC0\xAF", false},      // an overlong form
      {1252, "41=\xC4\xE9", true},
      {932, "82A0=\x82\xA0", true},
      {932, "82A0=\x82", false},
      {932, "\x82\x20", false},
      {1200, std::string("A\0", 2), true},
      {1200, std::string("A\0B", 3), false},              // an odd byte at the end
      {1200, std::string("\x00\xD8\x41\x00", 4), false},  // a lone surrogate
      {4, "41=A", false},                                 // an unknown page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " " + c.bytes);
    EXPECT_EQ(IsValidInCodePage(c.codePage, c.bytes), c.valid);
    // Page 4 converts to an empty string, so there is no replacement character to look for. Page
    // 1200 is left to the replacement test above.
    if (c.valid || c.codePage == 4 || c.codePage == 1200) continue;
    EXPECT_NE(CodePageToWide(c.codePage, c.bytes).find(u'\uFFFD'), std::u16string::npos);
  }
  // Long input is checked to its end, not only its first piece.
  EXPECT_TRUE(IsValidInCodePage(65001, std::string(100000, 'a')));
  // The bad byte is the very last one, so a check that stops early would answer true.
  EXPECT_FALSE(IsValidInCodePage(65001, std::string(100000, 'a') + "\xFF"));
}

TEST(CodePages, SingleBytePages) {
  for (const uint32_t codePage : {1252u, 1251u, 437u, 28591u, 20866u})
    EXPECT_TRUE(IsSingleByteCodePage(codePage)) << codePage;
  // An unknown page such as 4 must answer false as well, not only the pages with longer sequences.
  for (const uint32_t codePage : {65001u, 65000u, 932u, 1200u, 54936u, 4u})
    EXPECT_FALSE(IsSingleByteCodePage(codePage)) << codePage;
}

TEST(CodePages, ProgramListIsOneObject) {
  // Equal addresses mean that callers share one list, so a change made through one reference is
  // seen through the others.
  EXPECT_EQ(&ProgramCodePageList(), &ProgramCodePageList());
}

}  // namespace
}  // namespace trelvan
