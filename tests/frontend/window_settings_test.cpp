/*
 * Tests reading, writing and locating the window settings, an INI file with the sections Main and
 * Layout. Files are written with chosen bytes into a temporary folder, read with
 * ReadWindowSettings and compared with expected settings through DifferingFields, which names the
 * fields that disagree. The central rule is that a bad value costs just its own field, which falls
 * back to its default. Other tests cover writing over an existing file and the choice between the
 * program's folder and the user's.
 */
#include "frontend/window_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/stream_ini_file.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TempFolder;

/// The names of the fields in which two settings differ.
std::vector<std::string> DifferingFields(const TWindowSettings& a, const TWindowSettings& b) {
  // A field added to TWindowSettings needs a line here too; without one, a difference in it goes
  // unnoticed by the tests. The names are also used by the table of nonsense values, which calls
  // insertProgressAutoClose "autoClose".
  std::vector<std::string> names;
  if (a.language != b.language) names.push_back("language");
  if (a.fontName != b.fontName) names.push_back("fontName");
  if (a.fontHeight != b.fontHeight) names.push_back("fontHeight");
  if (a.fontSize != b.fontSize) names.push_back("fontSize");
  if (a.fontColor != b.fontColor) names.push_back("fontColor");
  if (a.fontPitch != b.fontPitch) names.push_back("fontPitch");
  if (a.fontStyle != b.fontStyle) names.push_back("fontStyle");
  if (a.insertProgressAutoClose != b.insertProgressAutoClose) names.push_back("autoClose");
  if (a.fewestBytes != b.fewestBytes) names.push_back("fewestBytes");
  if (a.recentFiles != b.recentFiles) names.push_back("recentFiles");
  if (a.layout != b.layout) names.push_back("layout");
  return names;
}

// Means that two settings agree. A typed constant is needed because a bare pair of braces cannot
// be passed to EXPECT_EQ.
const std::vector<std::string> kNone;

/// Every field away from its default, the numbers at the edges of what they accept.
TWindowSettings Unusual() {
  TWindowSettings settings;
  settings.language = u"Deutsch";
  settings.fontName = u"DejaVu Sans Mono";
  settings.fontHeight = -2184;
  settings.fontSize = 1638;
  settings.fontColor = 0xFFFFFF;
  settings.fontPitch = 2;
  settings.fontStyle = 15;
  settings.insertProgressAutoClose = true;
  settings.fewestBytes = true;
  // The third entry is empty between filled ones, so the round trip also shows that later files
  // keep their position instead of moving up.
  settings.recentFiles = {u"/p/a.tpx", u"/p/b.tpx", u"", u"/p/d.TPX"};
  // Tests the limits of a layout entry: 0 and 100000 are the outermost numbers and 16 is the
  // largest count. The layout test below refuses 100001 and a list of 17.
  settings.layout = {{u"Window", {1101, 800}},
                     {u"Splitter", {0, 100000}},
                     {u"Columns", std::vector<int32_t>(16, 7)}};
  return settings;
}

/// A settings file where every key holds a good value that is not its default.
std::vector<std::pair<std::string, std::string>> GoodKeys() {
  // No value may equal its default, because a field that fell back could then not be told from one
  // that was read. GoodSettings lists the same values and must be changed together with this list.
  return {{"Language", "Deutsch"}, {"FontName", "Arial"},
          {"FontHeight", "-16"},   {"FontSize", "12"},
          {"FontColor", "255"},    {"FontPitch", "1"},
          {"FontStyle", "3"},      {"InsertProgressAutoClose", "1"},
          {"FewestBytes", "True"}, {"RecentFile1", "/a.tpx"}};
}

TWindowSettings GoodSettings() {
  TWindowSettings settings;
  settings.language = u"Deutsch";
  settings.fontName = u"Arial";
  settings.fontHeight = -16;
  settings.fontSize = 12;
  settings.fontColor = 255;
  settings.fontPitch = 1;
  settings.fontStyle = 3;
  settings.insertProgressAutoClose = true;
  settings.fewestBytes = true;
  // Keys count recent files from 1 but the array from 0, so RecentFile1 belongs to index 0.
  settings.recentFiles[0] = u"/a.tpx";
  return settings;
}

// Builds a Main section from GoodKeys with the value of one key exchanged. Empty arguments match
// no key and give a fully good file; a misspelled key does the same without any error.
std::string FileWith(const std::string& badKey, const std::string& badValue) {
  std::string text = "[Main]\r\n";
  for (const auto& [key, value] : GoodKeys())
    text += key + "=" + (key == badKey ? badValue : value) + "\r\n";
  return text;
}

