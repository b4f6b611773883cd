/*
 * Tests how the properties of a tree node become editable rows, and how typed text travels back
 * into the model. RowsFor builds the rows for one object of a PropertyTestProject, Find picks a
 * row by key, ValueText reads what it shows, and CheckValue tests the text and stores it if it is
 * acceptable. Rows refer to the live project and do not copy its values, so the project must
 * outlive them and later changes show through rows already built. ReadTypedNumber, the number
 * reading, is also tested by itself.
 */
#include "frontend/value_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/property_test_project.h"
#include "common/temp_folder.h"
#include "frontend/value_check.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using test::PropertyTestProject;

// Names the fixture object whose rows a case wants, so the case tables can be written before any
// project exists.
enum class Target { List, Spare, Pointer, ShortPointer, Project, Group };

// The first list holds code page names, the second plug-in names. Project and group rows draw
// their picks from these, so the expected texts further down must match the spelling here.
const TValueSources kSources = {{u"1252 (Western)", u"437 (DOS)"}, {u"std.tpl", u"kana.tpl"}};

// Takes the project by reference because the returned rows keep reading and writing it. Callers
// declare the project before the rows, so that it is destroyed after them.
TValueRows RowsFor(PropertyTestProject& p, Target target) {
  switch (target) {
    case Target::List:
      return BuildValueRows(TNodeKind::PointerList, p.list, &p.project, kSources);
    case Target::Spare:
      return BuildValueRows(TNodeKind::PointerList, p.spare, &p.project, kSources);
    case Target::Pointer:
      return BuildValueRows(TNodeKind::Pointer, p.pointer, &p.project, kSources);
    case Target::ShortPointer:
      return BuildValueRows(TNodeKind::Pointer, p.shortPointer, &p.project, kSources);
    case Target::Project:
      return BuildValueRows(TNodeKind::Project, &p.project, &p.project, kSources);
    case Target::Group:
      return BuildValueRows(TNodeKind::Group, p.script, &p.project, kSources);
  }
  // The switch handles each enumerator; this return covers the path after it, which the compiler
  // still considers reachable.
  return {};
}

// Returns a pointer into the given rows, or null if no row has the key. The rows must stay alive
// while the pointer is used, so the tests keep them in a local variable and do not pass a
// temporary.
const TValue* Find(const TValueRows& rows, std::u16string_view key) {
  for (const TValue& row : rows.rows) {
    if (row.Key == key) return &row;
  }
  return nullptr;
}

struct Shown {
  std::u16string key;
  std::u16string text;
  bool canEdit;
};

// Compares rows by position, so the order counts as much as the content.
void ExpectRows(const TValueRows& rows, const std::vector<Shown>& expected) {
  // A fatal check, because the loop below indexes both vectors by the expected size. It leaves
  // just this helper; the calling test goes on.
  ASSERT_EQ(rows.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(ToUtf8(expected[i].key));
    EXPECT_EQ(rows.rows[i].Key, expected[i].key);
    EXPECT_EQ(ValueText(rows.rows[i]), expected[i].text);
    EXPECT_EQ(rows.rows[i].CanEdit, expected[i].canEdit);
  }
}

