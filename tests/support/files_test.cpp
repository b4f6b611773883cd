/*
 * Checks the file helpers against real files in a fresh temporary folder for each test that needs
 * one. Paths go in as UTF-16 text, with slashes or backslashes, and the results are compared with
 * what std::filesystem sees.
 */
#include "support/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/utf.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;

std::u16string Wide(const fs::path& path) {
  return FromUtf8(path.string());
}

// Directory order is unspecified, so the names are sorted by code unit before comparing: a leading
// dot comes first, then capitals, then small letters.
std::vector<std::u16string> Names(const std::vector<TFoundFile>& found) {
  std::vector<std::u16string> names;
  for (const TFoundFile& file : found) names.push_back(file.Name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, TellFilesFromFolders) {
  test::TempFolder temp;
  const std::u16string folder = Wide(temp.path()) + u"/";
  temp.WriteFile("a.tbl", "41=A");
  fs::create_directory(temp.path() / "sub");
  EXPECT_TRUE(FileExists(folder + u"a.tbl"));
  EXPECT_FALSE(FileExists(folder + u"sub"));
  EXPECT_FALSE(FileExists(folder + u"missing.tbl"));
  EXPECT_FALSE(FileExists(u""));
  EXPECT_TRUE(DirectoryExists(folder + u"sub"));
  // A trailing backslash is accepted as a separator, although the platform itself uses the slash.
  EXPECT_TRUE(DirectoryExists(folder + u"sub\\"));
  EXPECT_FALSE(DirectoryExists(folder + u"a.tbl"));
  EXPECT_EQ(UsablePath(folder + u"a.tbl"), folder + u"a.tbl");
  EXPECT_EQ(UsablePath(folder + u"missing.tbl"), u"");
}

TEST(Files, ForceFoldersCreatesTheWholeWay) {
  test::TempFolder temp;
  const std::u16string folder = Wide(temp.path());
  // The last part is taken as a file name and is not created; only the folders before it are,
  // whichever separator is used.
  EXPECT_TRUE(ForceFolders(folder + u"/x/y\\z/file.txt"));
  EXPECT_TRUE(fs::is_directory(temp.path() / "x/y/z"));
  EXPECT_FALSE(fs::exists(temp.path() / "x/y/z/file.txt"));
  EXPECT_TRUE(ForceFolders(folder + u"/x/y/z/again.txt"));  // all there already
  // With no folder part there is nothing to create, and that counts as success.
  EXPECT_TRUE(ForceFolders(u"name-only.txt"));
}

TEST(Files, ForceFoldersFailsWhenAFileBlocksTheWay) {
  test::TempFolder temp;
  temp.WriteFile("block", "");
  const std::u16string folder = Wide(temp.path());
  EXPECT_FALSE(ForceFolders(folder + u"/block/inner/file.txt"));
  EXPECT_FALSE(fs::exists(temp.path() / "block/inner"));
}

TEST(Files, FindFilesMatchesNamesAndAttributes) {
  test::TempFolder temp;
  temp.WriteFile("English.lng", "x");
  temp.WriteFile("Deutsch.LNG", "xyz");
  temp.WriteFile("notes.txt", "");
  temp.WriteFile("README", "");
  temp.WriteFile(".hidden.lng", "");
  fs::create_directory(temp.path() / "Old.lng");
  const std::u16string folder = Wide(temp.path()) + u"/";

  using Names_ = std::vector<std::u16string>;
  // Matching ignores case. With no attributes asked for, names starting with a dot and folders are
  // left out.
  EXPECT_EQ(Names(FindFiles(folder + u"*.lng", 0)), (Names_{u"Deutsch.LNG", u"English.lng"}));
  // The flags add hidden entries and folders to the ordinary files; they do not narrow the result
  // to them.
  EXPECT_EQ(Names(FindFiles(folder + u"*.lng", faHidden | faDirectory)),
            (Names_{u".hidden.lng", u"Deutsch.LNG", u"English.lng", u"Old.lng"}));
  // "*.*" also matches README, which has no dot, while "*." below matches only names without an
  // extension.
  EXPECT_EQ(Names(FindFiles(folder + u"*.*", 0)),
            (Names_{u"Deutsch.LNG", u"English.lng", u"README", u"notes.txt"}));
  EXPECT_EQ(Names(FindFiles(folder + u"?????.txt", 0)), (Names_{u"notes.txt"}));
  EXPECT_EQ(Names(FindFiles(folder + u"*.", 0)), (Names_{u"README"}));
  // A missing folder gives an empty result, not an error.
  EXPECT_TRUE(FindFiles(folder + u"missing/*.lng", faAnyFile).empty());

  const std::vector<TFoundFile> found = FindFiles(folder + u"Deutsch.lng", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Size, 3);
  EXPECT_EQ(found[0].Attributes & faDirectory, 0u);
  // The year since 1980 starts at bit 25 and the month fills bits 21 to 24. For March 2024 the top
  // part is 44 and the month part 3, so this gives 1980 + 44 = 2024.
  const uint32_t year = 1980 + (found[0].DosTime >> 25);
  EXPECT_GE(year, 2020u);
  const uint32_t month = (found[0].DosTime >> 21) & 15;
  EXPECT_GE(month, 1u);
  EXPECT_LE(month, 12u);
}

TEST(Files, FindFilesReportsReadOnlyFiles) {
  test::TempFolder temp;
  const fs::path file = temp.WriteFile("locked.tbl", "");
  chmod(file.c_str(), 0444);
  // The mask is 0, yet the read-only file is found: that attribute is reported but does not hide
  // the file.
  const std::vector<TFoundFile> found = FindFiles(Wide(temp.path()) + u"/*.tbl", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].Attributes & faReadOnly, 0u);
  chmod(file.c_str(), 0644);
}

TEST(Files, ProgramFileNameIsThisTestProgram) {
  const std::u16string name = ProgramFileName();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(FileExists(name));
}

}  // namespace
}  // namespace trelvan
