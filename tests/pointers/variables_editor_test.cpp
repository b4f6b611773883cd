/*
 * Exercises the editing of variables that lie on either side of a pointer, using lists built in
 * memory. The tests fill a TVariables, open a TVariablesEditor on it with an interval in bytes,
 * edit one side and read back its bytes, used bytes, names and flags. Both sides share the
 * interval, so bytes given to one are taken from the other, and the bytes a side already uses
 * limit what can be added or retyped there. Edits stay inside the editor until Apply writes them
 * to a list.
 */
#include "pointers/variables_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/utf.h"

namespace trelvan {
namespace {

constexpr TVarSide kAfter = TVarSide::After;
constexpr TVarSide kBefore = TVarSide::Before;

// One input row. `flags` comes last and has a default so that rows can leave it out.
struct VarSpec {
  const char16_t* name;
  bool before;
  uint8_t type;
  int32_t flags = 0;
};

// Adds the size of each row to the used total of its own side, so a Word before the pointer adds 2
// to vrBeforeUsed. `beforeBytes` is stored unchecked, which lets a test pass values outside the
// interval, such as -2 or 10.
TVariables MakeVariables(const std::vector<VarSpec>& specs, int32_t beforeBytes) {
  TVariables variables;
  for (const VarSpec& spec : specs) {
    TVariable* variable = variables.items.Add();
    variable->vrName = spec.name;
    variable->vrBefore = spec.before;
    variable->vrType = spec.type;
    variable->vrFlags = spec.flags;
    (spec.before ? variables.vrBeforeUsed : variables.vrAfterUsed) += VariableTypeSize(spec.type);
  }
  variables.vrBeforeBytes = beforeBytes;
  return variables;
}

// Reduces one side to its names in list order, so that a single comparison checks both membership
// and order.
std::vector<std::u16string> Names(const TVariablesEditor& editor, TVarSide side) {
  std::vector<std::u16string> names;
  for (const TEditedVariable& variable : editor.Variables(side)) names.push_back(variable.name);
  return names;
}

TEST(VariablesEditor, OpeningSplitsTheIntervalAndSortsTheVariablesBySide) {
  struct Case {
    int32_t interval, beforeBytes, after, before;
  };
  // The bytes before the pointer are clamped to 0..interval and the rest goes after it: 8 with 3
  // gives 5 and 3, 8 with -2 gives 8 and 0, 8 with 10 gives 0 and 8. A negative interval counts as
  // 0, leaving both sides without room.
  const Case cases[] = {
      {8, 3, 5, 3}, {8, 0, 8, 0}, {8, -2, 8, 0}, {8, 10, 0, 8}, {-5, 2, 0, 0}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.interval << "/" << c.beforeBytes);
    const TVariables split = MakeVariables({}, c.beforeBytes);
    const TVariablesEditor editor(split, c.interval);
    EXPECT_EQ(editor.Bytes(kAfter), c.after);
    EXPECT_EQ(editor.Bytes(kBefore), c.before);
  }