TEST(ValueRows, PointerListRowsComeInOrderAndLockTheLayoutOnceItHoldsPointers) {
  PropertyTestProject p;
  // The list already holds pointers, so rows that describe how pointers are stored, such as
  // ptPointerSize and ptBIG_ENDIAN, expect canEdit false. ptReference, ptInterval, ptAlignment and
  // ptStringLength stay open all the same.
  ExpectRows(RowsFor(p, Target::List), {{u"ptSrcTable", u"Main", true},
                                        {u"ptDestTable", u"[None]", true},
                                        {u"ptDictionary", u"[None]", true},
                                        {u"ptDestPtrSize", u"0", true},
                                        {u"ptDestReference", u"h00", true},
                                        {u"ptDestStrLen", u"0", true},
                                        {u"ptDestAlignment", u"1", true},
                                        {u"ptDestCharSize", u"1", true},
                                        {u"ptDestShiftLeft", u"0", true},
                                        {u"ptDestAutoPtrStart", u"FALSE", true},
                                        {u"ptDestSplittedPtrs", u"FALSE", true},
                                        {u"ptDestSNESlorom", u"FALSE", true},
                                        {u"ptPointerSize", u"2", false},
                                        {u"ptReference", u"h1234", true},
                                        {u"ptInterval", u"6", true},
                                        {u"ptAlignment", u"1", true},
                                        {u"ptShiftLeft", u"0", false},
                                        {u"ptCharSize", u"1", false},
                                        {u"ptStringLength", u"0", true},
                                        {u"ptBIG_ENDIAN", u"FALSE", false},
                                        {u"ptSplittedPtrs", u"FALSE", false},
                                        {u"ptSNESlorom", u"FALSE", false},
                                        {u"ptAutoPtrStart", u"FALSE", false},
                                        {u"ptAutoReference", u"FALSE", false},
                                        {u"ptPtrToPtr", u"FALSE", false},
                                        {u"ptSeekSame", u"TRUE", true},
                                        {u"ptNotInSource", u"FALSE", true}});

  // Without insertion fields the nine ptDest rows are left out; without pointers all is open.
  const TValueRows spare = RowsFor(p, Target::Spare);
  // The full list above has 27 rows; without the nine ptDest rows 18 remain. The three link rows
  // still come first, which puts ptPointerSize at index 3.
  ASSERT_EQ(spare.rows.size(), 18u);
  EXPECT_EQ(spare.rows[3].Key, u"ptPointerSize");
  for (const TValue& row : spare.rows) EXPECT_TRUE(row.CanEdit) << ToUtf8(row.Key);
}

TEST(ValueRows, PointerRowsShowTheVariablesWhereTheLayoutPutsThem) {
  PropertyTestProject p;
  const TValueRows rows = RowsFor(p, Target::Pointer);
  // The first seven rows belong to the pointer itself, the last three are variables read from its
  // parameter bytes. pnDestReference holds -1, shown as the 32-bit pattern hFFFFFFFF, and Pre
  // shows 4660, which is h1234.
  ExpectRows(rows, {{u"pnSrcTable", u"Main", true},
                    {u"pnDestTable", u"[None]", true},
                    {u"pnFixed", u"FALSE", true},
                    {u"pnSrcPtrPos", u"h100", false},
                    {u"pnSrcReference", u"h10", false},
                    {u"pnDestPtrPos", u"h100", true},
                    {u"pnDestReference", u"hFFFFFFFF", true},
                    {u"Len", u"5", true},
                    {u"Flag", u"-2", true},
                    {u"Pre", u"4660", true}});
  // The bounds come from the variable's type: Flag is a signed 16-bit value, so it runs from
  // -32768 to 32767.
  EXPECT_EQ(Find(rows, u"Flag")->Min, -32768);
  EXPECT_EQ(Find(rows, u"Flag")->Max, 32767);
  EXPECT_EQ(Find(rows, u"Pre")->ValueType, TValueType::Word);

  // Three bytes hold Len and Flag; Pre, at offset 4, lies beyond them and is left alone.
  const TValueRows shortRows = RowsFor(p, Target::ShortPointer);
  EXPECT_EQ(ValueText(*Find(shortRows, u"Len")), u"7");
  EXPECT_EQ(ValueText(*Find(shortRows, u"Flag")), u"1");
  const TValue* pre = Find(shortRows, u"Pre");
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(ValueText(*pre), u"");
  EXPECT_FALSE(pre->CanEdit);
  // A locked row accepts the text without storing it. The size check below shows that the three
  // bytes were not extended to make room for offset 4.
  EXPECT_TRUE(CheckValue(*pre, u"9").accepted);
  EXPECT_EQ(p.shortPointer->pnParamData.size(), 3u);
}

