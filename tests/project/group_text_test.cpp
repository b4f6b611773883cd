#include "project/group_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/code_pages.h"

namespace trelvan {
namespace {

TEST(GroupTextTest, WritesEachTranslationWithEndLineAndEmptyLine) {
  TGroupTextWriter writer(65001);
  writer.Add(u"One\nTwo");
  writer.Add(u"");
  EXPECT_EQ(writer.Encode(), "\xEF\xBB\xBFOne\r\nTwo\r\n{END}\r\n\r\n\r\n{END}\r\n\r\n");
}

TEST(GroupTextTest, TranslationsSurviveInEveryCodePage) {
  if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
  struct Case {
    uint32_t codePage;
    std::vector<std::u16string> sent;
    std::vector<std::u16string> expected;  // line breaks come back as CR LF
  } const cases[] = {
      {65001,
       {u"Hello", u"", u"a\r\nb", u"lone\nfeed", u"lone\rreturn", u"trailing\r\n", u"\r\nleading",
        u"\r\n", u"ünï ЖЖ"},
       {u"Hello", u"", u"a\r\nb", u"lone\r\nfeed", u"lone\r\nreturn", u"trailing\r\n",
        u"\r\nleading", u"\r\n", u"ünï ЖЖ"}},
      {1200, {u"Жук", u"", u"x\r\ny", u"日本"}, {u"Жук", u"", u"x\r\ny", u"日本"}},
      {1251, {u"Жук", u"", u"два\r\nтри"}, {u"Жук", u"", u"два\r\nтри"}},
      {932, {u"日本語", u"", u"カナ\r\nかな"}, {u"日本語", u"", u"カナ\r\nかな"}},
      // A first text that looks like a code-page header line keeps its line.
      {1252, {u"cp1251", u"x"}, {u"cp1251", u"x"}},
  };
  for (const auto& c : cases) {
    TGroupTextWriter writer(c.codePage);
    for (const auto& text : c.sent) writer.Add(text);
    TGroupTextReader reader;
    reader.Load(writer.Encode(), c.codePage);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(reader.Next(), c.expected[i]) << "code page " << c.codePage << ", text " << i;
    EXPECT_TRUE(reader.AtEnd()) << c.codePage;
  }
}

TEST(GroupTextTest, ReadsHandWrittenBlocks) {
  TGroupTextReader reader;
  // "{END}" right after the previous record's empty line is an empty translation; the line
  // after "{END}" is skipped whatever it holds; a file ending without "{END}" ends the text.
  reader.Load("first\r\n{END}\r\n\r\n{END}\r\nskipped\r\nlast\r\nlines", 65001);
  EXPECT_EQ(reader.Next(), u"first");
  EXPECT_EQ(reader.Next(), u"");
  EXPECT_EQ(reader.Next(), u"last\r\nlines");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Next(), u"");
}

TEST(GroupTextTest, LinesEndAtCrLfCrOrLf) {
  struct Case {
    const char* bytes;
    std::vector<std::u16string> texts;
  };
  const Case cases[] = {
      {"a\rb\n{END}\n\nc\r\n", {u"a\r\nb", u"c"}},
      {"a\n\rb\r{END}\r\rc", {u"a\r\n\r\nb", u"c"}},
      {"a\r\n\r\n{END}\r\n", {u"a\r\n"}},
      {"{END}", {u""}},
      {"a\n", {u"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TGroupTextReader reader;
    reader.Load(c.bytes, 65001);
    for (const std::u16string& text : c.texts) EXPECT_EQ(reader.Next(), text);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(GroupTextTest, PiecesOfAUtf8MemberReadLikeTheWholeMember) {
  TGroupTextWriter writer(65001);
  for (const std::u16string& text :
       {std::u16string(u"Hello"), std::u16string(), std::u16string(u"a\r\nb"),
        std::u16string(u"lone\nfeed"), std::u16string(u"lone\rreturn"),
        std::u16string(u"trailing\r\n"), std::u16string(u"\r\nleading"),
        std::u16string(u"\u00FCn\u00EF \u0416\u0416 \u65E5\u672C"), std::u16string(u"{END}x"),
        std::u16string(300, u'\u0416')})
    writer.Add(text);
  const std::string written = writer.Encode();
  ASSERT_TRUE(written.starts_with("\xEF\xBB\xBF"));
  // Cut sequences before a line end and at the end of the member.
  const std::string broken = "\xEF\xBB\xBF" "a\xE2\x82\n{END}\r\n\r\nb\r\xF0";
  for (const std::string& member : {written, broken}) {
    // Without its mark the member is decoded at once.
    TGroupTextReader whole;
    whole.Load(member.substr(3), 65001);
    std::vector<std::u16string> expected;
    while (!whole.AtEnd()) expected.push_back(whole.Next());
    ASSERT_GE(expected.size(), 2u);
    for (const size_t piece : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{64},
                               size_t{1} << 20}) {
      SCOPED_TRACE(piece);
      TGroupTextReader reader(piece);
      reader.Load(member, 65001);
      std::vector<std::u16string> texts;
      while (!reader.AtEnd()) texts.push_back(reader.Next());
      EXPECT_EQ(texts, expected);
    }
  }
}

TEST(GroupTextTest, SkipPassesOverWholeTextsAndStopsAtTheEnd) {
  TGroupTextWriter writer(65001);
  for (const char16_t* text : {u"a", u"b\r\nb", u"c", u"d"}) writer.Add(text);
  TGroupTextReader reader;
  reader.Load(writer.Encode(), 65001);
  reader.Skip(2);
  EXPECT_EQ(reader.Next(), u"c");
  reader.Skip(int64_t{1} << 40);  // a hostile count costs nothing once the texts run out
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace trelvan