  // The sides alternate in the list, so the split has to keep the relative order within each side.
  // The sizes fill both exactly: Byte and LongInt take 1 + 4 = 5 bytes after the pointer, Word and
  // Byte take 2 + 1 = 3 before it.
  const TVariables mixed = MakeVariables({{u"A", true, vtWord},
                                          {u"B", false, vtByte, 3},
                                          {u"C", true, vtByte},
                                          {u"D", false, vtLongInt}},
                                         3);
  const TVariablesEditor editor(mixed, 8);
  EXPECT_EQ(Names(editor, kAfter), (std::vector<std::u16string>{u"B", u"D"}));
  EXPECT_EQ(Names(editor, kBefore), (std::vector<std::u16string>{u"A", u"C"}));
  EXPECT_EQ(editor.Variables(kAfter)[0], (TEditedVariable{u"B", vtByte, 3}));
  EXPECT_EQ(editor.Used(kAfter), 5);
  EXPECT_EQ(editor.Used(kBefore), 3);
  // Sorting the variables into two sides is not an edit, so a freshly opened editor has nothing to
  // apply.
  EXPECT_FALSE(editor.Changed());
  EXPECT_TRUE(editor.Applied());
}

TEST(VariablesEditor, UsedBytesAreRecountedFromTheVariables) {
  // The stored totals are overwritten with wrong values below. The editor must arrive at 2 for the
  // Word and 1 for the Byte from the variables themselves, because its room checks depend on these
  // sums.
  TVariables stale = MakeVariables({{u"A", false, vtWord}, {u"B", true, vtByte}}, 2);
  stale.vrAfterUsed = 0;
  stale.vrBeforeUsed = 7;
  const TVariablesEditor editor(stale, 6);
  EXPECT_EQ(editor.Used(kAfter), 2);
  EXPECT_EQ(editor.Used(kBefore), 1);
}

TEST(VariablesEditor, WithoutIntervalNothingCanBeAdded) {
  TVariables empty;
  // An interval of 0 leaves no byte on either side, so even the one-byte variable that Add creates
  // cannot fit and -1 comes back instead of an index.
  TVariablesEditor editor(empty, 0);
  EXPECT_EQ(editor.Add(kAfter), -1);
  EXPECT_EQ(editor.Add(kBefore), -1);
  EXPECT_TRUE(editor.Variables(kAfter).empty());
  EXPECT_TRUE(editor.Variables(kBefore).empty());
  EXPECT_FALSE(editor.Changed());
}

TEST(VariablesEditor, AddStopsWhenTheSideIsFullAndTypesMustFit) {
  TVariables empty;
  TVariablesEditor editor(empty, 4);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(editor.Add(kAfter), i);
  EXPECT_EQ(editor.Used(kAfter), 3);
  // A type change is measured with the old size taken out: 3 - 1 + 4 = 6 bytes exceed the 4
  // available. The refusal leaves the old type in place.
  EXPECT_FALSE(editor.SetType(kAfter, 1, vtLongInt));
  EXPECT_EQ(editor.Variables(kAfter)[1].type, vtByte);

  EXPECT_EQ(editor.Add(kAfter), 3);
  EXPECT_EQ(editor.Add(kAfter), -1);
  EXPECT_EQ(editor.Add(kBefore), -1);  // all four bytes lie after the pointer
  EXPECT_EQ(editor.Used(kAfter), 4);
  // The side is full, and a Word in place of a Byte would need 4 - 1 + 2 = 5 bytes.
  EXPECT_FALSE(editor.SetType(kAfter, 0, vtWord));
  EXPECT_TRUE(editor.SetType(kAfter, 0, vtShortInt));  // same size fits

  // Removing the last entry returns the index of the one before it. It also frees a byte, so the
  // SmallInt below fits exactly: 3 - 1 + 2 = 4.
  EXPECT_EQ(editor.Remove(kAfter, 3), 2);
  EXPECT_TRUE(editor.SetType(kAfter, 2, vtSmallInt));
  EXPECT_EQ(editor.Used(kAfter), 4);
  EXPECT_FALSE(editor.SetType(kAfter, 2, 5));  // no such type
  EXPECT_EQ(editor.Variables(kAfter)[2], (TEditedVariable{u"Value3", vtSmallInt, 0}));
}

TEST(VariablesEditor, AddNamesTheVariableAfterTheFirstFreeNumberOfEitherSide) {
  struct Case {
    std::vector<VarSpec> existing;
    const char16_t* expected;
  };
  // Numbers are tried upwards from 1 and gaps are filled, so Value1 and Value3 lead to Value2. A
  // name on the other side also blocks its number, while a different case or a leading zero does
  // not.
  const Case cases[] = {
      {{}, u"Value1"},
      {{{u"Value1", false, vtByte}, {u"Value3", false, vtByte}}, u"Value2"},
      {{{u"Value1", false, vtByte}, {u"Value2", true, vtByte}}, u"Value3"},
      {{{u"value1", false, vtByte}}, u"Value1"},  // names compare exactly
      {{{u"Value01", false, vtByte}}, u"Value1"},
  };
  for (const Case& c : cases) {
    // Four bytes before the pointer leave room for the new Byte in each case, so the name is the
    // one thing that varies.
    TVariables variables = MakeVariables(c.existing, 4);
    TVariablesEditor editor(variables, 8);
    const int32_t index = editor.Add(kBefore);
    // Must stop the test on -1, which would become a huge index in the cast below.
    ASSERT_GE(index, 0);
    const TEditedVariable& added = editor.Variables(kBefore)[static_cast<size_t>(index)];
    EXPECT_EQ(added, (TEditedVariable{c.expected, vtByte, 0})) << ToUtf8(c.expected);
    EXPECT_TRUE(editor.Changed());
    EXPECT_FALSE(editor.Applied());
  }
}

TEST(VariablesEditor, TypedByteCountsKeepBothSidesRoomForTheirVariables) {
  // Interval 8; a Byte after the pointer, a Word before it.
  constexpr TBytesText kKept = TBytesText::Kept;
  constexpr TBytesText kCorrected = TBytesText::Corrected;
  struct Case {
    TVarSide side;
    const char16_t* text;
    TBytesText result;
    int32_t after, before;
  };
  // The Byte and the Word reserve 1 and 2 bytes, so the after side can range over 1..6 and the
  // before side over 2..7. Text outside that range, or not a number, is Corrected. An "h" in
  // either case starts a hexadecimal number; hFFFFFFFF ends at the lower bound like -3, whereas
  // the oversized decimal ends at the upper bound 6.
  const Case cases[] = {
      {kBefore, u"3", kKept, 5, 3},
      {kBefore, u"1", kCorrected, 6, 2},  // raised to the used bytes
      {kBefore, u"h5", kKept, 3, 5},
      {kBefore, u"H7", kKept, 1, 7},
      {kBefore, u"8", kCorrected, 1, 7},  // the Byte after the pointer keeps its room
      {kBefore, u"abc", kCorrected, 6, 2},
      {kBefore, u"", kCorrected, 6, 2},
      {kBefore, u"-3", kCorrected, 6, 2},
      {kBefore, u"hFFFFFFFF", kCorrected, 6, 2},
      {kAfter, u"0", kCorrected, 1, 7},
      {kAfter, u"4", kKept, 4, 4},
      {kAfter, u"9999999999", kCorrected, 6, 2},
      {kAfter, u"h", TBytesText::Incomplete, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    TVariables variables = MakeVariables({{u"A", false, vtByte}, {u"B", true, vtWord}}, 4);
    TVariablesEditor editor(variables, 8);
    EXPECT_EQ(editor.SetBytesText(c.side, c.text), c.result);
    EXPECT_EQ(editor.Bytes(kAfter), c.after);
    EXPECT_EQ(editor.Bytes(kBefore), c.before);
    // Accepted text marks the editor changed even if the split stays the same, as with "4" on a
    // side that already has 4 bytes. A lone "h" leaves both the split and the mark alone.
    EXPECT_EQ(editor.Changed(), c.result != TBytesText::Incomplete);
  }
}

TEST(VariablesEditor, TheIntervalExampleSplitsFiveToThree) {
  TVariables empty;
  TVariablesEditor editor(empty, 8);
  editor.SetBytes(kBefore, 3);
  EXPECT_EQ(editor.Bytes(kAfter), 5);
  EXPECT_EQ(editor.Bytes(kBefore), 3);
  // Without variables nothing is reserved, so 12 is cut to the whole interval and the other side
  // drops to 0.
  editor.SetBytes(kAfter, 12);
  EXPECT_EQ(editor.Bytes(kAfter), 8);
  EXPECT_EQ(editor.Bytes(kBefore), 0);
}

TEST(VariablesEditor, MovesKeepTheirPlaceAtTheEnds) {
  TVariables variables =
      MakeVariables({{u"A", false, vtByte}, {u"B", false, vtByte}, {u"C", false, vtByte}}, 0);
  TVariablesEditor editor(variables, 4);
  // A move returns the index where the variable ends up. At either end, and for an index past the
  // list such as 7, it returns the index it was given and does not count as a change.
  EXPECT_EQ(editor.MoveUp(kAfter, 0), 0);
  EXPECT_EQ(editor.MoveDown(kAfter, 2), 2);
  EXPECT_EQ(editor.MoveDown(kAfter, 7), 7);
  EXPECT_FALSE(editor.Changed());

  // Each move swaps two neighbours: A B C becomes B A C, then moving C up gives B C A.
  EXPECT_EQ(editor.MoveDown(kAfter, 0), 1);
  EXPECT_EQ(Names(editor, kAfter), (std::vector<std::u16string>{u"B", u"A", u"C"}));
  EXPECT_EQ(editor.MoveUp(kAfter, 2), 1);
  EXPECT_EQ(Names(editor, kAfter), (std::vector<std::u16string>{u"B", u"C", u"A"}));
  EXPECT_TRUE(editor.Changed());
}

TEST(VariablesEditor, RemoveSelectsTheNextThenThePreviousAndFreesTheBytes) {
  TVariables variables =
      MakeVariables({{u"A", true, vtByte}, {u"B", true, vtWord}, {u"C", true, vtLongInt}}, 8);
  TVariablesEditor editor(variables, 8);
  // The returned index is the next selection. Removing B lets C slide into index 1, and the used
  // bytes fall from 7 to 5; removing C then leaves A at index 0.
  EXPECT_EQ(editor.Remove(kBefore, 1), 1);
  EXPECT_EQ(editor.Used(kBefore), 5);
  EXPECT_EQ(editor.Remove(kBefore, 1), 0);
  EXPECT_EQ(editor.Used(kBefore), 1);
  // -1 stands both for an index outside the list and for a side that has just become empty.
  EXPECT_EQ(editor.Remove(kBefore, 5), -1);
  EXPECT_EQ(editor.Remove(kBefore, 0), -1);
  EXPECT_EQ(editor.Used(kBefore), 0);
  EXPECT_TRUE(editor.Variables(kBefore).empty());
}

TEST(VariablesEditor, FlagsSetAndClearTheirBits) {
  TVariables variables = MakeVariables({{u"A", false, vtWord, 4}}, 0);
  TVariablesEditor editor(variables, 4);
  editor.SetFlag(kAfter, 0, kVarStringSize, true);
  editor.SetFlag(kAfter, 0, kVarBigEndian, true);
  // Bit 4 comes from the input and must survive. Setting both flags gives 4 | 3 = 7, and clearing
  // kVarStringSize takes away 2 and leaves 5.
  EXPECT_EQ(editor.Variables(kAfter)[0].flags, 4 | 3);
  editor.SetFlag(kAfter, 0, kVarStringSize, false);
  EXPECT_EQ(editor.Variables(kAfter)[0].flags, 4 | 1);
  EXPECT_TRUE(editor.Changed());
}

TEST(VariablesEditor, RenameRefusesTheNameOfAnyOtherVariable) {
  struct Case {
    TVarSide side;
    int32_t index;
    const char16_t* name;
    TRenameResult result;
    const char16_t* after;  // the name the variable has afterwards
  };
  // Names must be unique across both sides, compared exactly, so "value2" is accepted beside
  // "Value2". A variable's own name is Unchanged rather than Duplicate, and an empty name is
  // ignored.
  const Case cases[] = {
      {kAfter, 0, u"Value2", TRenameResult::Duplicate, u"Value1"},  // the other page's
      {kAfter, 0, u"Other", TRenameResult::Duplicate, u"Value1"},
      {kAfter, 0, u"value2", TRenameResult::Renamed, u"value2"},
      {kAfter, 0, u"Value1", TRenameResult::Unchanged, u"Value1"},
      {kBefore, 0, u"", TRenameResult::Unchanged, u"Value2"},
      {kBefore, 0, u"Length", TRenameResult::Renamed, u"Length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    TVariables variables = MakeVariables(
        {{u"Value1", false, vtByte}, {u"Other", false, vtByte}, {u"Value2", true, vtByte}}, 4);
    TVariablesEditor editor(variables, 8);
    EXPECT_EQ(editor.Rename(c.side, c.index, c.name), c.result);
    EXPECT_EQ(editor.Variables(c.side)[static_cast<size_t>(c.index)].name, c.after);
    EXPECT_EQ(editor.Changed(), c.result == TRenameResult::Renamed);
  }
}

TEST(VariablesEditor, ApplyPutsTheVariablesAfterThePointerFirst) {
  TVariables variables = MakeVariables({{u"Old", false, vtByte}}, 0);
  TVariablesEditor editor(variables, 8);
  // Has to come before the first Add on this side, which starts with 0 bytes and would refuse it.
  editor.SetBytesText(kBefore, u"3");
  editor.Add(kBefore);
  editor.SetType(kBefore, 0, vtWord);
  editor.Add(kAfter);
  editor.Add(kBefore);
  editor.SetFlag(kBefore, 1, kVarBigEndian, true);
  // Puts Value3 ahead of Value1, so the applied list must follow the edited order and not the
  // order of creation.
  editor.MoveUp(kBefore, 1);

  // The list keeps its variables until Apply.
  ASSERT_EQ(variables.items.Count(), 1);
  // Edits so far have touched the editor's own state, so dropping the editor here would leave the
  // list as it was.
  EXPECT_EQ(variables.vrBeforeBytes, 0);

  editor.Apply(variables);
  struct Expected {
    const char16_t* name;
    bool before;
    uint8_t type;
    int32_t flags;
  };
  const Expected expected[] = {{u"Old", false, vtByte, 0},
                               {u"Value2", false, vtByte, 0},
                               {u"Value3", true, vtByte, kVarBigEndian},
                               {u"Value1", true, vtWord, 0}};
  // Stops the test on a wrong count before the loop asks for items by index.
  ASSERT_EQ(variables.items.Count(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const TVariable& v = *variables.items.ItemAt(i);
    const Expected& e = expected[i];
    EXPECT_EQ(v.vrName, e.name);
    EXPECT_EQ(v.vrBefore, e.before) << i;
    EXPECT_EQ(v.vrType, e.type) << i;
    EXPECT_EQ(v.vrFlags, e.flags) << i;
  }
  EXPECT_EQ(variables.vrBeforeBytes, 3);
  EXPECT_EQ(variables.vrAfterUsed, 2);
  EXPECT_EQ(variables.vrBeforeUsed, 3);
  // The two states are independent: Apply settles what is pending, but Changed still tells that
  // something was edited since opening.
  EXPECT_TRUE(editor.Applied());
  EXPECT_TRUE(editor.Changed());
}

}  // namespace
}  // namespace trelvan