TEST(ValueRows, ProjectAndGroupRows) {
  PropertyTestProject p;
  // The code page is stored as a zero-based index into the names, so 1 shows as the second one,
  // 437 (DOS).
  p.project.tpCodePage = 1;
  p.project.tpSourceROM = u"/roms/game.sfc";
  ExpectRows(RowsFor(p, Target::Project), {{u"tpSourceROM", u"/roms/game.sfc", true},
                                           {u"tpDestinationROM", u"", true},
                                           {u"tpCodePage", u"437 (DOS)", true},
                                           {u"tpFlags", u"h01", true}});
  const TValueRows rows = RowsFor(p, Target::Project);
  EXPECT_EQ(rows.rows[0].Editor, TValueEditor::FileButton);
  // For a file row, Name carries the filter of the file dialog as a description and a pattern
  // separated by a bar.
  EXPECT_EQ(rows.rows[0].Name, u"Any files (*.*)|*.*");
  EXPECT_EQ(PickList(rows.rows[2]), kSources.codePageNames);
  p.project.tpCodePage = 7;  // outside the list
  // The same rows are read again without being rebuilt. Index 7 has no name among the two, and the
  // row shows an empty text instead of failing.
  EXPECT_EQ(ValueText(rows.rows[2]), u"");

  // The grid shows the plug-in stored, an empty name as empty.
  ExpectRows(RowsFor(p, Target::Group),
             {{u"grPlugin", u"", true}, {u"grIsDictionary", u"TRUE", true}});
  EXPECT_EQ(p.script->grPlugin, u"");
}

TEST(ValueRows, OtherNodesHaveNoRows) {
  PropertyTestProject p;
  EXPECT_TRUE(BuildValueRows(TNodeKind::Table, p.main, &p.project, kSources).rows.empty());
  EXPECT_TRUE(BuildValueRows(TNodeKind::TablesFolder, &p.project.tpTables, &p.project, kSources)
                  .rows.empty());
  // A null node gives no rows, even for a kind that normally has them.
  EXPECT_TRUE(BuildValueRows(TNodeKind::PointerList, nullptr, &p.project, kSources).rows.empty());
  // A pointer outside the project still gets its own rows, only no variables.
  TPointer stray;
  // Seven is the number of the pointer's own rows, from pnSrcTable to pnDestReference, as listed
  // in the pointer test above.
  EXPECT_EQ(BuildValueRows(TNodeKind::Pointer, &stray, &p.project, kSources).rows.size(), 7u);
}

TEST(ValueRows, LinkRowsOfferTablesAndOnlyOtherDictionaryGroups) {
  PropertyTestProject p;
  const TValueRows rows = RowsFor(p, Target::List);
  using Names = std::vector<std::u16string>;
  // Plain and Script are absent from the picks; the case table below expects both to be refused as
  // dictionaries for this list.
  EXPECT_EQ(PickList(*Find(rows, u"ptDictionary")), (Names{u"[None]", u"Dict", u"Words"}));
  EXPECT_EQ(PickList(*Find(rows, u"ptSrcTable")), (Names{u"[None]", u"Main", u"Kana"}));
  EXPECT_EQ(PickList(*Find(rows, u"ptBIG_ENDIAN")), (Names{u"FALSE", u"TRUE"}));
  EXPECT_EQ(PickList(*Find(rows, u"ptPointerSize")).size(), 7u);
  // A row for a free number has no picks, so an empty pick list means that any text may be tried,
  // not that nothing fits.
  EXPECT_TRUE(PickList(*Find(rows, u"ptReference")).empty());
  // The choices follow the project, so a table added later is offered at once.
  p.AddTable(u"Late");
  EXPECT_EQ(PickList(*Find(rows, u"ptDestTable")).back(), u"Late");
}

// One typed text and its outcome. A refused text has a message; an accepted one has none but may
// still leave the value as it was.
struct EditCase {
  Target target;
  std::u16string key;
  std::u16string text;
  std::u16string message;  // empty: accepted
  std::u16string shown;    // the row's display afterwards
  // False for a refusal, for a text equal to the present value and for a locked row.
  bool changed;
};

