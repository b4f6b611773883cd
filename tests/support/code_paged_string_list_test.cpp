/*
 * Checks how a list of UTF-16 lines turns into bytes of a code page and back. A signature is
 * either a Unicode byte order mark or, for ANSI pages, a first line such as "cp1251". Saving
 * writes it according to the list's settings, and loading uses it to choose the page, which
 * LastCodePage then reports. The tests go from settings to saving, loading, round trips, copying
 * and files.
 */
#include "support/code_paged_string_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/code_pages.h"

namespace trelvan {
namespace {

using Lines = std::vector<std::u16string>;

TCodePagedStringList ListOf(uint32_t codePage, const Lines& lines) {
  TCodePagedStringList list(codePage);
  for (const auto& line : lines) list.Add(line);
  return list;
}

TEST(CodePagedStringList, StartsInTheAnsiCodePageWithSignaturesAllowed) {
  TCodePagedStringList list;
  EXPECT_EQ(list.CodePage(), SystemAnsiCodePage());
  EXPECT_EQ(list.RealCodePage(), SystemAnsiCodePage());
  EXPECT_TRUE(list.LoadWithBOM());
  EXPECT_TRUE(list.SaveWithBOM());
}

TEST(CodePagedStringList, RealCodePageFallsBackToAnsiForUnknownPages) {
  struct Case {
    uint32_t codePage;
    uint32_t real;
  };
  // An unknown page is kept as asked for and only its real page falls back. 0x10000 + 1251 is
  // 66787, whose low 16 bits are 1251, so the number must not be cut to 16 bits on the way.
  const Case cases[] = {{1251, 1251},
                        {65001, 65001},
                        {65000, 65000},
                        {12345, SystemAnsiCodePage()},
                        {0, SystemAnsiCodePage()},
                        {0x10000 + 1251, SystemAnsiCodePage()}};
  for (const Case& c : cases) {
    TCodePagedStringList list(c.codePage);
    EXPECT_EQ(list.CodePage(), c.codePage);
    EXPECT_EQ(list.RealCodePage(), c.real) << c.codePage;
  }
}

TEST(CodePagedStringList, SavesSignatureAsTheSettingsSay) {
  struct Case {
    const char* name;
    uint32_t codePage;
    bool saveWithBOM;
    int explicitArgument;  // -1: SaveToBytes, else SaveToBytes_BOM with that value
    Lines lines;
    std::string bytes;
  };
  // A false argument drops the header line of 1251 but not the mark of 1200, and
  // SaveWithBOM(false) wins over a true argument. In the guard case the first text line looks like
  // a header, so "cp1252" is written ahead of it even though none was asked for. The UTF-8 literal
  // is split because \xBFA would be read as one escape.
  const Case cases[] = {
      {"UTF-8 with signature",
       65001,
       true,
       -1,
       {u"A"},
       "\xEF\xBB\xBF"
       "A\r\n"},
      {"UTF-8 without signature", 65001, false, -1, {u"A"}, "A\r\n"},
      {"UTF-16 LE",
       1200,
       true,
       0,
       {u"A"},
       std::string("\xFF\xFE"
                   "A\0\r\0\n\0",
                   8)},
      {"ANSI page, default save writes the header",
       1251,
       true,
       -1,
       {u"\u044F"},
       "cp1251\r\n\xFF\r\n"},
      {"ANSI page, not explicit", 1251, true, 0, {u"\u044F"}, "\xFF\r\n"},
      {"ANSI page, no signature at all", 1251, false, 1, {u"\u044F"}, "\xFF\r\n"},
      {"guard in 1252", 1252, true, 0, {u"cp1251", u"x"}, "cp1252\r\ncp1251\r\nx\r\n"},
      {"empty list", 866, true, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCodePagedStringList list = ListOf(c.codePage, c.lines);
    list.SetSaveWithBOM(c.saveWithBOM);
    const std::string bytes =
        c.explicitArgument < 0 ? list.SaveToBytes() : list.SaveToBytes_BOM(c.explicitArgument != 0);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(CodePagedStringList, LoadSplitsLinesAndRemembersTheCodePageUsed) {
  struct Case {
    const char* name;
    uint32_t codePage;
    bool loadWithBOM;
    int explicitArgument;  // -1: LoadFromBytes, else LoadFromBytes_BOM with that value
    std::string bytes;
    Lines lines;
    uint32_t last;
  };
  // CR LF is one break, but LF CR is two and leaves an empty line between them. A break at the
  // very end adds no line. A recognised header is removed from the lines and sets the page; with
  // signatures off, "cp1251" stays as text even when the argument is true.
  const Case cases[] = {
      {"mixed line breaks", 1252, true, -1, "a\r\nb\rc\nd\r\n", {u"a", u"b", u"c", u"d"}, 1252},
      {"LF CR is two breaks", 1252, true, -1, "a\n\rb", {u"a", u"", u"b"}, 1252},
      {"no final break", 1252, true, -1, "a\r\n\r\nb", {u"a", u"", u"b"}, 1252},
      {"empty", 1252, true, -1, "", {}, 1252},
      {"header", 1252, true, -1, "cp1251\r\n\xFF\r\nx", {u"\u044F", u"x"}, 1251},
      {"signature overrides the page", 1251, true, 0, "\xEF\xBB\xBF\xD1\x8F", {u"\u044F"}, 65001},
      {"signatures off", 1252, false, 1, "cp1251\r\nx", {u"cp1251", u"x"}, 1252},
      {"table load of UTF-16 without mark",
       1200,
       true,
       0,
       std::string("A\0\n\0B\0", 6),
       {u"A", u"B"},
       1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCodePagedStringList list(c.codePage);
    // Loading must replace this line, even when the input is empty.
    list.Add(u"old");
    list.SetLoadWithBOM(c.loadWithBOM);
    if (c.explicitArgument < 0)
      list.LoadFromBytes(c.bytes);
    else
      list.LoadFromBytes_BOM(c.bytes, c.explicitArgument != 0);
    EXPECT_EQ(list.Lines(), c.lines);
    EXPECT_EQ(list.LastCodePage(), c.last);
  }
}

TEST(CodePagedStringList, RoundTripsThroughBytesAndStreams) {
  // The first line looks like a header on purpose. With signatures on, the list's own signature
  // must stand before it so that loading takes away only that one; with them off, it must come
  // back as plain text.
  const Lines lines = {u"cp866", u"\u0410\u0411", u"", u"end"};
  for (uint32_t codePage : {1251u, 866u, 932u, 1200u, 1201u, 65001u}) {
    for (bool save : {false, true}) {
      SCOPED_TRACE(testing::Message() << codePage << (save ? " with" : " without"));
      TCodePagedStringList source = ListOf(codePage, lines);
      source.SetSaveWithBOM(save);
      std::stringstream stream;
      stream << "prefix";
      source.SaveToStream(stream);
      // Skips the six letters of "prefix": loading has to start at the current position of the
      // stream, not at its beginning.
      stream.seekg(6);
      TCodePagedStringList target(codePage);
      target.SetLoadWithBOM(save);
      target.LoadFromStream(stream);
      EXPECT_EQ(target.Lines(), lines);
      EXPECT_EQ(target.LastCodePage(), codePage);
    }
  }
}

TEST(CodePagedStringList, AssignCopiesTheSettingsOfAnotherCodePagedList) {
  TCodePagedStringList source = ListOf(12345, {u"a", u"b"});
  source.SetLoadWithBOM(false);
  source.SetSaveWithBOM(false);
  // Loading is what sets LastCodePage. Page 12345 is unknown, so the bytes are read in the ANSI
  // page, and Assign must carry that over too.
  source.LoadFromBytes("a\nb");
  TCodePagedStringList target(1251);
  target.Assign(source);
  EXPECT_EQ(target.CodePage(), 12345u);
  EXPECT_EQ(target.RealCodePage(), SystemAnsiCodePage());
  EXPECT_EQ(target.LastCodePage(), SystemAnsiCodePage());
  EXPECT_FALSE(target.LoadWithBOM());
  EXPECT_FALSE(target.SaveWithBOM());
  EXPECT_EQ(target.Lines(), (Lines{u"a", u"b"}));

  // A plain list has no code page settings, so assigning it replaces the lines and leaves the
  // target's page at 12345.
  TWideStringList plain;
  plain.Add(u"only lines");
  target.Assign(plain);
  EXPECT_EQ(target.CodePage(), 12345u);
  EXPECT_EQ(target.Lines(), (Lines{u"only lines"}));
}

TEST(CodePagedStringList, FilesLoadAndSaveAndMissingFilesFail) {
  test::TempFolder folder;
  TCodePagedStringList list = ListOf(1251, {u"\u0416"});
  ASSERT_TRUE(list.SaveToFile(folder.path() / "a.txt"));
  EXPECT_EQ(folder.ReadFile("a.txt"), "cp1251\r\n\xC6\r\n");

  TCodePagedStringList loaded(65001);
  // The "cp1251" header in the file overrides the 65001 given to the constructor.
  ASSERT_TRUE(loaded.LoadFromFile(folder.path() / "a.txt"));
  EXPECT_EQ(loaded.Lines(), (Lines{u"\u0416"}));
  EXPECT_EQ(loaded.LastCodePage(), 1251u);

  // A failed load must leave the earlier lines untouched.
  EXPECT_FALSE(loaded.LoadFromFile(folder.path() / "missing.txt"));
  EXPECT_EQ(loaded.Lines(), (Lines{u"\u0416"}));
  // A folder in place of a file fails as well, and saving does not create missing parent folders.
  EXPECT_FALSE(loaded.LoadFromFile(folder.path()));
  EXPECT_FALSE(list.SaveToFile(folder.path() / "no" / "such" / "folder.txt"));
}

}  // namespace
}  // namespace trelvan
