/*
 * Tests how the slots of a dictionary group turn into byte codes, and how DictionaryToTable enters
 * the slots' words into the group's table under those codes. The table tests follow one path:
 * TDictProject builds the project, the slots are filled with words, DictionaryToTable runs, and
 * the table's characters are compared with the expected ones. Where a run is refused, both the
 * reported problem and the unchanged table are checked. The last tests cover the texts through
 * which the options are shown and read.
 */
#include "dict/dictionary_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dict/dict_test_project.h"
#include "dict/dictionary_options.h"
#include "dict/dictionary_words.h"
#include "support/wide_string_list.h"
#include "tables/table_fixtures.h"
#include "tables/tbl_file.h"

namespace trelvan {
namespace {

using test::Bytes;
using test::Hex;

// Lists the codes of slots 0 to count - 1 as hex, so that a failure shows readable bytes.
std::vector<std::string> Codes(const TGroup& dictionary, int count) {
  std::vector<std::string> codes;
  for (int i = 0; i < count; ++i) codes.push_back(Hex(DictionaryCode(dictionary, i)));
  return codes;
}

TEST(DictionaryCode, BuildsFirstBytesAndCounter) {
  TGroup group;
  // A code is the first bytes followed by origin plus slot number: F0, then 80h + 2 = 82h for the
  // third slot.
  group.grDictFirstBytes = Bytes("F0");
  group.grDictCodeSize = 1;
  group.grDictCodeOrigin = 0x80;
  EXPECT_EQ(Codes(group, 3), (std::vector<std::string>{"F0 80", "F0 81", "F0 82"}));

  group.grDictFirstBytes.clear();
  group.grDictCodeSize = 2;
  group.grDictCodeOrigin = 0x1234;
  group.grDictBigEndian = true;
  EXPECT_EQ(Codes(group, 1), std::vector<std::string>{"12 34"});
  group.grDictBigEndian = false;
  EXPECT_EQ(Codes(group, 1), std::vector<std::string>{"34 12"});

  group.grDictCodeSize = 4;
  group.grDictBigEndian = true;
  group.grDictCodeOrigin = 0x01020304;
  EXPECT_EQ(Codes(group, 1), std::vector<std::string>{"01 02 03 04"});

  // The counter wraps within the code size, and past the 32-bit range too.
  group.grDictCodeSize = 1;
  group.grDictCodeOrigin = 0xFF;
  EXPECT_EQ(Codes(group, 2), (std::vector<std::string>{"FF", "00"}));
  group.grDictCodeSize = 3;
  group.grDictBigEndian = false;
  // 7FFFFFFFh leaves FF FF FF in its low three bytes; one more is 80000000h, whose low three bytes
  // are zero. The step has to be taken without signed overflow.
  group.grDictCodeOrigin = INT32_MAX;
  EXPECT_EQ(Codes(group, 2), (std::vector<std::string>{"FF FF FF", "00 00 00"}));

  // A size outside 1-4 leaves the first bytes alone.
  group.grDictCodeSize = 9;
  group.grDictFirstBytes = Bytes("AB");
  EXPECT_EQ(Codes(group, 2), (std::vector<std::string>{"AB", "AB"}));
}

// The dictionary table's characters as TBL lines.
std::vector<std::u16string> CharLines(const TTable& table) {
  TWideStringList lines;
  // Only the character chain is written, so the table's end item never shows up in the expected
  // lines.
  WriteTableChain(table, lines, table.tbChars);
  return lines.Lines();
}

TEST(DictionaryToTable, AddsUpdatesAndRemovesOnlyDictionaryEntries) {
  test::TDictProject fixture({}, 3);
  TGroup& dictionary = *fixture.dictionary;
  dictionary.grDictFirstBytes = Bytes("F0");
  dictionary.grDictCodeOrigin = 0x80;
  // A character outside the codes F080 to F082 has to survive both runs untouched.
  TTableItem* other = AddCharItem(*fixture.table);
  other->tiCodes = Bytes("41");
  other->tiString = u"A";
  UpdateTableStats(*fixture.table);

  WriteDictionaryWords(fixture.project, dictionary, {{u"the", 3}, {u"and", 2}, {u"of ", 2}});
  TDictToTableResult result = DictionaryToTable(fixture.project, dictionary);
  EXPECT_EQ(result.added, 3);
  EXPECT_EQ(CharLines(*fixture.table),
            (std::vector<std::u16string>{u"41=A", u"F080=the", u"F081=and", u"F082=of "}));
  // The longest code grew from one byte to two (F0 80), so the run must have brought the table
  // statistics up to date itself.
  EXPECT_EQ(fixture.table->tbMaxCodeLen, 2);

  // Again after a new generation: in place; a slot left with the terminator alone loses its entry.
  WriteDictionaryWords(fixture.project, dictionary, {{u"you", 3}, {u"is", 2}});
  result = DictionaryToTable(fixture.project, dictionary);
  EXPECT_EQ(result.changed, 2);
  EXPECT_EQ(result.removed, 1);
  EXPECT_EQ(CharLines(*fixture.table),
            (std::vector<std::u16string>{u"41=A", u"F080=you", u"F081=is"}));
}

TEST(DictionaryToTable, RemovesTheTerminatorThatGenerationAdded) {
  const struct {
    const char* name;
    const char16_t* translation;
    bool secondTableEndsInFF;  // pnTable2 is a table whose only terminator is FF
    int32_t flags;
    const char16_t* entry;
  } cases[] = {
      {"own terminator", u"the/00", false, 1, u"the"},
      {"lower-case escape stays", u"the/0a", false, 1, u"the/0a"},
      {"only one escape goes", u"the/00/00", false, 1, u"the/00"},
      // Generation appended pnTable1's terminator although pnTable2 holds the text.
      {"other table's terminator", u"the/00", true, 1, u"the"},
      {"text table's terminator", u"the/FF", true, 1, u"the"},
      {"flag bit 1 keeps it", u"the/00", false, 3, u"the/00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TDictProject fixture({}, 1);
    // The value 3 is the fixture's usual 1 with bit 1 added.
    fixture.project.tpFlags = c.flags;
    // The slot pointer then has two tables: pnTable1 still ends strings with 00, the second only
    // with FF. An escape for either terminator has to be recognised.
    if (c.secondTableEndsInFF) {
      TTable* second = fixture.project.tpTables.Add();
      AddEndItem(*second)->tiCodes = Bytes("FF");
      UpdateTableStats(*second);
      fixture.dictPointer->pnTable2 = second;
    }
    // The text is set directly instead of through WriteDictionaryWords, so that the case alone
    // decides which terminator it ends with.
    fixture.dictPointer->pnStrings.First()->stNew = c.translation;
    DictionaryToTable(fixture.project, *fixture.dictionary);
    ASSERT_EQ(fixture.table->tbCharCount(), 1);
    EXPECT_EQ(fixture.table->tbChars.First()->tiString, c.entry);
  }
}

TEST(DictionaryToTable, LeavesOutWordsATableFileCannotKeep) {
  test::TDictProject fixture({}, 2);
  // U+FFFD makes the first word one that is refused. It still uses up its slot's code, so the
  // second word stays at 01 and does not move to 00.
  WriteDictionaryWords(fixture.project, *fixture.dictionary, {{u"a\uFFFDb", 2}, {u"cd", 2}});
  const TDictToTableResult result = DictionaryToTable(fixture.project, *fixture.dictionary);
  EXPECT_EQ(result.refused, 1);
  EXPECT_EQ(CharLines(*fixture.table), std::vector<std::u16string>{u"01=cd"});
  // Loading the lines into a fresh table shows that what was entered can be read back.
  TTable again;
  LoadTableLines(again, CharLines(*fixture.table));
  EXPECT_EQ(again.tbCharCount(), 1);
}

TEST(DictionaryToTable, RefusesEmptyCodesAndChangesNothing) {
  test::TDictProject fixture({}, 2);
  // No counter bytes and no first bytes leave a code of length zero.
  fixture.dictionary->grDictCodeSize = 0;
  WriteDictionaryWords(fixture.project, *fixture.dictionary, {{u"ab", 2}, {u"cd", 2}});
  const TDictToTableResult result = DictionaryToTable(fixture.project, *fixture.dictionary);
  EXPECT_EQ(result.problem, TDictOptionsProblem::EmptyCode);
  EXPECT_EQ(fixture.table->tbCharCount(), 0);

  // With first bytes the codes are those bytes alone: one code, so two strings are one too many.
  fixture.dictionary->grDictFirstBytes = Bytes("F1");
  EXPECT_EQ(DictionaryToTable(fixture.project, *fixture.dictionary).problem,
            TDictOptionsProblem::TooManyCodes);
  EXPECT_EQ(fixture.table->tbCharCount(), 0);
  // One string takes that code, and every table line reads back.
  fixture.dictPointer->pnStrings.Remove(fixture.dictPointer->pnStrings.Last());
  EXPECT_EQ(DictionaryToTable(fixture.project, *fixture.dictionary).problem,
            TDictOptionsProblem::None);
  EXPECT_EQ(CharLines(*fixture.table), std::vector<std::u16string>{u"F1=ab"});
  TTable again;
  LoadTableLines(again, CharLines(*fixture.table));
  EXPECT_EQ(again.tbCharCount(), fixture.table->tbCharCount());
}

// Words named w0, w1, ... so that every slot's word is told apart.
std::vector<TDictWord> NumberedWords(int count) {
  std::vector<TDictWord> words;
  for (int i = 0; i < count; ++i) {
    const std::string name = "w" + std::to_string(i);
    words.push_back({std::u16string(name.begin(), name.end()), 2});
  }
  return words;
}

// The number of codes is 256 to the power of the code size: 256 for one byte, 65536 for two, and 1
// when only first bytes remain. It is compared with the number of slots, not of words, so 257
// slots holding a single word are refused too. An origin of 80h does not reduce it: 256 slots run
// from 80 to FF and on from 00 to 7F, meeting each code once.
TEST(DictionaryToTable, RefusesMoreStringsThanCodesBeforeWritingAnything) {
  const struct {
    const char* name;
    uint8_t codeSize;
    const char* firstBytes;
    int32_t origin;
    int slots;
    int words;
    int64_t codeCount;
    bool refused;
  } cases[] = {
      {"two words come round to 00 and 01", 1, "", 0, 258, 258, 256, true},
      {"an empty slot comes round to 00", 1, "", 0, 257, 1, 256, true},
      {"every code once", 1, "", 0, 256, 256, 256, false},
      {"wrapping from the origin is no repeat", 1, "", 0x80, 256, 3, 256, false},
      {"first bytes do not add codes", 1, "F0", 0, 257, 2, 256, true},
      {"two bytes number them", 2, "", 0, 258, 258, 65536, false},
      {"first bytes alone are one code", 0, "F1", 0, 2, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TDictProject fixture({}, c.slots);
    TGroup& dictionary = *fixture.dictionary;
    dictionary.grDictCodeSize = c.codeSize;
    dictionary.grDictFirstBytes = Bytes(c.firstBytes);
    dictionary.grDictCodeOrigin = c.origin;
    // Gives a refused run something to leave alone. Where 256 words are numbered from 00, slot 127
    // has the code 7F and its word takes this character's place.
    TTableItem* own = AddCharItem(*fixture.table);
    own->tiCodes = Bytes("7F");
    own->tiString = u"~";
    UpdateTableStats(*fixture.table);
    WriteDictionaryWords(fixture.project, dictionary, NumberedWords(c.words));
    const std::vector<std::u16string> before = CharLines(*fixture.table);

    EXPECT_EQ(DictionaryCodeCount(dictionary), c.codeCount);
    // The last argument gives leave to replace the table's own characters; without it the
    // character at 7F could stop a run that is meant to succeed.
    const TDictToTableResult result = DictionaryToTable(fixture.project, dictionary, true);
    if (c.refused) {
      EXPECT_EQ(result.problem, TDictOptionsProblem::TooManyCodes);
      EXPECT_EQ(CharLines(*fixture.table), before);
      continue;
    }
    EXPECT_EQ(result.problem, TDictOptionsProblem::None);
    // Every word under a code of its own, none lost to another.
    EXPECT_EQ(result.added + result.changed, c.words);
    for (int i = 0; i < c.words; ++i) {
      // Collects all characters with the code instead of stopping at the first, so two words
      // sharing a code would fail as well as a missing one.
      const std::string code = DictionaryCode(dictionary, i);
      std::vector<std::u16string> texts;
      for (const TTableItem& item : fixture.table->tbChars)
        if (item.tiCodes == code) texts.push_back(item.tiString);
      EXPECT_EQ(texts,
                std::vector<std::u16string>{NumberedWords(c.words)[static_cast<size_t>(i)].Str})
          << i;
    }
  }
}

TEST(DictionaryToTable, AsksBeforeReplacingTheTablesOwnCharacters) {
  // Codes 41 to 45 for five slots. The table holds letters there, a word of an earlier run at
  // 44, and at 45 the very text the run would write.
  const char16_t* table = u"41=A\n42=B\n43=C\n44=old\n45=e\n46=F";
  // In the first case slots 0 and 1 take 41 and 42, while the empty slots 2 to 4 clear 43 to 45.
  // The letters A, B, C and e are therefore asked about, but the word at 44 goes without a
  // question. 46 lies beyond the five slots and stays. In the second case slot 4 writes e over e,
  // which changes nothing and needs no question.
  const struct {
    const char* name;
    std::vector<TDictWord> words;
    std::vector<std::u16string> asked;  // code=text of each character that would be replaced
    std::vector<std::u16string> after;  // the characters once the run is allowed
  } cases[] = {
      {"letters under words, a letter removed by an empty slot",
       {{u"xy", 2}, {u"zw", 2}},
       {u"41=A", u"42=B", u"43=C", u"45=e"},
       {u"41=xy", u"42=zw", u"46=F"}},
      {"a letter kept as it is is not asked about",
       {{u"xy", 2}, {u"zw", 2}, {u"vu", 2}, {u"ts", 2}, {u"e", 2}},
       {u"41=A", u"42=B", u"43=C"},
       {u"41=xy", u"42=zw", u"43=vu", u"44=ts", u"45=e", u"46=F"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TDictProject fixture({}, 5);
    fixture.project.tpFlags |= kNoDictTerminatorFlag;
    fixture.dictionary->grDictCodeOrigin = 0x41;
    test::ReadTbl(*fixture.table, table);
    WriteDictionaryWords(fixture.project, *fixture.dictionary, c.words);
    const std::vector<std::u16string> before = CharLines(*fixture.table);

    // Without leave the run only reports which characters are in the way; the caller can show them
    // and call again with true.
    TDictToTableResult result = DictionaryToTable(fixture.project, *fixture.dictionary);
    std::vector<std::u16string> asked;
    for (const TReplacedCharacter& character : result.replaced)
      asked.push_back(CodeToHex(character.code) + u"=" + character.text);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(CharLines(*fixture.table), before) << "nothing is written without leave";
    EXPECT_EQ(result.added + result.changed + result.removed, 0);

    result = DictionaryToTable(fixture.project, *fixture.dictionary, true);
    // The allowed run still lists what it replaced.
    EXPECT_EQ(result.replaced.size(), c.asked.size());
    std::vector<std::u16string> after = CharLines(*fixture.table);
    // Sorted because only the set of entries matters here, not the order in which the run leaves
    // them in the table.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, c.after);
  }
}

TEST(DictionaryToTable, ReplacedCharactersAreListedAsTableLines) {
  const std::vector<TReplacedCharacter> characters = {
      {Bytes("41"), u"A"}, {Bytes("0A"), u"\r\n"}, {Bytes("8140"), u"\u3000"}};
  // The second argument limits how many characters are listed, and an ellipsis stands for the
  // rest. A line break is written as \n, which keeps the list on one line.
  EXPECT_EQ(ReplacedCharactersText(characters, 5), u"41=A, 0A=\\n, 8140=\u3000");
  EXPECT_EQ(ReplacedCharactersText(characters, 2), u"41=A, 0A=\\n, \u2026");
  EXPECT_EQ(ReplacedCharactersText({}, 2), u"");
}

TEST(DictionaryOptionsText, CodeSizeEntriesRoundTrip) {
  // Entry 0 is one byte, where byte order has no meaning. For sizes 2 to 4 the entry is 2 * size -
  // 3 for little-endian and one more for big-endian, so size 3 gives 3 and 4. A size outside 1 to
  // 4 falls back to entry 0.
  const struct {
    uint8_t size;
    bool bigEndian;
    int32_t entry;
  } cases[] = {{1, false, 0}, {1, true, 0},  {2, false, 1}, {2, true, 2},  {3, false, 3},
               {3, true, 4},  {4, false, 5}, {4, true, 6},  {0, false, 0}, {9, true, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CodeSizeEntry(c.size, c.bigEndian), c.entry) << int{c.size};
    // These combinations share entry 0 with one byte little-endian, so they cannot be read back as
    // they were.
    if (c.size < 1 || c.size > 4 || (c.size == 1 && c.bigEndian)) continue;
    const TCodeSizeChoice choice = CodeSizeOfEntry(c.entry);
    EXPECT_EQ(choice.codeSize, c.size);
    EXPECT_EQ(choice.bigEndian, c.bigEndian);
  }
}

TEST(DictionaryOptionsText, FirstBytesAndNumbers) {
  // An odd last digit makes no whole byte and is dropped.
  EXPECT_EQ(FirstBytesOfText(u"ABC"), Bytes("AB"));
  EXPECT_EQ(FirstBytesOfText(u"F00A"), Bytes("F0 0A"));
  // Letters become upper case, and a character that is no hex digit is replaced by 0 instead of
  // removed, so the other digits keep their places.
  EXPECT_EQ(CleanFirstBytesText(u"a-Fz9"), u"A0F09");
  EXPECT_EQ(FirstBytesText(Bytes("F0 0A")), u"F00A");
  // At least two digits are shown, and a negative origin appears as its unsigned 32-bit pattern.
  EXPECT_EQ(CountOriginText(0), u"h00");
  EXPECT_EQ(CountOriginText(0x1234), u"h1234");
  EXPECT_EQ(CountOriginText(-1), u"hFFFFFFFF");

  // An h or H introduces up to eight hex digits, taken as a bit pattern, so hFFFFFFFF is -1.
  // Decimal text must fit a positive int32_t: 2147483647 is the largest accepted, and signs or
  // stray letters give no value.
  const struct {
    const char16_t* text;
    std::optional<int32_t> value;
  } numbers[] = {{u"128", 128},
                 {u"h80", 0x80},
                 {u"HfF", 0xFF},
                 {u"hFFFFFFFF", -1},
                 {u"2147483647", INT32_MAX},
                 {u"4294967295", {}},
                 {u"-1", {}},
                 {u"", {}},
                 {u"h", {}},
                 {u"h123456789", {}},
                 {u"12a", {}}};
  for (const auto& n : numbers)
    EXPECT_EQ(ReadCountOrigin(n.text), n.value)
        << std::string(n.text, n.text + std::char_traits<char16_t>::length(n.text));

  // The length uses the same h notation; 100 is cut to 64, and unreadable text gives 2.
  EXPECT_EQ(MaxWordLenOfText(u"h10"), 16);
  EXPECT_EQ(MaxWordLenOfText(u"100"), 64);
  EXPECT_EQ(MaxWordLenOfText(u"x"), 2);
}

}  // namespace
}  // namespace trelvan