TEST(ValueCheck, TypedValuesAreCheckedAgainstTypeBoundsAndLists) {
  const std::u16string kAlignment = u"Value must be between 1 and 8.";
  const std::u16string kDecimal = u"Invalid decimal value.";
  const std::u16string kHex = u"Invalid hexadecimal value.";
  // Locked rows take a text silently: ptShiftLeft in List accepts 5 but goes on showing 0, while
  // the same text in Spare is stored. List matches ignore case and take the spelling of the list,
  // so "words" becomes "Words". Hexadecimal input obeys the same bounds as decimal: h1F is 31 and
  // fails the range 1 to 8. Bounds can depend on the list, as ptInterval starts at 5 for List but
  // takes -3 for Spare.
  const std::vector<EditCase> cases = {
      {Target::List, u"ptAlignment", u"h1F", kAlignment, u"1", false},
      {Target::List, u"ptAlignment", u"4", u"", u"4", true},
      {Target::List, u"ptAlignment", u"1", u"", u"1", false},
      {Target::List, u"ptAlignment", u"0", kAlignment, u"1", false},
      {Target::List, u"ptReference", u"1G", kDecimal, u"h1234", false},
      {Target::List, u"ptReference", u"hG", kHex, u"h1234", false},
      {Target::List, u"ptReference", u"h", kHex, u"h1234", false},
      {Target::List, u"ptReference", u"", kDecimal, u"h1234", false},
      {Target::List, u"ptReference", u"-1", u"", u"hFFFFFFFF", true},
      {Target::List, u"ptReference", u"$ff", u"", u"hFF", true},
      {Target::List, u"ptReference", u"h0000abcd", u"", u"hABCD", true},
      {Target::List, u"ptNotInSource", u"true", u"", u"TRUE", true},
      {Target::List, u"ptNotInSource", u"yes", u"String 'yes' is not in list.", u"FALSE", false},
      {Target::List, u"ptSeekSame", u"fAlSe", u"", u"FALSE", true},
      {Target::List, u"ptShiftLeft", u"5", u"", u"0", false},
      {Target::Spare, u"ptShiftLeft", u"5", u"", u"5", true},
      {Target::Spare, u"ptShiftLeft", u"32", u"Value must be between 0 and 31.", u"0", false},
      {Target::List, u"ptBIG_ENDIAN", u"TRUE", u"", u"FALSE", false},
      {Target::Spare, u"ptBIG_ENDIAN", u"TRUE", u"", u"TRUE", true},
      {Target::List, u"ptCharSize", u"2", u"", u"1", false},
      {Target::List, u"ptInterval", u"4", u"Value must be between 5 and 2147483647.", u"6", false},
      {Target::List, u"ptInterval", u"5", u"", u"5", true},
      {Target::Spare, u"ptInterval", u"-3", u"", u"-3", true},
      {Target::Spare, u"ptPointerSize", u"2 (SIGNED)", u"", u"2 (signed)", true},
      {Target::Spare, u"ptPointerSize", u"7", u"String '7' is not in list.", u"0", false},
      {Target::List, u"ptDictionary", u"words", u"", u"Words", true},
      {Target::List, u"ptDictionary", u"Plain", u"String 'Plain' is not in list.", u"[None]",
       false},
      {Target::List, u"ptDictionary", u"Script", u"String 'Script' is not in list.", u"[None]",
       false},
      {Target::List, u"ptDestTable", u"kana", u"", u"Kana", true},
      {Target::List, u"ptSrcTable", u"[none]", u"", u"[None]", true},
      {Target::List, u"ptDestStrLen", u"1025", u"Value must be between 0 and 1024.", u"0", false},
      {Target::List, u"ptDestPtrSize", u"1 (signed)", u"", u"1 (signed)", true},
      {Target::Pointer, u"Flag", u"-300", u"", u"-300", true},
      {Target::Pointer, u"Flag", u"40000", u"Value must be between -32768 and 32767.", u"-2",
       false},
      {Target::Pointer, u"Len", u"256", u"Value must be between 0 and 255.", u"5", false},
      {Target::Pointer, u"Len", u"hFF", u"", u"255", true},
      {Target::Pointer, u"pnSrcPtrPos", u"5", u"", u"h100", false},
      {Target::Pointer, u"pnDestPtrPos", u"-1", u"Value must be between 0 and 2147483647.", u"h100",
       false},
      {Target::Pointer, u"pnFixed", u"1", u"String '1' is not in list.", u"FALSE", false},
      {Target::Project, u"tpFlags", u"hFFFFFFFF", u"", u"hFFFFFFFF", true},
      {Target::Project, u"tpCodePage", u"437 (dos)", u"", u"437 (DOS)", true},
      {Target::Project, u"tpSourceROM", u"/no/such/game.rom",
       u"File '/no/such/game.rom' not found.", u"", false},
      {Target::Project, u"tpSourceROM", u"", u"", u"", false},
      {Target::Group, u"grPlugin", u"KANA.TPL", u"", u"kana.tpl", true},
      {Target::Group, u"grPlugin", u"none.tpl", u"String 'none.tpl' is not in list.", u"", false},
      {Target::Group, u"grIsDictionary", u"false", u"", u"FALSE", true},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key) + " <- '" + ToUtf8(c.text) + "'");
    // A new project for each case keeps an accepted edit from changing the starting value of the
    // next one.
    PropertyTestProject p;
    const TValueRows rows = RowsFor(p, c.target);
    const TValue* row = Find(rows, c.key);
    ASSERT_NE(row, nullptr);
    const TValueCheck result = CheckValue(*row, c.text);
    // Acceptance and an empty message must go together, so the table needs just the message to
    // express both.
    EXPECT_EQ(result.accepted, c.message.empty());
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.changed, c.changed);
    // Reads the row again after the check, which shows what the model now holds: the new value, or
    // the old one after a refusal.
    EXPECT_EQ(ValueText(*row), c.shown);
  }
}