// Asks the system itself, because the mode bits do not bind a privileged user such as root. The
// tests that rely on a read-only folder are skipped in that case.
bool WritableDespiteMode(const fs::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

TEST(WindowSettings, MissingFileGivesDefaults) {
  TempFolder folder;
  EXPECT_EQ(DifferingFields(ReadWindowSettings(folder.path() / "none.cfg"), TWindowSettings{}),
            kNone);
}

TEST(WindowSettings, GoodFileIsReadWithKeysInAnyCase) {
  TempFolder folder;
  std::string text = FileWith("", "");
  // The search needs the original spelling, so each name must be found before it is overwritten.
  text.replace(text.find("FontSize"), 8, "fONTsIZE");
  text.replace(text.find("[Main]"), 6, "[MAIN]");
  const auto file = folder.WriteFile("t.cfg", text);
  EXPECT_EQ(DifferingFields(ReadWindowSettings(file), GoodSettings()), kNone);
}

TEST(WindowSettings, RoundTripOfEveryField) {
  TempFolder folder;
  const auto file = folder.path() / "t.cfg";
  ASSERT_TRUE(WriteWindowSettings(file, Unusual()));
  EXPECT_EQ(DifferingFields(ReadWindowSettings(file), Unusual()), kNone);
}

// Damages one key at a time in an otherwise good file and expects that one field to fall back
// while its neighbours keep their good values.
TEST(WindowSettings, NonsenseValuesFallBackOneByOne) {
  struct TCase {
    std::string key;
    std::string value;
    std::string field;
  };
  // Mind the hex escapes when adding cases: an escape swallows all hex digits after it, so a
  // control character must be followed by a character such as l or a dot, not by a letter from a
  // to f.
  const std::vector<TCase> cases = {
      {"Language", "", "language"},
      {"Language", "Eng\x01lish", "language"},
      {"FontName", "", "fontName"},
      {"FontName", "Ari\x02\x03l", "fontName"},
      {"FontHeight", "0", "fontHeight"},
      {"FontHeight", "100000", "fontHeight"},
      {"FontHeight", "-", "fontHeight"},
      {"FontSize", "0", "fontSize"},
      {"FontSize", "1639", "fontSize"},
      {"FontSize", "-12", "fontSize"},
      {"FontSize", "99999999999999999999999", "fontSize"},
      {"FontSize", "0x7FFFFFFF", "fontSize"},
      {"FontSize", "twelve", "fontSize"},
      {"FontSize", "12pt", "fontSize"},
      {"FontSize", "", "fontSize"},
      {"FontColor", "16777216", "fontColor"},
      {"FontColor", "-1", "fontColor"},
      {"FontPitch", "3", "fontPitch"},
      {"FontPitch", "-1", "fontPitch"},
      {"FontStyle", "16", "fontStyle"},
      {"FontStyle", "-1", "fontStyle"},
      {"InsertProgressAutoClose", "perhaps", "autoClose"},
      {"FewestBytes", "yes", "fewestBytes"},
      {"RecentFile1", "", "recentFiles"},
      {"RecentFile1", "/a\x05.tpx", "recentFiles"},
  };
  TempFolder folder;
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.key + "=" + item.value);
    const auto file = folder.WriteFile("t.cfg", FileWith(item.key, item.value));
    const TWindowSettings read = ReadWindowSettings(file);
    // The field must differ from the good value and no other may, which shows that the damage did
    // not spread.
    EXPECT_EQ(DifferingFields(read, GoodSettings()), std::vector<std::string>{item.field});
    // The field that differs holds its default.
    TWindowSettings expected = GoodSettings();
    // The comparison above would also pass if the field held some third value, so the expected
    // settings are built again with the default in that one place and must match completely.
    const TWindowSettings defaults;
    if (item.field == "language") expected.language = defaults.language;
    if (item.field == "fontName") expected.fontName = defaults.fontName;
    if (item.field == "fontHeight") expected.fontHeight = defaults.fontHeight;
    if (item.field == "fontSize") expected.fontSize = defaults.fontSize;
    if (item.field == "fontColor") expected.fontColor = defaults.fontColor;
    if (item.field == "fontPitch") expected.fontPitch = defaults.fontPitch;
    if (item.field == "fontStyle") expected.fontStyle = defaults.fontStyle;
    if (item.field == "autoClose")
      expected.insertProgressAutoClose = defaults.insertProgressAutoClose;
    if (item.field == "fewestBytes") expected.fewestBytes = defaults.fewestBytes;
    if (item.field == "recentFiles") expected.recentFiles = defaults.recentFiles;
    EXPECT_EQ(DifferingFields(read, expected), kNone);
  }
}

