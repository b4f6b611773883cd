/*
 * Checks how a TPointerTable guards and resolves its parameters. Setter cases pair a setter with a
 * reader and a closed range, and ExpectRange drives such a pair through its limits and through
 * values beyond them. The destination cases read through ptDest, so a TDestParams has to be
 * attached before they run. Further tests cover the destination setters without that record, the
 * Effective getters with and without it, the choice of encoding table, and the state of a new
 * string record.
 */
#include "model/pointer_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trelvan {
namespace {

// One checked field: a setter, a reader and the closed range from low to high that the setter
// accepts. std::function takes the pointer to member function and calls it with the table as its
// first argument.
struct SetterCase {
  const char* field;
  std::function<void(TPointerTable&, int32_t)> set;
  std::function<int32_t(const TPointerTable&)> get;
  int32_t low;
  int32_t high;
};

// Each field's accepted range; the source fields need no TDestParams, the others do.
std::vector<SetterCase> SourceSetters() {
  return {
      {"ptStringLength", &TPointerTable::SetStringLength,
       [](const TPointerTable& t) { return t.ptStringLength; }, 0, 1024},
      {"ptPointerSize", &TPointerTable::SetPointerSize,
       [](const TPointerTable& t) { return t.ptPointerSize; }, 0, 6},
      {"ptAlignment", &TPointerTable::SetAlignment,
       [](const TPointerTable& t) { return t.ptAlignment; }, 1, 8},
      {"ptCharSize", &TPointerTable::SetCharSize,
       [](const TPointerTable& t) { return t.ptCharSize; }, 1, 2},
      {"ptShiftLeft", &TPointerTable::SetShiftLeft,
       [](const TPointerTable& t) { return t.ptShiftLeft; }, 0, 31},
  };
}

// The readers dereference ptDest without a check, so these cases may run only on a table that
// already owns a TDestParams.
std::vector<SetterCase> DestSetters() {
  return {
      {"ptDestPtrSize", &TPointerTable::SetDestPtrSize,
       [](const TPointerTable& t) { return t.ptDest->ptDestPtrSize; }, 0, 6},
      {"ptDestStrLen", &TPointerTable::SetDestStrLen,
       [](const TPointerTable& t) { return t.ptDest->ptDestStrLen; }, 0, 1024},
      {"ptDestAlignment", &TPointerTable::SetDestAlignment,
       [](const TPointerTable& t) { return t.ptDest->ptDestAlignment; }, 1, 8},
      {"ptDestCharSize", &TPointerTable::SetDestCharSize,
       [](const TPointerTable& t) { return t.ptDest->ptDestCharSize; }, 1, 2},
      {"ptDestShiftLeft", &TPointerTable::SetDestShiftLeft,
       [](const TPointerTable& t) { return t.ptDest->ptDestShiftLeft; }, 0, 31},
  };
}

// Both limits are written and read back first. The field is left at high, so a refused write that
// still stored something would show in the last comparison.
void ExpectRange(TPointerTable& table, const SetterCase& c) {
  SCOPED_TRACE(c.field);
  c.set(table, c.low);
  EXPECT_EQ(c.get(table), c.low);
  c.set(table, c.high);
  EXPECT_EQ(c.get(table), c.high);
  // For a range of 1 to 2 the refused values are 0, 3 and the two extremes of int32_t. The low
  // bits of INT32_MIN are zero, so a setter that narrowed the value before comparing would take it
  // for an allowed 0 in the fields that start at 0.
  for (int32_t bad : {c.low - 1, c.high + 1, INT32_MIN, INT32_MAX}) {
    // A try block rather than EXPECT_THROW, because the message text is compared as well as the
    // type.
    try {
      c.set(table, bad);
      // ADD_FAILURE does not end the function, so the stored value is still compared after a
      // wrongly accepted one.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const EBadFieldValue& e) {
      EXPECT_STREQ(e.what(), "Bad field value.");
    }
    EXPECT_EQ(c.get(table), c.high) << "the refused value " << bad << " replaced the old one";
  }
}

TEST(CheckedSetters, AcceptTheirRangeAndRefuseTheRestKeepingTheOldValue) {
  TPointerTable table;
  for (const SetterCase& c : SourceSetters()) ExpectRange(table, c);
  table.ptDest = std::make_unique<TDestParams>();
  for (const SetterCase& c : DestSetters()) ExpectRange(table, c);
}

TEST(CheckedSetters, CharSizeThreeIsRefused) {
  TPointerTable table;
  table.SetCharSize(2);
  // A setter that clamped 3 to 2 would leave the same value behind, so the exception is what tells
  // a refusal from a clamp.
  EXPECT_THROW(table.SetCharSize(3), EBadFieldValue);
  EXPECT_EQ(table.ptCharSize, 2);
}

TEST(CheckedSetters, EveryDestSetterRefusesWithoutDestParams) {
  TPointerTable table;
  // The numbers lie inside the accepted ranges, so the missing ptDest is the one reason left for a
  // refusal.
  const std::function<void()> calls[] = {
      [&] { table.SetDestReference(5); },       [&] { table.SetDestPtrSize(1); },
      [&] { table.SetDestStrLen(1); },          [&] { table.SetDestAlignment(1); },
      [&] { table.SetDestCharSize(1); },        [&] { table.SetDestShiftLeft(0); },
      [&] { table.SetDestAutoPtrStart(true); }, [&] { table.SetDestSplittedPtrs(true); },
      [&] { table.SetDestSNESlorom(true); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    EXPECT_THROW(calls[i](), EBadFieldValue) << "setter " << i;
  }
  // A refused call must not create the record as a side effect.
  EXPECT_EQ(table.ptDest, nullptr);
}

TEST(CheckedSetters, DestReferenceAndSwitchesTakeAnyValue) {
  TPointerTable table;
  table.ptDest = std::make_unique<TDestParams>();
  // The reference has no range check: even the lowest int32_t is stored as given.
  table.SetDestReference(INT32_MIN);
  table.SetDestAutoPtrStart(true);
  table.SetDestSplittedPtrs(true);
  table.SetDestSNESlorom(true);
  EXPECT_EQ(table.ptDest->ptDestReference, INT32_MIN);
  EXPECT_TRUE(table.ptDest->ptDestAutoPtrStart);
  EXPECT_TRUE(table.ptDest->ptDestSplittedPtrs);
  EXPECT_TRUE(table.ptDest->ptDestSNESlorom);
}

TEST(EffectiveParameters, ComeFromDestParamsWhenPresentElseFromTheSourceFields) {
  TPointerTable table;
  table.ptReference = 0x100;
  table.ptPointerSize = 2;
  table.ptStringLength = 16;
  table.ptAlignment = 2;
  table.ptCharSize = 1;
  table.ptShiftLeft = 1;
  table.ptAutoPtrStart = true;
  table.ptSplittedPtrs = false;
  table.ptSNESlorom = true;

  // With ptDest still null, the getters answer from the source fields set above.
  EXPECT_EQ(table.EffectiveReference(), 0x100);
  EXPECT_EQ(table.EffectivePtrSize(), 2);
  EXPECT_EQ(table.EffectiveStrLen(), 16);
  EXPECT_EQ(table.EffectiveAlignment(), 2);
  EXPECT_EQ(table.EffectiveCharSize(), 1);
  EXPECT_EQ(table.EffectiveShift(), 1);
  EXPECT_TRUE(table.EffectiveAutoPtrStart());
  EXPECT_FALSE(table.EffectiveSplit());
  EXPECT_TRUE(table.EffectiveSNES());

  // The values follow the member order: reference, pointer size, string length, alignment,
  // character size, shift, then the three switches. Each one differs from its source counterpart,
  // so a getter that still read the source field would fail here.
  table.ptDest = std::make_unique<TDestParams>(TDestParams{-7, 4, 32, 4, 2, 3, false, true, false});
  EXPECT_EQ(table.EffectiveReference(), -7);
  EXPECT_EQ(table.EffectivePtrSize(), 4);
  EXPECT_EQ(table.EffectiveStrLen(), 32);
  EXPECT_EQ(table.EffectiveAlignment(), 4);
  EXPECT_EQ(table.EffectiveCharSize(), 2);
  EXPECT_EQ(table.EffectiveShift(), 3);
  EXPECT_FALSE(table.EffectiveAutoPtrStart());
  EXPECT_TRUE(table.EffectiveSplit());
  EXPECT_FALSE(table.EffectiveSNES());
}

TEST(EncodingTable, IsTheDestTableOrElseTheSourceTable) {
  TTable source, dest;
  TPointerTable table;
  // The links are plain addresses of locals, which the table does not own; source and dest are
  // declared before it and so outlive it.
  table.ptSrcTable = &source;
  EXPECT_EQ(table.EncodingTable(), &source);
  table.ptDestTable = &dest;
  EXPECT_EQ(table.EncodingTable(), &dest);
}

TEST(Records, ANewStringKeepsItsPlaceholderBytesAndAVariableTypeHasItsSize) {
  TPointer pointer;
  const TString* string = pointer.pnStrings.Add();
  EXPECT_EQ(string->stOriginal, std::string("\x65\x6C", 2));
  EXPECT_TRUE(string->stNew.empty());
  // Indexed by type: types 0 to 4 have the sizes 1, 2, 1, 2 and 4.
  const int32_t sizes[] = {1, 2, 1, 2, 4};
  for (uint8_t type = 0; type < 5; ++type) EXPECT_EQ(VariableTypeSize(type), sizes[type]);
  // The first number past the known types gives 0 rather than an exception.
  EXPECT_EQ(VariableTypeSize(5), 0);
}

}  // namespace
}  // namespace trelvan