TEST(ValueCheck, AcceptedValuesReachTheirFields) {
  PropertyTestProject p;
  const TValueRows list = RowsFor(p, Target::List);
  const TValueRows pointer = RowsFor(p, Target::Pointer);
  // ASSERT_NE returns without a value, so it can be used here just because the lambda returns
  // nothing. After a failure the test itself continues with the next call.
  auto set = [](const TValueRows& rows, std::u16string_view key, std::u16string_view text) {
    const TValue* row = Find(rows, key);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(CheckValue(*row, text).accepted) << ToUtf8(key);
  };
  set(list, u"ptAlignment", u"4");
  set(list, u"ptDestAlignment", u"3");
  set(list, u"ptDestSNESlorom", u"TRUE");
  set(list, u"ptDictionary", u"Dict");
  set(list, u"ptSrcTable", u"[None]");
  // Acceptance alone does not prove a write, since locked rows accept too; the fields themselves
  // are therefore compared.
  EXPECT_EQ(p.list->ptAlignment, 4);
  EXPECT_EQ(p.list->ptDest->ptDestAlignment, 3);
  EXPECT_TRUE(p.list->ptDest->ptDestSNESlorom);
  // A link is typed as a name but stored as a pointer to the object with that name, and [None] is
  // stored as null.
  EXPECT_EQ(p.list->ptDictionary, p.dict);
  EXPECT_EQ(p.list->ptSrcTable, nullptr);

  set(pointer, u"pnSrcTable", u"Kana");
  set(pointer, u"Flag", u"-300");  // hD4FE little-endian at offset 1
  set(pointer, u"Pre", u"h0102");  // offset 4, where the bytes before the pointer begin
  EXPECT_EQ(p.pointer->pnTable1, p.kana);
  // Len keeps 05 at offset 0, Flag takes offsets 1 and 2, the 00 at offset 3 is untouched, and Pre
  // stores h0102 low byte first as 02 01. The explicit length 6 is needed because the literal
  // contains a zero byte.
  EXPECT_EQ(p.pointer->pnParamData, std::string("\x05\xD4\xFE\x00\x02\x01", 6));
}

