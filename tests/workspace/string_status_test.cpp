/*
 * Checks how a cache derives the state of a string from its original bytes, its translation, its
 * keep mark and the table of its pointer. The table gives each letter one byte, so lengths can be
 * counted by hand. An edit of a string counts at the next question, while a change of the table
 * counts only after the cache is told to forget.
 */
#include "workspace/string_status.h"

#include <gtest/gtest.h>

#include "tables/table_items.h"

namespace trelvan {
namespace {

// One table "A" = 41, "B" = 42 for reading and writing, ended by 00.
struct StringStatusTest : ::testing::Test {
  StringStatusTest() {
    for (const auto& [code, text] : {std::pair{"\x41", u"A"}, std::pair{"\x42", u"B"}}) {
      TTableItem* item = table.tbChars.Add();
      item->tiCodes = code;
      item->tiString = text;
    }
    TTableItem* end = table.tbEnds.Add();
    // The length is spelled out because a string built from the literal "\0" would be empty.
    end->tiCodes = std::string(1, '\0');
    end->tiState = isTerminate;
    // This follows the last change to the items, as it does again where a test changes a code.
    UpdateTableStats(table);
    pointer = list.ptPointers.Add();
    pointer->pnTable1 = &table;
    pointer->pnTable2 = &table;
  }

  TString& AddString(std::string original, std::u16string translation, bool keep = false) {
    TString* string = pointer->pnStrings.Add();
    string->stOriginal = std::move(original);
    string->stNew = std::move(translation);
    string->stKeepAsIs = keep;
    return *string;
  }

  TTable table;
  TPointerTable list;
  TPointer* pointer = nullptr;
  TStringStatusCache cache;
};

TEST_F(StringStatusTest, EachStringGetsTheStateItsTextsCallFor) {
  using S = TStringState;
  const struct {
    const char* original;
    const char16_t* translation;
    bool keep;
    bool withoutRoom;
    S expected;
  } cases[] = {
      {"\x41", u"", false, false, S::Untranslated},
      {"\x41", u"A", false, false, S::Untranslated},  // the original itself
      {"\x41", u"A", true, false, S::KeptAsIs},
      {"\x41", u"", true, false, S::KeptAsIs},
      {"\x41\x42", u"B", false, false, S::Translated},
      {"\x41\x42", u"BA", false, false, S::Translated},  // as long as the original is fine
      {"\x41", u"AB", false, false, S::Longer},
      {"\x41", u"AB", true, false, S::Longer},  // the mark does not hide a problem
      {"\x41\x42", u"A\u00E9", false, false, S::Uncodable},
      {"\x41", u"AB\u00E9", false, false, S::Uncodable},  // worse than longer
      {"\x41", u"B", false, true, S::WithoutRoom},
      {"\x41", u"", false, true, S::WithoutRoom},
  };
  for (const auto& c : cases) {
    // Each case adds its own string, so no answer kept for an earlier case can serve it.
    const TString& string = AddString(c.original, c.translation, c.keep);
    // Sizes are compared in bytes. AB against the original 41 is two bytes to one and thus Longer,
    // while BA against 41 42 is two to two and passes. The lack of room is passed in by the caller
    // and is not a field of the string.
    EXPECT_EQ(cache.StateOf(list, *pointer, string, c.withoutRoom), c.expected)
        << "original " << c.original << ", keep " << c.keep << ", case "
        << static_cast<int>(c.expected);
  }
}

TEST_F(StringStatusTest, AStateFollowsAnEditOfItsTextsOrMark) {
  TString& string = AddString("\x41\x42", u"B");
  EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Translated);
  string.stNew = u"AB";
  // The original 41 42 reads as AB, so typing just that makes the string untranslated again.
  EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Untranslated);
  string.stKeepAsIs = true;
  EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::KeptAsIs);
  string.stKeepAsIs = false;
  string.stOriginal = "\x42";
  // The original is now one byte, while the translation AB still takes two.
  EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Longer);
  string.stNew = u"\u00E9";
  EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Uncodable);
}

TEST_F(StringStatusTest, ATableChangeCountsOnceTheCacheForgets) {
  TString& string = AddString("\x41", u"B");
  for (const bool onlyEncoded : {true, false}) {
    // The second pass finds the two-byte code left by the first, so each pass restores the
    // one-byte code and forgets all before it starts.
    table.tbChars.ItemAt(1)->tiCodes = "\x42";
    UpdateTableStats(table);
    cache.Forget();
    EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Translated);
    table.tbChars.ItemAt(1)->tiCodes = "\x42\x42";  // B now takes two bytes
    UpdateTableStats(table);
    EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Translated)
        << "kept until forgotten";
    // Forgetting the encoded side is enough here: the original 41 still reads as A, and only the
    // size of the written B has changed, from one byte to two.
    if (onlyEncoded)
      cache.ForgetEncoded();
    else
      cache.Forget();
    EXPECT_EQ(cache.StateOf(list, *pointer, string, false), TStringState::Longer) << onlyEncoded;
  }
}

TEST_F(StringStatusTest, CountsTheTranslatedStringsOfEveryPointer) {
  AddString("\x41", u"");
  AddString("\x41", u"B");
  AddString("\x41", u"A", true);
  TPointer* second = list.ptPointers.Add();
  second->pnTable1 = &table;
  second->pnTable2 = &table;
  second->pnStrings.Add()->stNew = u"AB";  // longer than its placeholder original: translated
  TString* same = second->pnStrings.Add();
  same->stOriginal = "\x42";
  same->stNew = u"B";

  TStatusCounts counts = cache.Count(list);
  EXPECT_EQ(counts.total, 5);
  // The three are B, the kept A and the overlong AB, so kept and too long strings count as
  // translated. The empty one does not, nor does the B that repeats its original 42.
  EXPECT_EQ(counts.translated, 3);
  same->stNew = u"A";
  // The edit of the text is enough for the new count, with no call to forget.
  counts = cache.Count(list);
  EXPECT_EQ(counts.translated, 4);
}

}  // namespace
}  // namespace trelvan
