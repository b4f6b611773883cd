/*
 * Checks how a one-line message is put together from a kind number, a source name, a zero-based
 * line and a text. Two tests compare whole lines under the language lookup already in force and
 * expect its English words. The third installs a lookup of its own, formats, and puts the earlier
 * one back, so the shared setting ends as it began.
 */
#include "frontend/message_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loc/message_table.h"
#include "support/utf.h"

namespace trelvan {
namespace {

TEST(MessageLine, FourFormsWithAndWithoutKind) {
  struct TCase {
    int32_t kind;
    std::u16string source;
    int32_t line;
    std::u16string expected;
  };
  // Kind 0 drops the bracketed prefix and line -1 drops the line number. Shown numbers are line +
  // 1, so 4 reads 5, and 2147483647 must read 2147483648, a sum that does not fit in int32_t. Kind
  // 9 has no name but keeps its empty brackets.
  const TCase cases[] = {
      {0, u"game.tbl", -1, u"game.tbl: Invalid line in TBL."},
      {0, u"game.tbl", 4, u"game.tbl (Line number 5): Invalid line in TBL."},
      {0, u"", -1, u"Invalid line in TBL."},
      {0, u"", 0, u"(Line number 1): Invalid line in TBL."},
      {3, u"game.tbl", -1, u"[Error] game.tbl: Invalid line in TBL."},
      {3, u"game.tbl", 4, u"[Error] game.tbl (Line number 5): Invalid line in TBL."},
      {3, u"", -1, u"[Error] Invalid line in TBL."},
      {3, u"", 0, u"[Error] (Line number 1): Invalid line in TBL."},
      {1, u"", -1, u"[Information] Invalid line in TBL."},
      {2, u"", -1, u"[Warning] Invalid line in TBL."},
      {4, u"a", 2147483647, u"[Fatal Error] a (Line number 2147483648): Invalid line in TBL."},
      {9, u"", -1, u"[] Invalid line in TBL."},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(ToUtf8(item.expected));
    EXPECT_EQ(FormatMessageLine(item.kind, item.source, item.line, u"Invalid line in TBL."),
              item.expected);
  }
}

TEST(MessageLine, PercentSignsInTheTextsStayAsTheyAre) {
  EXPECT_EQ(FormatMessageLine(2, u"100%.tbl", 0, u"%s %d"),
            u"[Warning] 100%.tbl (Line number 1): %s %d");
}

TEST(MessageLine, KindNamesAndLineTextFollowTheLanguage) {
  // A key answered with std::nullopt keeps its built-in wording, so kind 2 still reads Warning.
  // The blank before the number belongs to the looked-up text.
  auto previous = SetLanguageLookup([](std::u16string_view key) -> std::optional<std::u16string> {
    if (key == u"MsgDlgError") return u"Fehler";
    if (key == u"LineIndex") return u"Zeile ";
    return std::nullopt;
  });
  const std::u16string line = FormatMessageLine(3, u"game.tbl", 4, u"Text");
  const std::u16string warning = MessageKindName(2);
  SetLanguageLookup(std::move(previous));

  EXPECT_EQ(line, u"[Fehler] game.tbl (Zeile 5): Text");
  EXPECT_EQ(warning, u"Warning");
  EXPECT_EQ(MessageKindName(3), u"Error");
  EXPECT_EQ(MessageKindName(0), u"");
}

}  // namespace
}  // namespace trelvan