TEST(ValueCheck, ARefusalOfTheCheckedSetterLeavesTheModelAlone) {
  PropertyTestProject p;
  const TValueRows rows = RowsFor(p, Target::List);
  p.list->ptDest.reset();  // Toggle Insertion Fields ran while the rows were shown
  // The text 3 is a valid alignment, as the previous test shows, so the refusal comes from storing
  // it: the setter finds no ptDest to write to. It must neither crash nor create one, which the
  // last line checks.
  const TValueCheck result = CheckValue(*Find(rows, u"ptDestAlignment"), u"3");
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.message, u"Bad field value.");
  EXPECT_EQ(p.list->ptDest, nullptr);
}

TEST(ValueCheck, FileNameRowsTakeExistingFilesOrNothing) {
  test::TempFolder folder;
  // The file row accepts a path if the file exists, so the test needs a real file on disk.
  const std::u16string rom = FromUtf8(folder.WriteFile("game.rom", "ROM").string());
  PropertyTestProject p;
  const TValueRows rows = RowsFor(p, Target::Project);
  const TValue& row = rows.rows[1];
  // The row is taken by position, so its key is confirmed before anything is stored through it.
  ASSERT_EQ(row.Key, u"tpDestinationROM");
  EXPECT_TRUE(CheckValue(row, rom).changed);
  EXPECT_EQ(p.project.tpDestinationROM, rom);
  const std::u16string missing = rom + u".bak";
  EXPECT_EQ(CheckValue(row, missing).message, u"File '" + missing + u"' not found.");
  // The refused path must not clear or replace the one stored before.
  EXPECT_EQ(p.project.tpDestinationROM, rom);
  // An empty text skips the existence check and clears the field, which counts as a change.
  EXPECT_TRUE(CheckValue(row, u"").changed);
  EXPECT_EQ(p.project.tpDestinationROM, u"");
}

TEST(ValueCheck, EachReadingReportsOnlyItsOwnFailure) {
  PropertyTestProject p;
  const TValueRows rows = RowsFor(p, Target::List);
  // This fails as a hexadecimal number. The next reading, on another row, must not inherit the
  // error.
  EXPECT_FALSE(CheckValue(*Find(rows, u"ptReference"), u"hXYZ").accepted);
  const TValueCheck next = CheckValue(*Find(rows, u"ptStringLength"), u"12");
  EXPECT_TRUE(next.accepted) << ToUtf8(next.message);
  EXPECT_EQ(p.list->ptStringLength, 12);
}

// Covers the accepted spellings of a number and which of the two error flags a bad one sets. In
// the cases here a failed reading gives the value 0 and sets exactly one flag.
TEST(ReadTypedNumber, ReadsLikeTheIntegerConversion) {
  struct Case {
    std::u16string_view text;
    int32_t value;
    bool decimalError;
    bool hexError;
  };
  // Hexadecimal text may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648 is
  // already too large. Leading blanks are skipped before a decimal number but not before an h, and
  // trailing blanks are refused. The flag follows the form: h123456789 sets hexError, whereas
  // $100000000 and 1G0h set decimalError.
  const Case cases[] = {
      {u"12", 12, false, false},        {u"  12", 12, false, false},
      {u"+7", 7, false, false},         {u"-2147483648", INT32_MIN, false, false},
      {u"2147483648", 0, true, false},  {u"$1F", 31, false, false},
      {u"0x10", 16, false, false},      {u"-0X10", -16, false, false},
      {u"$FFFFFFFF", -1, false, false}, {u"$100000000", 0, true, false},
      {u"0x", 0, true, false},          {u"12 ", 0, true, false},
      {u"1G", 0, true, false},          {u"", 0, true, false},
      {u" h10", 0, true, false},        {u"h10", 16, false, false},
      {u"HFFFFFFFF", -1, false, false}, {u"h123456789", 0, false, true},
      {u"0100h", 256, false, false},    {u"FFH", 255, false, false},
      {u"1G0h", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    const TNumberTextResult result = ReadTypedNumber(c.text);
    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(result.decimalError, c.decimalError);
    EXPECT_EQ(result.hexError, c.hexError);
  }
}

}  // namespace
}  // namespace trelvan