TEST(WindowSettings, DamagedFilesNeverThrow) {
  // The first two strings carry the s suffix because they contain zero bytes; built from a plain
  // literal, a string would end at the first one.
  const std::vector<std::string> contents = {
      "\0\0\0\0\xFF\xFE\x00"s,
      "\xFF\xFE[\0M\0a\0i\0n\0]\0\r"s,  // UTF-16 cut in the middle of a unit
      "\xEF\xBB\xBF[Main]\r\nFontName=\xC3\x28\xA0\xA1\r\n",
      "[Main",
      "[Main]\r\nFontSize=",
      std::string(5000, '\x9C'),
      "FontSize=3\r\n[Main]\r\n=\r\n==\r\n[]\r\n",
  };
  TempFolder folder;
  for (const std::string& bytes : contents) {
    const auto file = folder.WriteFile("t.cfg", bytes);
    TWindowSettings read;
    EXPECT_NO_THROW(read = ReadWindowSettings(file));
    // 10 is the default. The case with FontSize=3 above the Main header shows that a key outside
    // its section does not count.
    EXPECT_EQ(read.fontSize, 10);
  }
  // A folder where the file should be.
  fs::create_directory(folder.path() / "dir.cfg");
  EXPECT_EQ(DifferingFields(ReadWindowSettings(folder.path() / "dir.cfg"), TWindowSettings{}),
            kNone);
}

TEST(WindowSettings, TruncatedFileKeepsWhatItHolds) {
  TempFolder folder;
  // The text breaks off inside a key name, before any equals sign. That remnant is ignored, while
  // the two complete lines before it are used.
  const auto file = folder.WriteFile("t.cfg", "[Main]\r\nFontName=Arial\r\nFontSize=14\r\nFontCo");
  TWindowSettings expected;
  expected.fontName = u"Arial";
  expected.fontSize = 14;
  EXPECT_EQ(DifferingFields(ReadWindowSettings(file), expected), kNone);
}

