/*
 * Range-checks values on their way into a pointer table and picks the parameters that insertion
 * uses. The ptDest setters fill an existing TDestParams and do not create one, so ptDest has to be
 * assigned first. The Effective getters choose between ptDest and the source fields by the
 * presence of ptDest alone.
 */
#include "model/pointer_table.h"

namespace trelvan {
namespace {

// Both bounds are inclusive: with 1 and 8, the value 8 passes and 9 throws. The throw comes before
// the caller's assignment, which is how the old value survives.
int32_t Checked(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) throw EBadFieldValue();
  return value;
}

TDestParams& RequireDest(const std::unique_ptr<TDestParams>& dest) {
  if (!dest) throw EBadFieldValue();
  return *dest;
}

}  // namespace

// vrType indexes the sizes in TVariableType order, so vtSmallInt (3) gives 2 and vtLongInt (4)
// gives 4. A value of 5 or more gives 0 instead of reading past the array.
int32_t VariableTypeSize(uint8_t vrType) {
  static constexpr int32_t kSizes[] = {1, 2, 1, 2, 4};
  return vrType < 5 ? kSizes[vrType] : 0;
}

void TPointerTable::SetStringLength(int32_t value) {
  ptStringLength = Checked(value, 0, 1024);
}
void TPointerTable::SetPointerSize(int32_t value) {
  ptPointerSize = Checked(value, 0, 6);
}
void TPointerTable::SetAlignment(int32_t value) {
  ptAlignment = Checked(value, 1, 8);
}
void TPointerTable::SetCharSize(int32_t value) {
  ptCharSize = Checked(value, 1, 2);
}
void TPointerTable::SetShiftLeft(int32_t value) {
  // 31 is the largest count by which C++ can shift a 32-bit value; 32 would be undefined.
  ptShiftLeft = Checked(value, 0, 31);
}

void TPointerTable::SetDestReference(int32_t value) {
  RequireDest(ptDest).ptDestReference = value;
}
void TPointerTable::SetDestPtrSize(int32_t value) {
  RequireDest(ptDest).ptDestPtrSize = Checked(value, 0, 6);
}
void TPointerTable::SetDestStrLen(int32_t value) {
  RequireDest(ptDest).ptDestStrLen = Checked(value, 0, 1024);
}
void TPointerTable::SetDestAlignment(int32_t value) {
  RequireDest(ptDest).ptDestAlignment = Checked(value, 1, 8);
}
void TPointerTable::SetDestCharSize(int32_t value) {
  RequireDest(ptDest).ptDestCharSize = Checked(value, 1, 2);
}
void TPointerTable::SetDestShiftLeft(int32_t value) {
  RequireDest(ptDest).ptDestShiftLeft = Checked(value, 0, 31);
}
void TPointerTable::SetDestAutoPtrStart(bool value) {
  RequireDest(ptDest).ptDestAutoPtrStart = value;
}
void TPointerTable::SetDestSplittedPtrs(bool value) {
  RequireDest(ptDest).ptDestSplittedPtrs = value;
}
void TPointerTable::SetDestSNESlorom(bool value) {
  RequireDest(ptDest).ptDestSNESlorom = value;
}

int32_t TPointerTable::EffectiveReference() const {
  // There is no fallback for single fields: with ptReference at 512 and a newly made TDestParams,
  // the result is that object's 0, not 512.
  return ptDest ? ptDest->ptDestReference : ptReference;
}
int32_t TPointerTable::EffectivePtrSize() const {
  return ptDest ? ptDest->ptDestPtrSize : ptPointerSize;
}
int32_t TPointerTable::EffectiveStrLen() const {
  return ptDest ? ptDest->ptDestStrLen : ptStringLength;
}
int32_t TPointerTable::EffectiveAlignment() const {
  return ptDest ? ptDest->ptDestAlignment : ptAlignment;
}
int32_t TPointerTable::EffectiveCharSize() const {
  return ptDest ? ptDest->ptDestCharSize : ptCharSize;
}
int32_t TPointerTable::EffectiveShift() const {
  return ptDest ? ptDest->ptDestShiftLeft : ptShiftLeft;
}
bool TPointerTable::EffectiveAutoPtrStart() const {
  return ptDest ? ptDest->ptDestAutoPtrStart : ptAutoPtrStart;
}
bool TPointerTable::EffectiveSplit() const {
  return ptDest ? ptDest->ptDestSplittedPtrs : ptSplittedPtrs;
}
bool TPointerTable::EffectiveSNES() const {
  return ptDest ? ptDest->ptDestSNESlorom : ptSNESlorom;
}

}  // namespace trelvan
