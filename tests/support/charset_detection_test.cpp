/*
 * Checks the ranked guesses made for raw bytes: clear multi-byte text must put its code page
 * first, and pages outside the supported set must not be offered.
 */
#include "support/charset_detection.h"

#include <gtest/gtest.h>

#include <string>

namespace trelvan {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(GuessCharsets, MultiByteEncodingsComeFirstWithFullConfidence) {
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t codePage;
  };
  // Repeating the samples gives the detector 96 and 88 bytes to judge by.
  const Case cases[] = {
      // Hiragana a, i, u, e, o.
      {"Shift_JIS", Repeat("\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\r\n", 8), 932},
      {"UTF-8", Repeat("\xE3\x81\x82\xE3\x81\x84 \xD0\x96\r\n", 8), 65001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TCharsetGuess> guesses = GuessCharsets(c.bytes);
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(guesses[0].codePage, c.codePage);
    EXPECT_EQ(guesses[0].confidence, 100);
    // Guesses must be sorted by falling confidence; ties are allowed.
    for (size_t i = 1; i < guesses.size(); ++i)
      EXPECT_LE(guesses[i].confidence, guesses[i - 1].confidence);
  }
}

TEST(GuessCharsets, OffersOnlyPagesTheConversionsKnow) {
  // Plain ASCII: the detector also names UTF-16 forms, which must not appear.
  for (const TCharsetGuess& guess : GuessCharsets(Repeat("41=A\r\n", 20))) {
    // 1200 and 1201 are the two byte orders of UTF-16.
    EXPECT_NE(guess.codePage, 1200u);
    EXPECT_NE(guess.codePage, 1201u);
    EXPECT_NE(guess.codePage, 0u);
  }
  // Empty input gives no guess at all, not a default page.
  EXPECT_TRUE(GuessCharsets("").empty());
}

}  // namespace
}  // namespace trelvan
