/*
 * Converts between pointer bytes in a ROM image and the offsets they stand for, moves the data
 * bytes around pointers, and computes the steps from one pointer to the next. A read goes from
 * bytes through byte order, SNES mapping and shift to the base; a write goes from the target back
 * to bytes. Sign extension and counting from the pointer's own position apply only to pointers
 * that are not split. Reads use the table's plain fields while writes take most settings from its
 * Effective methods, so the two can differ. Each range is checked before its bytes are touched.
 */
#include "pointers/pointer_arithmetic.h"

#include <algorithm>

namespace trelvan {
namespace {

// Positions are computed in 64 bits so that position + length cannot wrap past the check.
bool Inside(size_t romSize, int64_t position, int64_t length) {
  return position >= 0 && length >= 0 && position + length <= static_cast<int64_t>(romSize);
}

uint32_t ReadLE(std::span<const uint8_t> rom, int64_t position, int32_t count) {
  uint32_t value = 0;
  // The highest byte is taken first: the bytes 34 12 give 0x12 and then 0x1200 | 0x34 = 0x1234.
  for (int32_t i = count - 1; i >= 0; --i) value = (value << 8) | rom[position + i];
  return value;
}

void WriteLE(std::span<uint8_t> rom, int64_t position, int32_t count, uint32_t value) {
  // Only the low `count` bytes are stored: 0x12345 with a count of 2 gives the bytes 45 23.
  for (int32_t i = 0; i < count; ++i) rom[position + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t ValidShift(int32_t shift) {
  // C++ leaves a 32-bit shift by a negative count or by 32 and more undefined, so such a count
  // means no shift.
  return shift >= 0 && shift <= 31 ? shift : 0;
}

uint32_t SignExtend(uint32_t value, int32_t sizeCode) {
  // Codes 5 and 6 are the signed forms of 1 and 2 bytes: 0xFE becomes 0xFFFFFFFE, which is -2.
  if (sizeCode == 5) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value)));
  if (sizeCode == 6)
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
  return value;
}

// Step 8 of a read: the reference, fixed or per pointer.
TPointerValue AddBase(const TPointerTable& table, uint32_t value, int32_t referenceInput) {
  TPointerValue result;
  result.base = table.ptAutoReference ? referenceInput : table.ptReference;
  // The sum is unsigned so that wrapping is defined: 0xFFFFFFFE with a base of 100 gives 98.
  result.offset = static_cast<int32_t>(value + static_cast<uint32_t>(result.base));
  result.valid = true;
  return result;
}

TPointerValue Unreadable(const TPointerTable& table, int32_t referenceInput) {
  TPointerValue result;
  // The base is chosen as in AddBase even here, because TextOffset passes it on for a failed read
  // too.
  result.base = table.ptAutoReference ? referenceInput : table.ptReference;
  return result;
}

int32_t BeforeBytes(const TPointerTable& table) {
  // The interval bounds this count, so interval minus before is never negative; the inner max
  // keeps the upper bound of clamp from falling below 0.
  return std::clamp(table.ptVariables.vrBeforeBytes, 0, std::max(table.ptInterval, 0));
}

int32_t StepFor(int32_t sizeCode, bool split, int32_t stringLength, int32_t interval) {
  // For split pointers the interval is the distance between the parts of one pointer, so the next
  // one starts a byte further on. Otherwise it is the gap: 2 bytes with an interval of 4 step by
  // 6.
  if (sizeCode >= 1) return split ? 1 : PointerByteCount(sizeCode) + interval;
  if (stringLength > 0) return stringLength + interval;
  return 0;
}

}  // namespace

int32_t PointerByteCount(int32_t sizeCode) {
  if (sizeCode >= 1 && sizeCode <= 4) return sizeCode;
  if (sizeCode == 5 || sizeCode == 6) return sizeCode - 4;
  return 0;
}

int64_t AlignUp(int64_t value, int32_t alignment) {
  if (alignment < 2) return value;
  // The remainder takes the sign of the value: 5 aligned to 4 has rest 1 and gives 8, while -5 has
  // rest -1 and gives -4.
  const int64_t rest = value % alignment;
  if (rest == 0) return value;
  return rest > 0 ? value + (alignment - rest) : value - rest;
}

