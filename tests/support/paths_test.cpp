/*
 * Checks the path helpers as text functions, comparing tables of UTF-16 inputs with exact results
 * and creating no files. Linux paths and stored Windows paths must work side by side, so the rows
 * mix separators, drives and network shares. MakeRelativePath results are also read back through
 * ExtractFilePath and ExpandRelativePath, which ties the three together. Wildcard matching and
 * file name checks form separate groups.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

#include "support/utf.h"

namespace trelvan {
namespace {

// In each row folder plus name gives the path back, so a separator or drive colon stays with the
// folder. The drive is cut independently: for \\srv\share it is the whole path, although share is
// also the name.
TEST(Paths, SplitsLinuxAndStoredWindowsPaths) {
  struct Case {
    std::u16string_view path, folder, name, ext, drive;
  };
  const Case cases[] = {
      {u"/home/u/proj/a.tpx", u"/home/u/proj/", u"a.tpx", u".tpx", u""},
      {u"C:\\Games\\rom.smc", u"C:\\Games\\", u"rom.smc", u".smc", u"C:"},
      {u"C:rom.smc", u"C:", u"rom.smc", u".smc", u"C:"},
      {u"\\\\srv\\share\\dir\\f.tbl", u"\\\\srv\\share\\dir\\", u"f.tbl", u".tbl",
       u"\\\\srv\\share"},
      {u"\\\\srv\\share", u"\\\\srv\\", u"share", u"", u"\\\\srv\\share"},
      {u"tbl\\a.b.tbl", u"tbl\\", u"a.b.tbl", u".tbl", u""},
      {u"dir.d/readme", u"dir.d/", u"readme", u"", u""},
      {u"a:b.txt", u"a:", u"b.txt", u".txt", u"a:"},
      {u"/x/a:b", u"/x/", u"a:b", u"", u""},  // a colon inside a Linux name is no separator
      {u"name", u"", u"name", u"", u""},
      {u"", u"", u"", u"", u""},
      {u"/", u"/", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.path));
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ExtractFileDrive(c.path), c.drive);
  }
}

// The last dot of the last path part starts the extension: x.tar.gz loses .gz alone, and the dot
// in the folder a.b is passed over.
TEST(Paths, ChangesTheExtension) {
  EXPECT_EQ(ChangeFileExt(u"/opt/trelvan7", u".cfg"), u"/opt/trelvan7.cfg");
  EXPECT_EQ(ChangeFileExt(u"/a.b/c.tpj", u".tpx"), u"/a.b/c.tpx");
  EXPECT_EQ(ChangeFileExt(u"C:\\a.b\\c", u".tpx"), u"C:\\a.b\\c.tpx");
  EXPECT_EQ(ChangeFileExt(u"x.tar.gz", u""), u"x.tar");
}

TEST(Paths, ExpandsRelativePaths) {
  struct Case {
    std::u16string_view base, path, expected;
  };
  // The base counts as a folder even without a trailing separator, and its separator style shapes
  // the result: from /home/u/proj/, the path ..\tbl\a.tbl drops proj and becomes
  // /home/u/tbl/a.tbl. On a network path \\srv\share is the root that .. cannot leave. An absolute
  // path, an empty base or an empty path hands the path back untouched.
  const Case cases[] = {
      {u"/home/u/proj/", u"..\\tbl\\a.tbl", u"/home/u/tbl/a.tbl"},
      {u"/home/u/proj", u"a.tbl", u"/home/u/proj/a.tbl"},
      {u"/home/u/proj/", u".\\.\\sub\\a.tbl", u"/home/u/proj/sub/a.tbl"},
      {u"/home/u/proj/", u"../../a.tbl", u"/home/a.tbl"},
      {u"/home/u/proj/", u"..\\..\\..\\..\\..\\a.tbl", u"/a.tbl"},  // never above the root
      {u"C:\\proj\\", u"..\\tbl\\a.tbl", u"C:\\tbl\\a.tbl"},
      {u"C:\\proj\\", u"..\\..\\a.tbl", u"C:\\a.tbl"},
      {u"\\\\srv\\share\\p\\", u"..\\..\\a", u"\\\\srv\\share\\a"},
      {u"proj/", u"../../a.tbl", u"a.tbl"},  // a relative base runs out of folders
      {u"/any/base/", u"D:\\roms\\a.smc", u"D:\\roms\\a.smc"},
      {u"/any/base/", u"/abs/a.smc", u"/abs/a.smc"},
      {u"/any/base/", u"\\abs\\a.smc", u"\\abs\\a.smc"},
      {u"", u"..\\a.tbl", u"..\\a.tbl"},
      {u"/base/", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.base) + " + " + ToUtf8(c.path));
    EXPECT_EQ(ExpandRelativePath(c.base, c.path), c.expected);
  }
}

TEST(Paths, MakesRelativePaths) {
  struct Case {
    std::u16string_view base, destination, expected;
  };
  // The base is a file, so its last part is no folder to climb out of. From /home/u/proj/p.tpx to
  // /srv/a.tbl the root alone is shared, which takes three steps up for proj, u and home.
  const Case cases[] = {
      {u"/home/u/proj/p.tpx", u"/home/u/proj/a.tbl", u"a.tbl"},
      {u"/home/u/proj/p.tpx", u"/home/u/proj/tbl/a.tbl", u"tbl/a.tbl"},
      {u"/home/u/proj/p.tpx", u"/home/u/tbl/a.tbl", u"../tbl/a.tbl"},
      {u"/home/u/proj/p.tpx", u"/srv/a.tbl", u"../../../srv/a.tbl"},
      {u"/home/u/proj/p.tpx", u"/home/U/tbl/a.tbl", u"../../U/tbl/a.tbl"},  // Linux: exact case
      {u"C:\\Proj\\p.tpx", u"c:\\proj\\Tbl\\a.tbl", u"Tbl\\a.tbl"},         // Windows: any case
      {u"C:\\proj\\p.tpx", u"D:\\proj\\a.tbl", u"D:\\proj\\a.tbl"},
      {u"\\\\srv\\s\\p.tpx", u"\\\\SRV\\S\\x\\a.tbl", u"x\\a.tbl"},
      {u"/home/u/p.tpx", u"tbl/a.tbl", u"tbl/a.tbl"},  // only one of them absolute
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.base) + " -> " + ToUtf8(c.destination));
    const std::u16string relative = MakeRelativePath(c.base, c.destination);
    EXPECT_EQ(relative, c.expected);
    // An unchanged destination need not survive the trip: tbl/a.tbl expanded against /home/u/
    // would become /home/u/tbl/a.tbl.
    if (relative != c.destination) {
      // Reading the stored path back gives the destination again (Windows names in any case).
      auto upper = [](std::u16string text) {
        for (char16_t& ch : text) ch = ch >= u'a' && ch <= u'z' ? ch - 32 : ch;
        return text;
      };
      // MakeRelativePath takes a base file but ExpandRelativePath a base folder, hence
      // ExtractFilePath. Shared Windows folders come back in the base's spelling, so case is
      // folded here; the exact comparison above still guards Linux case.
      EXPECT_EQ(upper(ExpandRelativePath(ExtractFilePath(c.base), relative)),
                upper(std::u16string(c.destination)));
    }
  }
}

TEST(Paths, NormalizesStoredRelativePaths) {
  EXPECT_EQ(NormalizeStoredPath(u"tbl\\sub\\a.tbl"), u"tbl/sub/a.tbl");
  EXPECT_EQ(NormalizeStoredPath(u"..\\a.tbl"), u"../a.tbl");
  EXPECT_EQ(NormalizeStoredPath(u"C:\\a\\b.tbl"), u"C:\\a\\b.tbl");
  EXPECT_EQ(NormalizeStoredPath(u"\\\\srv\\s\\b.tbl"), u"\\\\srv\\s\\b.tbl");
}

TEST(WildcardMatch, MatchesPiecesInOrder) {
  struct Case {
    std::u16string_view name, pattern;
    bool caseSensitive;
    bool expected;
  };
  // A ? takes exactly one character, so f?nt* rejects fnt.tbl. In abcabd the piece ab? fits first
  // at abc, which leaves text over, so the matcher must go on to abd. Upper-casing turns the sharp
  // s into SS, so the comparison cannot go character by character on the original text.
  const Case cases[] = {
      {u"README", u"*.", false, true},
      {u"", u"**", false, true},
      {u"anything.txt", u"**", false, true},
      {u"a.tbl", u"*.tbl", false, true},
      {u"A.TBL", u"*.tbl", false, true},
      {u"A.TBL", u"*.tbl", true, false},
      {u"a.tpl", u"*.tbl", false, false},
      {u"font.tbl", u"f?nt*", false, true},
      {u"fant.tbl", u"f?nt*", false, true},
      {u"fnt.tbl", u"f?nt*", false, false},
      {u"abcabd", u"*ab?", false, true},
      {u"stra\u00DFe", u"*STRASSE*", false, true},  // full upper-casing
      // A whole name as the pattern matches only that name.
      {u"Main", u"Main", false, true},
      {u"main", u"Main", false, true},
      {u"Main2", u"Main", false, false},
      {u"MyMain", u"Main", false, false},
      {u"Main.txt", u"Main.txt", false, true},
      {u"Main.txt.bak", u"Main.txt", false, false},
      {u"x", u"", false, false},
      {u"", u"", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name) + " ~ " + ToUtf8(c.pattern));
    EXPECT_EQ(WildcardMatch(c.name, c.pattern, c.caseSensitive), c.expected);
  }
}

TEST(FileNames, FindsAndReplacesInvalidCharacters) {
  EXPECT_TRUE(IsValidFileName(u""));
  EXPECT_TRUE(IsValidFileName(u"Main group (1).txt"));
  EXPECT_TRUE(IsValidFileName(u"\u00C0\u0416\u3042"));
  for (char16_t c : std::u16string_view(u"\"*/:<>?\\|\x01\x1F\t")) {
    EXPECT_FALSE(IsValidFileName(std::u16string(u"a") + c)) << static_cast<int>(c);
  }
  // Replacement is one for one: the colon and the tab give two underscores.
  EXPECT_EQ(ReplaceInvalidChars(u"Main:\tGroup", u'_'), u"Main__Group");
  EXPECT_EQ(ReplaceInvalidChars(u"a/b\\c|d\u0416", u'-'), u"a-b-c-d\u0416");
}

}  // namespace
}  // namespace trelvan
