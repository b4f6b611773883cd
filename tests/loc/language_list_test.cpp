/*
 * Checks how language files are found, listed, chosen and read. Adding a file takes its name from
 * the first line and leaves the texts unread; choosing an index reads that file and makes its
 * texts answer lookups, and the entry left behind is emptied. The tests therefore add first,
 * choose next and look up last. Each writes real files into a temporary folder, since encoding,
 * truncation and disappearance of the file are part of what is checked.
 */
#include "loc/language_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_folder.h"
#include "support/utf.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Builds the bytes of a little-endian UTF-16 file, low byte first: U+0442 becomes 42 04. The mark
// is optional so that a file which lost it can be made too. A character outside the basic plane
// goes in as its two surrogate units, four bytes in all.
std::string Utf16LE(std::u16string_view text, bool withMark = true) {
  std::string bytes = withMark ? "\xFF\xFE" : "";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    // For ASCII this byte is zero. Appending single bytes keeps it, where building from a C string
    // would stop at it.
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// The name must stand on the very first line: a comment or an empty line before it keeps the file
// off the list, while blanks around the brackets are dropped. The Cyrillic rows give one name in
// three encodings, so the encoding has to be settled before the brackets are looked for.
TEST(LanguageList, OnlyFilesWhoseFirstLineIsANameInBracketsAreListed) {
  struct Case {
    const char* label;
    std::string bytes;
    const char16_t* name;  // nullptr: not listed
  };
  const Case cases[] = {
      {"plain", "[English]\r\nButtonOK=OK\r\n", u"English"},
      {"blanks around", "  [Deutsch]\t\nButtonOK=OK\n", u"Deutsch"},
      {"comment first", "; made by hand\r\n[English]\r\nButtonOK=OK\r\n", nullptr},
      {"blank first", "\r\n[English]\r\nButtonOK=OK\r\n", nullptr},
      {"no brackets", "English\r\nButtonOK=OK\r\n", nullptr},
      {"empty file", "", nullptr},
      {"UTF-8 mark", "\xEF\xBB\xBF[\xD0\xA0\xD1\x83\xD1\x81]\r\nA=1\r\n", u"\u0420\u0443\u0441"},
      {"UTF-8 without mark", "[\xD0\xA0\xD1\x83\xD1\x81]\nA=1\n", u"\u0420\u0443\u0441"},
      {"UTF-16 mark", Utf16LE(u"[\u0420\u0443\u0441]\r\nA=1\r\n"), u"\u0420\u0443\u0441"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    TLanguageList list;
    const TLanguageListItem* item = list.AddLanguageFile(folder.WriteFile("a.lng", c.bytes));
    // A refused file must also leave the list empty. The loop then moves on, because there is no
    // item whose name could be read.
    if (!c.name) {
      EXPECT_EQ(item, nullptr);
      EXPECT_EQ(list.Count(), 0);
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), c.name);
    EXPECT_EQ(item->Count(), 0) << "texts are read only when the language is chosen";
  }
}

// One file holds every odd line at once, so the lookups below show which of them yield a text.
// Reading stops at the next section and does not resume when the name comes back in other case.
TEST(LanguageList, TextsFollowTheIniRulesOfTheLanguageSection) {
  TempFolder folder;
  TLanguageList list;
  list.AddLanguageFile(folder.WriteFile("de.lng",
                                        "[Deutsch]\r\n"
                                        "ButtonOK = Jawohl\r\n"
                                        "buttonok=second occurrence loses\r\n"
                                        "Lines=First\\nSecond\r\n"
                                        "no equals sign\r\n"
                                        "=empty key\r\n"
                                        "; Comment=not a text\r\n"
                                        "Formula=a=b\r\n"
                                        "[Other]\r\n"
                                        "Other=not read\r\n"
                                        "[DEUTSCH]\r\n"
                                        "Late=a second section of the same name is not read\r\n"));
  ASSERT_EQ(list.SetLanguageIndex(0), TLanguageLoad::Loaded);
  EXPECT_EQ(list.Lookup(u"ButtonOK"), u"Jawohl");
  EXPECT_EQ(list.Lookup(u"buttonok"), u"Jawohl");
  EXPECT_EQ(list.Lookup(u"ButtonOk"), u"Jawohl");
  // The two characters backslash and n in the file become a real CR LF pair in the text.
  EXPECT_EQ(list.Lookup(u"Lines"), u"First\r\nSecond");
  // The line is split at its first equals sign, so the value may contain more of them.
  EXPECT_EQ(list.Lookup(u"Formula"), u"a=b");
  for (const char16_t* absent : {u"no equals sign", u"", u"; Comment", u"Other", u"Late"})
    EXPECT_EQ(list.Lookup(absent), std::nullopt) << ToUtf8(absent);
  // Four entries, though just three distinct keys answer (ButtonOK, Lines, Formula): Count is not
  // the number of distinct keys.
  EXPECT_EQ(list.Current()->Count(), 4);
}

// The sharp s upper-cases to two letters, so keys of different length can match: "Straße" is found
// as "STRASSE". Comparing character by character would miss it. An empty key can neither be added
// nor found.
TEST(LanguageList, KeysMatchWithFullUnicodeUpperCasing) {
  TLanguageListItem item(u"Test");
  item.AddString(u"Stra\u00DFe", u"street");
  item.AddString(u"\u043A\u043D\u043E\u043F\u043A\u0430", u"button");
  EXPECT_EQ(item.FindValue(u"STRASSE"), u"street");
  EXPECT_EQ(item.FindValue(u"\u041A\u041D\u041E\u041F\u041A\u0410"), u"button");
  EXPECT_EQ(item.FindValueItem(u""), nullptr);
  EXPECT_EQ(item.AddString(u"", u"x"), nullptr);
}

TEST(LanguageList, TwoFilesOfOneNameAreBothListedAndOnlyTheChosenOneIsRead) {
  TempFolder folder;
  TLanguageList list;
  list.AddLanguageFile(folder.WriteFile("a.lng", "[Russian]\nOnlyInA=a\nBoth=from a\n"));
  list.AddLanguageFile(folder.WriteFile("b.lng", "[Russian]\nOnlyInB=b\nBoth=from b\n"));
  ASSERT_EQ(list.Count(), 2);
  // With equal names the two searches differ: GetByName gives the first entry, index 0, and
  // IndexToChoose the last, index 1. An unknown name falls back to index 0, and an empty list
  // gives -1.
  EXPECT_EQ(list.GetByName(u"Russian"), list.GetLanguage(0));
  EXPECT_EQ(list.IndexToChoose(u"Russian"), 1) << "the last of the same name is chosen";
  EXPECT_EQ(list.IndexToChoose(u"Klingon"), 0);
  EXPECT_EQ(TLanguageList().IndexToChoose(u"Russian"), -1);

  ASSERT_EQ(list.SetLanguageIndex(1), TLanguageLoad::Loaded);
  EXPECT_EQ(list.Lookup(u"Both"), u"from b");
  EXPECT_EQ(list.Lookup(u"OnlyInA"), std::nullopt);

  // Going back reads a.lng afresh and must empty the entry that was current until now.
  ASSERT_EQ(list.SetLanguageIndex(0), TLanguageLoad::Loaded);
  EXPECT_EQ(list.Lookup(u"Both"), u"from a");
  EXPECT_EQ(list.GetLanguage(1)->Count(), 0) << "a language that is left forgets its texts";
}

TEST(LanguageList, ChoosingTheCurrentLanguageAgainReadsNothing) {
  TempFolder folder;
  TLanguageList list;
  const fs::path file = folder.WriteFile("a.lng", "[X]\nKey=old\n");
  list.AddLanguageFile(file);
  ASSERT_EQ(list.SetLanguageIndex(0), TLanguageLoad::Loaded);
  // The file changes on disk while its language is current. Reading it again would give "new", so
  // the old text below proves that the second choice left the file alone.
  folder.WriteFile("a.lng", "[X]\nKey=new\n");
  EXPECT_EQ(list.SetLanguageIndex(0), TLanguageLoad::Loaded);
  EXPECT_EQ(list.Lookup(u"Key"), u"old");
}

TEST(LanguageList, AVanishedFileLeavesTheLanguageWithoutTexts) {
  TempFolder folder;
  TLanguageList list;
  list.AddLanguageFile(folder.WriteFile("a.lng", "[A]\nKey=a\n"));
  const fs::path b = folder.WriteFile("b.lng", "[B]\nKey=b\n");
  list.AddLanguageFile(b);
  ASSERT_EQ(list.SetLanguageIndex(0), TLanguageLoad::Loaded);
  // The file goes only after it was listed, so the failure comes up at the moment of choosing. The
  // index still moves to 1: the failed choice takes effect, and the first language must not go on
  // answering.
  fs::remove(b);
  EXPECT_EQ(list.SetLanguageIndex(1), TLanguageLoad::NoFile);
  EXPECT_EQ(list.LanguageIndex(), 1);
  EXPECT_EQ(list.Lookup(u"Key"), std::nullopt) << "neither the old language nor anything else";
}

TEST(LanguageList, AnUnusableFileGivesNoTextsAndSaysWhy) {
  struct Case {
    const char* label;
    std::string bytes;
    TLanguageLoad expected;
  };
  const std::string utf16 = Utf16LE(u"[X]\r\nKey=\u0442\u0435\u043A\u0441\u0442\r\n");
  // The surrogate row keeps 22 bytes: 2 for the mark, 18 for the nine characters up to the equals
  // sign, and 2 for the first half of the pair. The huge row exceeds the limit by 9 bytes, those
  // around the run of letters. A bare name line counts as damaged as well, since no text follows
  // it.
  const Case cases[] = {
      {"UTF-16 cut in a character", utf16.substr(0, utf16.size() - 1), TLanguageLoad::Damaged},
      {"UTF-16 cut in a surrogate pair", Utf16LE(u"[X]\r\nKey=\U0001F600").substr(0, 22),
       TLanguageLoad::Damaged},
      {"UTF-16 that lost its mark", Utf16LE(u"[X]\r\nKey=v\r\n", false), TLanguageLoad::Damaged},
      {"UTF-8 cut in a character", "\xEF\xBB\xBF[X]\nKey=\xD1\x82\xD0", TLanguageLoad::Damaged},
      {"UTF-8 mark over ANSI bytes", "\xEF\xBB\xBF[X]\nKey=Gr\xFC\xDF\n", TLanguageLoad::Damaged},
      {"cut after the first line", "[X]\r\n", TLanguageLoad::Damaged},
      {"huge", "[X]\nKey=" + std::string(kMaxLanguageFileSize, 'a') + "\n",
       TLanguageLoad::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    TLanguageList list;
    // Listed, so that choosing it can tell the user what is wrong with it.
    ASSERT_NE(list.AddLanguageFile(folder.WriteFile("x.lng", c.bytes)), nullptr);
    EXPECT_EQ(list.SetLanguageIndex(0), c.expected);
    EXPECT_EQ(list.Current()->Count(), 0);
    EXPECT_EQ(list.Lookup(u"Key"), std::nullopt);
  }
}

// A mark decides the encoding in either byte order: FF FE 42 04 and FE FF 04 42 both give U+0442.
// Without one, D1 82 is valid UTF-8 and is read so, while FC DF is not and becomes the two ANSI
// letters.
TEST(LanguageList, TextWithoutAMarkIsUtf8WhenItCanBeElseAnsi) {
  EXPECT_EQ(DecodeLanguageText("\xD1\x82\xD0\xB5"), u"\u0442\u0435");
  EXPECT_EQ(DecodeLanguageText("Gr\xFC\xDF"), u"Gr\u00FC\u00DF");
  EXPECT_EQ(DecodeLanguageText(Utf16LE(u"\u0442")), u"\u0442");
  EXPECT_EQ(DecodeLanguageText("\xFE\xFF\x04\x42"), u"\u0442");
  // Overlong and surrogate forms are not UTF-8, so the ANSI reading takes them.
  EXPECT_EQ(DecodeLanguageText("\xC0\xAF"), u"\u00C0\u00AF");
}

TEST(LanguageList, FolderScanListsLanguageFilesInNameOrder) {
  TempFolder folder;
  // Written before a.lng, so that the order expected below cannot come from the order of creation.
  // c.txt drops out by its extension and d.lng by its first line; the missing folder adds nothing.
  folder.WriteFile("b.lng", "[Beta]\nA=1\n");
  folder.WriteFile("a.lng", "[Alpha]\nA=1\n");
  folder.WriteFile("c.txt", "[NotALanguageFile]\nA=1\n");
  folder.WriteFile("d.lng", "not a language\n");
  TLanguageList list;
  list.AddLanguageFolder(folder.path());
  list.AddLanguageFolder(folder.path() / "missing");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetLanguage(0)->Name(), u"Alpha");
  EXPECT_EQ(list.GetLanguage(1)->Name(), u"Beta");
  EXPECT_EQ(list.GetLanguage(2), nullptr);
  EXPECT_EQ(list.GetLanguage(-1), nullptr);
}

}  // namespace
}  // namespace trelvan
