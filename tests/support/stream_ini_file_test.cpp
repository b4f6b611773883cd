/*
 * Exercises the INI store from raw bytes to file and back. Bytes or streams are decoded and parsed
 * into sections, edited by name in memory, then written out as text with CR LF line ends. The
 * later tests bind TStreamIniFileW to a file name, where changing the name saves the old file
 * before loading the new one, so the order of SetFileName, writes and UpdateFile matters. Number
 * and boolean parsing is checked by tables of edge cases.
 */
#include "support/stream_ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"

namespace trelvan {
namespace {

using Lines = std::vector<std::u16string>;

// A plain literal ends at its first zero byte on the way into the string_view, so UTF-16 input
// must come as a std::string built with its length.
TStreamIniFileW IniOf(std::string_view bytes) {
  TStreamIniFileW ini;
  ini.LoadFromBytes(bytes);
  return ini;
}

TEST(StreamIniFile, ParsesSectionsCommentsAndBlanksAroundTheEquals) {
  // The input mixes CR LF, LF and CR as line ends, repeats a section and a key in another case,
  // and puts a key before the first section.
  const TStreamIniFileW ini = IniOf(
      "orphan=1\r\n"
      "  [ Main ]  \r\n"
      "; comment=1\r\n"
      "\r\n"
      "  Key  =  some value  \r\n"
      "NoEquals\r\n"
      "=empty key\r\n"
      "Dup=first\r\n"
      "dup=second\n"
      "[Other]\r"
      "a=b=c\r\n"
      "[MAIN]\r\n"
      "Late=1\r\n");
  // Listing and lookup differ on duplicates: both Main sections are listed, while a lookup stops
  // at the first.
  EXPECT_EQ(ini.ReadSections(), (Lines{u"Main", u"Other", u"MAIN"}));
  EXPECT_EQ(ini.ReadString(u"main", u"KEY", u"-"), u"some value");
  EXPECT_EQ(ini.ReadString(u"Main", u"dup", u"-"), u"first");
  EXPECT_EQ(ini.ReadString(u"Main", u"; comment", u"-"), u"-");
  EXPECT_EQ(ini.ReadString(u"Main", u"Late", u"-"), u"-");  // the first [Main] wins
  EXPECT_EQ(ini.ReadString(u"other", u"A", u"-"), u"b=c");
  EXPECT_EQ(ini.ReadString(u"Main", u"orphan", u"-"), u"-");
  // ReadSection lists names, so NoEquals is missing and the line starting with an equals sign
  // gives an empty name. ReadSectionValues keeps both lines, with the blanks around the name and
  // value removed.
  EXPECT_EQ(ini.ReadSection(u"Main"), (Lines{u"Key", u"", u"Dup", u"dup"}));
  EXPECT_EQ(ini.ReadSectionValues(u"Main"),
            (Lines{u"Key=some value", u"NoEquals", u"=empty key", u"Dup=first", u"dup=second"}));
}

TEST(StreamIniFile, NamesIgnoreCaseAcrossScriptsUnlessAsked) {
  TStreamIniFile ini;
  ini.WriteString(u"\u0421\u0435\u043A\u0446\u0438\u044F", u"Stra\u00DFe", u"1");
  EXPECT_EQ(ini.ReadString(u"\u0421\u0415\u041A\u0426\u0418\u042F", u"STRASSE", u"-"), u"1");
  EXPECT_TRUE(ini.ValueExists(u"\u0441\u0435\u043A\u0446\u0438\u044F", u"strasse"));
  // The switch also applies to content already stored: the lower-case section name found a line
  // earlier no longer matches.
  ini.SetCaseSensitive(true);
  EXPECT_FALSE(ini.SectionExists(u"\u0441\u0435\u043A\u0446\u0438\u044F"));
}

TEST(StreamIniFile, WritesReplaceTheFirstKeyOrAppend) {
  TStreamIniFile ini;
  ini.WriteString(u"Project", u"Emulator", u"C:\\emu.exe");
  ini.WriteInteger(u"Project", u"DOS_FNames", 0);
  // The replaced line keeps its place but takes the key's new spelling, while the section keeps
  // its first spelling, Project. An empty value counts as present, so reading it later gives the
  // empty string and not the default.
  ini.WriteString(u"project", u"EMULATOR", u"");
  ini.WriteBool(u"Other", u"On", true);
  EXPECT_EQ(ini.Text(), u"[Project]\r\nEMULATOR=\r\nDOS_FNames=0\r\n\r\n[Other]\r\nOn=1\r\n\r\n");
  EXPECT_EQ(ini.ReadString(u"Project", u"Emulator", u"default"), u"");
  ini.DeleteKey(u"PROJECT", u"emulator");
  ini.EraseSection(u"other");
  EXPECT_EQ(ini.Text(), u"[Project]\r\nDOS_FNames=0\r\n\r\n");
}

TEST(StreamIniFile, ArchiveCommentIsFourLines) {
  TStreamIniFileW ini;
  ini.WriteString(u"Project", u"Emulator", u"");
  ini.WriteInteger(u"Project", u"DOS_FNames", 0);
  EXPECT_EQ(ini.SaveToBytes(), "[Project]\r\nEmulator=\r\nDOS_FNames=0\r\n\r\n");
  // The stored 0 must beat the default of true. The UTF-8 mark has to be removed before parsing,
  // or the first line would not begin with its bracket.
  EXPECT_FALSE(
      IniOf("\xEF\xBB\xBF[Project]\r\nDOS_FNames=0\r\n").ReadBool(u"Project", u"DOS_FNames", true));
  EXPECT_TRUE(IniOf("").ReadBool(u"Project", u"DOS_FNames", true));
}

TEST(StreamIniFile, BytesDetectMarksAndSavingNeverLosesCharacters) {
  // The length 16 is the two mark bytes plus seven characters of two bytes each.
  const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x16\x04", 16);
  EXPECT_EQ(IniOf(utf16).ReadString(u"s", u"K", u""), u"\u0416");
  EXPECT_EQ(IniOf("[S]\nk=\xE9").ReadString(u"S", u"k", u""), u"\u00E9");  // ANSI 1252

  TStreamIniFileW ini;
  ini.WriteString(u"Main", u"RecentFile1", u"/home/\u65E5\u672C/a.tpx");
  // An ordinary Western ANSI page cannot hold these Japanese characters, so saving must choose an
  // encoding that can and that loading recognises.
  const std::string bytes = ini.SaveToBytes();
  EXPECT_EQ(IniOf(bytes).ReadString(u"main", u"recentfile1", u""), u"/home/\u65E5\u672C/a.tpx");

  std::stringstream stream;
  ini.SaveToStream(stream);
  TStreamIniFileW fromStream(stream);
  EXPECT_EQ(fromStream.Text(), ini.Text());
}

TEST(StreamIniFile, BooleansOfBothKinds) {
  struct Case {
    const char* value;  // nullptr: key absent
    bool defaultValue;
    bool wide;
    bool plain;
  };
  // The wide reader accepts True and False in exactly this spelling and otherwise a number, where
  // any nonzero value is true. The plain reader knows numbers alone, so False with a default of
  // true stays true. Text that neither understands, such as yes or an empty value, gives the
  // default.
  const Case cases[] = {
      {nullptr, true, true, true},  {nullptr, false, false, false}, {"True", false, true, false},
      {"False", true, false, true}, {"true", false, false, false},  {"1", false, true, true},
      {"0", true, false, false},    {"-3", false, true, true},      {"0x10", false, true, true},
      {"yes", true, false, true},   {"", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "absent" : c.value);
    TStreamIniFileW wide;
    if (c.value != nullptr)
      wide.WriteString(u"S", u"K", std::u16string(c.value, c.value + std::strlen(c.value)));
    EXPECT_EQ(wide.ReadBool(u"S", u"K", c.defaultValue), c.wide);
    const TStreamIniFile& plain = wide;
    // The qualified call runs the base class reader on the same object, whatever TStreamIniFileW
    // provides under that name.
    EXPECT_EQ(plain.TStreamIniFile::ReadBool(u"S", u"K", c.defaultValue), c.plain);
  }
}

TEST(StreamIniFile, NumbersWrittenAndReadBack) {
  TStreamIniFileW ini;
  ini.WriteInteger(u"N", u"Dec", -13, 0);
  ini.WriteInteger(u"N", u"Hex", 255, 4);
  // The last argument is the least number of hex digits, with 0 meaning decimal. It pads 255 to
  // 0x00FF but does not shorten: -1 with 2 digits still writes the eight digits of its 32-bit
  // pattern.
  ini.WriteInteger(u"N", u"Neg", -1, 2);
  ini.WriteInt64(u"N", u"Big", 0x123456789A, 1);
  ini.WriteInt64(u"N", u"BigDec", -9000000000, 0);
  ini.WriteInteger(u"N", u"Plain", 7);
  EXPECT_EQ(ini.ReadString(u"N", u"Dec", u""), u"-13");
  EXPECT_EQ(ini.ReadString(u"N", u"Hex", u""), u"0x00FF");
  EXPECT_EQ(ini.ReadString(u"N", u"Neg", u""), u"0xFFFFFFFF");
  EXPECT_EQ(ini.ReadString(u"N", u"Big", u""), u"0x123456789A");
  EXPECT_EQ(ini.ReadInteger(u"N", u"Dec", 0), -13);
  EXPECT_EQ(ini.ReadInteger(u"N", u"Hex", 0), 255);
  EXPECT_EQ(ini.ReadInteger(u"N", u"Neg", 0), -1);
  // A value that does not fit yields the default, not its low 32 bits; the same key reads
  // correctly through ReadInt64 below.
  EXPECT_EQ(ini.ReadInteger(u"N", u"Big", 5), 5);  // too wide for 32 bits
  EXPECT_EQ(ini.ReadInt64(u"N", u"Big", 0), 0x123456789A);
  EXPECT_EQ(ini.ReadInt64(u"N", u"BigDec", 0), -9000000000);
  EXPECT_EQ(ini.ReadInteger(u"N", u"Plain", 0), 7);
  EXPECT_EQ(ini.ReadInt64(u"N", u"Missing", 42), 42);
}

TEST(StreamIniFile, ParseIniIntegerEdges) {
  struct Case {
    std::u16string text;
    bool sixtyFour;
    std::optional<int64_t> value;
  };
  // Blanks are allowed before a number but not after it. Decimal input must fit the signed range,
  // so 2147483648 fails in 32 bits while -2147483648 passes. Hex may fill the full width as a bit
  // pattern, so sixteen F digits give -1. The last row is a full-width digit one, which must not
  // count as a digit.
  const Case cases[] = {
      {u"", false, std::nullopt},
      {u"  12", false, 12},
      {u"12 ", false, std::nullopt},
      {u"+5", false, 5},
      {u"$ff", false, 255},
      {u"x10", false, 16},
      {u"0X1f", false, 31},
      {u"0x", false, std::nullopt},
      {u"-", false, std::nullopt},
      {u"2147483647", false, 2147483647},
      {u"2147483648", false, std::nullopt},
      {u"-2147483648", false, INT32_MIN},
      {u"0x100000000", false, std::nullopt},
      {u"0x100000000", true, 0x100000000},
      {u"9223372036854775807", true, INT64_MAX},
      {u"9223372036854775808", true, std::nullopt},
      {u"-9223372036854775808", true, INT64_MIN},
      {u"0xFFFFFFFFFFFFFFFF", true, -1},
      {u"12a", true, std::nullopt},
      {u"\uFF11", true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIniInteger(c.text, c.sixtyFour), c.value)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(StreamIniFileW, FileBindingLoadsUpdatesAndCreatesFolders) {
  test::TempFolder folder;
  const std::filesystem::path first = folder.path() / "settings.cfg";
  const std::filesystem::path second = folder.path() / "new" / "deeper" / "other.cfg";
  folder.WriteFile("settings.cfg", "[Main]\r\nLanguage=Deutsch\r\n");

  TStreamIniFileW ini(first);
  EXPECT_EQ(ini.ReadString(u"main", u"language", u"English"), u"Deutsch");
  ini.WriteString(u"Main", u"Language", u"Fran\u00E7ais");

  // Switching names saves to the old file first; a missing new file means empty content.
  EXPECT_TRUE(ini.SetFileName(second));
  // The c with cedilla is saved as the single byte E7, with no mark in front. The literal is split
  // because the a after it would otherwise be read as another hex digit.
  EXPECT_EQ(folder.ReadFile("settings.cfg"),
            "[Main]\r\nLanguage=Fran\xE7"
            "ais\r\n\r\n");
  EXPECT_TRUE(ini.ReadSections().empty());
  ini.WriteInteger(u"Main", u"FontSize", 10);
  // The folders new and deeper do not exist yet; saving has to create both.
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_EQ(folder.ReadFile("new/deeper/other.cfg"), "[Main]\r\nFontSize=10\r\n\r\n");

  // Setting the same name again neither saves nor reloads.
  ini.WriteInteger(u"Main", u"FontSize", 12);
  EXPECT_TRUE(ini.SetFileName(second));
  EXPECT_EQ(ini.ReadInteger(u"Main", u"FontSize", 0), 12);

  EXPECT_TRUE(ini.SetFileName(first));
  EXPECT_EQ(ini.ReadString(u"Main", u"Language", u""), u"Fran\u00E7ais");
  // The 12 reached this file through the switch back to the first name, with no UpdateFile call in
  // between.
  EXPECT_EQ(folder.ReadFile("new/deeper/other.cfg"), "[Main]\r\nFontSize=12\r\n\r\n");
}

TEST(StreamIniFileW, UpdateFileFailsQuietlyWithoutAUsableName) {
  test::TempFolder folder;
  TStreamIniFileW unbound;
  unbound.WriteString(u"S", u"K", u"V");
  EXPECT_FALSE(unbound.UpdateFile());

  folder.WriteFile("blocker", "a file where a folder should be");
  TStreamIniFileW blocked;
  // Binding succeeds although the path is unusable: there is no earlier file to save, and a file
  // that cannot be found counts as empty. The failure shows up at saving, because blocker is a
  // file and cannot hold x.cfg.
  EXPECT_TRUE(blocked.SetFileName(folder.path() / "blocker" / "x.cfg"));
  blocked.WriteString(u"S", u"K", u"V");
  EXPECT_FALSE(blocked.UpdateFile());

  // A folder of that name is no file: the content empties and saving fails.
  std::filesystem::create_directory(folder.path() / "dir.cfg");
  TStreamIniFileW onFolder;
  onFolder.WriteString(u"S", u"K", u"V");
  EXPECT_TRUE(onFolder.SetFileName(folder.path() / "dir.cfg"));
  EXPECT_TRUE(onFolder.ReadSections().empty());
  EXPECT_FALSE(onFolder.UpdateFile());
}

}  // namespace
}  // namespace trelvan