TEST(WindowSettings, LayoutEntriesThatMakeNoSenseAreLeftOutOneByOne) {
  struct TCase {
    std::string value;
    std::vector<int32_t> read;  ///< empty: the entry is left out
  };
  // One bad number drops the whole entry, not just that number: "260," and "1,,2" leave nothing
  // behind. Blanks between commas are not read as 0.
  const std::vector<TCase> cases = {
      {"260,581", {260, 581}},
      {"0", {0}},
      {"100000,1", {100000, 1}},
      {"", {}},
      {"260,", {}},
      {",260", {}},
      {"1,,2", {}},
      {"-1,5", {}},
      {"100001", {}},
      {"99999999999999999999", {}},
      {"12px", {}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", {}},
  };
  TempFolder folder;
  for (const TCase& c : cases) {
    const auto file =
        folder.WriteFile("t.cfg", "[Layout]\r\nGood=1,2\r\nTried=" + c.value + "\r\n");
    const TWindowSettings settings = ReadWindowSettings(file);
    // The sound entry beside the tried one must survive each case; at() throws if it is gone,
    // which fails the test.
    EXPECT_EQ(settings.layout.at(u"Good"), (std::vector<int32_t>{1, 2})) << c.value;
    const auto tried = settings.layout.find(u"Tried");
    // An entry that is left out must be absent from the map, not present with an empty list. For a
    // good entry the comparison falls back to an empty list if it is missing, so end() is not
    // dereferenced.
    if (c.read.empty())
      EXPECT_EQ(tried, settings.layout.end()) << c.value;
    else
      EXPECT_EQ(tried == settings.layout.end() ? std::vector<int32_t>{} : tried->second, c.read)
          << c.value;
  }
}

TEST(WindowSettings, NewFileHoldsEveryKeyButTheEmptyRecentFiles) {
  TempFolder folder;
  // The folder sub does not exist yet, so writing has to create it as well.
  const auto file = folder.path() / "sub" / "t.cfg";
  TWindowSettings settings;
  settings.fontPitch = 0x81;  // only the low seven bits are the pitch
  settings.recentFiles[1] = u"/p/x.tpx";
  ASSERT_TRUE(WriteWindowSettings(file, settings));

  TStreamIniFileW ini;
  ASSERT_TRUE(ini.LoadFromFile(file));
  for (const char16_t* key :
       {u"Language", u"FontName", u"FontHeight", u"FontSize", u"FontColor", u"FontPitch",
        u"FontStyle", u"InsertProgressAutoClose", u"FewestBytes"})
    EXPECT_TRUE(ini.ValueExists(u"Main", key));
  // 0x81 without its top bit is 1, and that is what must reach the file.
  EXPECT_EQ(ini.ReadString(u"Main", u"FontPitch", u""), u"1");
  // Empty recent files are not written, and the filled one keeps its number: index 1 becomes
  // RecentFile2, although there is no RecentFile1.
  EXPECT_FALSE(ini.ValueExists(u"Main", u"RecentFile1"));
  EXPECT_EQ(ini.ReadString(u"Main", u"RecentFile2", u""), u"/p/x.tpx");
  EXPECT_FALSE(ini.ValueExists(u"Main", u"RecentFile3"));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

// Writing merges into the file already there. Unknown keys and sections survive, and a key in
// another case is replaced rather than added a second time.
TEST(WindowSettings, WritingKeepsOtherKeysAndSections) {
  TempFolder folder;
  const auto file =
      folder.WriteFile("t.cfg",
                       "[Other]\r\nKey=Value\r\n[Main]\r\nUnknown=42\r\nRecentFile3=/old.tpx\r\n"
                       "recentfile1=/older.tpx\r\nFontSize=99\r\n");
  TWindowSettings settings;
  settings.fontSize = 11;
  settings.recentFiles[0] = u"/new.tpx";
  ASSERT_TRUE(WriteWindowSettings(file, settings));

  TStreamIniFileW ini;
  ASSERT_TRUE(ini.LoadFromFile(file));
  EXPECT_EQ(ini.ReadString(u"Other", u"Key", u""), u"Value");
  EXPECT_EQ(ini.ReadString(u"Main", u"Unknown", u""), u"42");
  EXPECT_EQ(ini.ReadString(u"Main", u"RecentFile1", u""), u"/new.tpx");
  // The third recent file is empty in the new settings, so nothing is written for it and the old
  // line stays in the file.
  EXPECT_EQ(ini.ReadString(u"Main", u"RecentFile3", u""), u"/old.tpx");
  // Twelve is the nine settings keys that are written whatever they hold, plus Unknown,
  // RecentFile1 and RecentFile3.
  EXPECT_EQ(ini.ReadSection(u"Main").size(), 12u);  // RecentFile1 replaced, not repeated
  EXPECT_EQ(ini.ReadInteger(u"Main", u"FontSize", 0), 11);
}

TEST(WindowSettings, ReadOnlyFolderLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string old = "[Main]\r\nFontSize=14\r\nOdd line\r\n";
  const auto file = folder.WriteFile("t.cfg", old);
  // Without write permission no new file can be created in the folder. The mode of the settings
  // file itself is not touched.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (WritableDespiteMode(folder.path())) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_FALSE(WriteWindowSettings(file, Unusual()));
  // Compared byte by byte, including the odd line, so a partly written file would be caught as
  // well.
  EXPECT_EQ(folder.ReadFile("t.cfg"), old);
}

TEST(WindowSettings, PathBesideAWritableProgram) {
  TempFolder folder;
  const auto user = folder.path() / "config" / "trelvan";
  EXPECT_EQ(WindowSettingsPath(folder.path(), user), folder.path() / "trelvan7.cfg");
  // When the program's folder can be used, asking for the path must not create the user folder as
  // a side effect.
  EXPECT_FALSE(fs::exists(user));
}

TEST(WindowSettings, PathInTheUserFolderWhenTheProgramFolderIsMissing) {
  TempFolder folder;
  const auto user = folder.path() / "config" / "trelvan";
  EXPECT_EQ(WindowSettingsPath(folder.path() / "gone", user), user / "trelvan7.cfg");
  // Neither config nor trelvan existed before, so the call has created both levels and the
  // returned path can be written to at once.
  EXPECT_TRUE(fs::is_directory(user));
}

TEST(WindowSettings, PathInTheUserFolderWhenTheProgramFolderIsReadOnly) {
  TempFolder folder;
  const auto program = folder.path() / "bin";
  const auto user = folder.path() / "config" / "trelvan";
  fs::create_directory(program);
  // Reading and entering remain allowed, so the folder exists and can be searched; the missing
  // write permission alone must send the path to the user folder.
  fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
  if (WritableDespiteMode(program)) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_EQ(WindowSettingsPath(program, user), user / "trelvan7.cfg");
  EXPECT_TRUE(fs::is_directory(user));
}

}  // namespace
}  // namespace trelvan