uint32_t SwapPointerBytes(uint32_t value, int32_t sizeCode) {
  // Bits above the pointer's size are dropped for 2 and 3 bytes, so a read has to swap before it
  // extends the sign. With 3 bytes the middle one stays in place: 0x123456 becomes 0x563412.
  switch (sizeCode) {
    case 2:
    case 6:
      return ((value & 0xFF) << 8) | ((value >> 8) & 0xFF);
    case 3:
      return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
    case 4:
      return (value << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
    default:
      return value;
  }
}

uint32_t SnesToOffset(uint32_t busAddress) {
  // Each bank holds 0x8000 bytes and bit 15 of the address is dropped: 0x018123 gives 0x8000 |
  // 0x0123 = 0x8123.
  return ((busAddress >> 16) << 15) | (busAddress & 0x7FFF);
}

uint32_t OffsetToSnes(uint32_t offset) {
  // Bit 15 is set because LoROM data appears in the upper half of a bank: 0x8123 gives 0x018123.
  return (offset & 0x7FFF) | ((offset >> 15) << 16) | 0x8000;
}

TPointerValue ReadPointer(const TPointerTable& table, std::span<const uint8_t> rom,
                          int32_t position, int32_t referenceInput) {
  const int32_t code = table.ptPointerSize;
  const int32_t count = PointerByteCount(code);
  // A count of 0 stands for a size code outside 1 to 6.
  if (count == 0 || !Inside(rom.size(), position, count)) return Unreadable(table, referenceInput);
  uint32_t value = ReadLE(rom, position, count);
  if (table.ptBIG_ENDIAN) value = SwapPointerBytes(value, code);
  value = SignExtend(value, code);
  if (table.ptSNESlorom) value = SnesToOffset(value);
  value <<= ValidShift(table.ptShiftLeft);
  // The position is added after the shift, so it is not scaled with the stored value.
  if (table.ptAutoPtrStart) value += static_cast<uint32_t>(position);
  return AddBase(table, value, referenceInput);
}

TPointerValue ReadSplitPointer(const TPointerTable& table, std::span<const uint8_t> rom,
                               int32_t position, int32_t distance, int32_t referenceInput) {
  const int32_t code = table.ptPointerSize;
  const int32_t count = PointerByteCount(code);
  const int64_t p = position;
  const int64_t d = distance;
  uint32_t value = 0;
  if (code == 3 || code == 4) {
    // Two parts: a byte or word at p and a word at p + d.
    const int32_t lowCount = code == 4 ? 2 : (table.ptBIG_ENDIAN ? 1 : 2);
    const int32_t highCount = code == 4 ? 2 : (table.ptBIG_ENDIAN ? 2 : 1);
    if (!Inside(rom.size(), p, lowCount) || !Inside(rom.size(), p + d, highCount))
      return Unreadable(table, referenceInput);
    // Big-endian with 3 bytes, 12 at p and 34 56 at p + d join to 0x563412, which the swap below
    // turns into 0x123456.
    value = ReadLE(rom, p, lowCount) | (ReadLE(rom, p + d, highCount) << (8 * lowCount));
  } else if (count > 0) {
    // The distance can be negative, so every position is checked on its own instead of only the
    // last.
    for (int32_t i = 0; i < count; ++i)
      if (!Inside(rom.size(), p + i * d, 1)) return Unreadable(table, referenceInput);
    for (int32_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(rom[p + i * d]) << (8 * i);
  } else {
    return Unreadable(table, referenceInput);
  }
  if (table.ptBIG_ENDIAN) value = SwapPointerBytes(value, code);
  if (table.ptSNESlorom) value = SnesToOffset(value);
  value <<= ValidShift(table.ptShiftLeft);
  return AddBase(table, value, referenceInput);
}

// ownPosition only enters the value of a pointer that counts from itself; writePosition only
// decides where the bytes go.
bool WritePointer(const TPointerTable& table, std::span<uint8_t> rom, int32_t ownPosition,
                  int32_t writePosition, int32_t target, int32_t base) {
  const int32_t code = table.EffectivePtrSize();
  const int32_t count = PointerByteCount(code);
  if (count == 0 || !Inside(rom.size(), writePosition, count)) return false;
  uint32_t value = static_cast<uint32_t>(target) - static_cast<uint32_t>(base);
  value = SignExtend(value, code);
  if (table.EffectiveAutoPtrStart()) value -= static_cast<uint32_t>(ownPosition);
  // The low bits are lost here: a difference of 0x1235 with a shift of 2 is stored as 0x48D and
  // reads back as 0x1234.
  value >>= ValidShift(table.EffectiveShift());
  if (table.EffectiveSNES()) value = OffsetToSnes(value);
  if (table.ptBIG_ENDIAN) value = SwapPointerBytes(value, code);
  WriteLE(rom, writePosition, count, value);
  return true;
}

bool WriteSplitPointer(const TPointerTable& table, std::span<uint8_t> rom, int32_t distance,
                       int32_t writePosition, int32_t target, int32_t base) {
  const int32_t code = table.EffectivePtrSize();
  const int32_t count = PointerByteCount(code);
  if (count == 0) return false;
  const int64_t p = writePosition;
  const int64_t d = distance;
  uint32_t value = static_cast<uint32_t>(target) - static_cast<uint32_t>(base);
  value >>= ValidShift(table.EffectiveShift());
  if (table.EffectiveSNES()) value = OffsetToSnes(value);
  if (table.ptBIG_ENDIAN) value = SwapPointerBytes(value, code);
  if (code == 3 || code == 4) {
    const int32_t lowCount = code == 4 ? 2 : (table.ptBIG_ENDIAN ? 1 : 2);
    const int32_t highCount = code == 4 ? 2 : (table.ptBIG_ENDIAN ? 2 : 1);
    // Both parts are checked before either is written, so a refusal leaves the image as it was;
    // the byte loops below keep the same rule.
    if (!Inside(rom.size(), p, lowCount) || !Inside(rom.size(), p + d, highCount)) return false;
    WriteLE(rom, p, lowCount, value);
    // Little-endian with 3 bytes, 0x123456 puts 56 34 at p and 12 at p + d.
    WriteLE(rom, p + d, highCount, value >> (8 * lowCount));
    return true;
  }
  for (int32_t i = 0; i < count; ++i)
    if (!Inside(rom.size(), p + i * d, 1)) return false;
  for (int32_t i = 0; i < count; ++i) rom[p + i * d] = static_cast<uint8_t>(value >> (8 * i));
  return true;
}

std::string ReadNearData(const TPointerTable& table, std::span<const uint8_t> rom,
                         int32_t position) {
  const int32_t count = PointerByteCount(table.ptPointerSize);
  if (table.ptPointerSize < 1 || count == 0 || table.ptInterval <= 0) return {};
  const int32_t before = BeforeBytes(table);
  const int32_t after = table.ptInterval - before;
  const int64_t afterStart = static_cast<int64_t>(position) + count;
  const int64_t beforeStart = static_cast<int64_t>(position) - before;
  // A block is read whole or not at all; RereadNearData takes the empty result as a sign to keep
  // the old data.
  if (!Inside(rom.size(), afterStart, after) || !Inside(rom.size(), beforeStart, before)) return {};
  std::string block;
  block.reserve(table.ptInterval);
  // For a 2-byte pointer at 10 with an interval of 5, 2 of them before, the block holds bytes 12
  // to 14 and then 8 and 9.
  block.append(reinterpret_cast<const char*>(rom.data() + afterStart), after);
  block.append(reinterpret_cast<const char*>(rom.data() + beforeStart), before);
  return block;
}

bool WriteNearData(const TPointerTable& table, std::span<uint8_t> rom, const TPointer& pointer) {
  const int32_t count = PointerByteCount(table.EffectivePtrSize());
  // Having nothing to write counts as success.
  if (table.EffectiveSplit() || table.EffectivePtrSize() < 1 || count == 0 ||
      table.ptVariables.items.Empty() || pointer.pnParamData.empty() || table.ptInterval <= 0)
    return true;
  const std::string& block = pointer.pnParamData;
  const int32_t before = BeforeBytes(table);
  const int32_t after = table.ptInterval - before;
  const int64_t blockSize = static_cast<int64_t>(block.size());
  const int64_t afterLength = std::min<int64_t>(after, blockSize);
  // A block shorter than the interval fills the side after the pointer first: 4 bytes with 3 after
  // and 2 before give 3 and 1.
  const int64_t beforeLength = std::clamp<int64_t>(blockSize - after, 0, before);
  const int64_t afterStart = static_cast<int64_t>(pointer.pnInsertPos) + count;
  const int64_t beforeStart = static_cast<int64_t>(pointer.pnInsertPos) - before;
  bool complete = true;
  // The sides are written independently, so false can mean that one of them is already in the
  // image.
  if (Inside(rom.size(), afterStart, afterLength))
    std::copy_n(block.data(), afterLength, rom.data() + afterStart);
  else
    complete = false;
  if (Inside(rom.size(), beforeStart, beforeLength))
    std::copy_n(block.data() + after, beforeLength, rom.data() + beforeStart);
  else
    complete = false;
  return complete;
}

TTextOffset TextOffset(const TPointerTable& table, std::span<const uint8_t> rom, int32_t position,
                       int32_t referenceInput) {
  TTextOffset result;
  if (table.ptPointerSize < 1) {
    // Without pointer bytes the position itself is where the text lies.
    result.pointer = result.text = position;
    result.valid = true;
    return result;
  }
  const TPointerValue first =
      table.ptSplittedPtrs
          ? ReadSplitPointer(table, rom, position, table.ptInterval, referenceInput)
          : ReadPointer(table, rom, position, referenceInput);
  result.pointer = first.offset;
  result.base = first.base;
  result.valid = first.valid;
  result.text = first.offset;
  if (first.valid && table.ptPtrToPtr) {
    // The second pointer is read whole even when the first is split, and its own position is the
    // offset the first one gave.
    const TPointerValue second = ReadPointer(table, rom, first.offset, referenceInput);
    result.text = second.offset;
    result.base = second.base;
    result.valid = second.valid;
  }
  return result;
}

int32_t PointerStep(const TPointerTable& table) {
  return StepFor(table.ptPointerSize, table.ptSplittedPtrs, table.ptStringLength, table.ptInterval);
}

int32_t InsertionStep(const TPointerTable& table) {
  return StepFor(table.EffectivePtrSize(), table.EffectiveSplit(), table.EffectiveStrLen(),
                 table.ptInterval);
}

int32_t SecondPointerSlot(const TPointerTable& table) {
  // The text begins at the first aligned offset behind the second pointer: 3 bytes with an
  // alignment of 4 take a slot of 4.
  return static_cast<int32_t>(
      AlignUp(PointerByteCount(table.EffectivePtrSize()), table.EffectiveAlignment()));
}

bool WriteInsertedPointer(const TPointerTable& table, std::span<uint8_t> rom, TPointer& pointer,
                          int32_t placed) {
  // A negative place means the string has none; the pointer is marked with -1, its bytes in the
  // image stay, and this is no failure.
  if (placed < 0) {
    pointer.pnPtr = -1;
    return true;
  }
  pointer.pnPtr = placed;
  if (table.EffectivePtrSize() < 1) return true;
  if (table.EffectiveSplit())
    return WriteSplitPointer(table, rom, table.ptInterval, pointer.pnInsertPos, placed,
                             pointer.pnInsertRef);
  bool written = WritePointer(table, rom, pointer.pnInsertPos, pointer.pnInsertPos, placed,
                              pointer.pnInsertRef);
  if (table.ptPtrToPtr) {
    // `placed` is where the second pointer goes and the text follows its slot: 0x100 with a slot
    // of 4 gives 0x104.
    const int32_t text = static_cast<int32_t>(static_cast<uint32_t>(placed) +
                                              static_cast<uint32_t>(SecondPointerSlot(table)));
    // The call stands before `&& written` so that the second pointer is written even when the
    // first one failed.
    written = WritePointer(table, rom, placed, placed, text, pointer.pnInsertRef) && written;
  }
  return written;
}

void NormalizeShift(TPointerTable& table) {
  // ValidShift already treats such a count as 0 at each use; this makes the stored field agree
  // with it.
  if (table.ptShiftLeft < 0 || table.ptShiftLeft > 31) table.ptShiftLeft = 0;
}

}  // namespace trelvan
