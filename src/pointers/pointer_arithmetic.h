#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/pointer_table.h"

namespace trelvan {

// Pointer values are 32-bit; additions and shifts wrap modulo 2^32. Readers never look outside
// the image they are given and writers never write outside it: a pointer (or one of its split
// parts, its second pointer, its data block) that does not lie wholly inside is left alone.
// Reading always uses the source fields of the table, writing always the effective ones.

/// Offset given for a pointer whose bytes do not lie wholly inside the image.
inline constexpr int32_t kUnreadableOffset = -1;

/// Byte count of a pointer size code: 1..4 for codes 1..4, 1 and 2 for the signed codes 5 and
/// 6, 0 for code 0 (no pointers) and for codes outside 0..6.
int32_t PointerByteCount(int32_t sizeCode);

/// `value` rounded up to a multiple of `alignment`; alignments below 2 leave it as it is.
int64_t AlignUp(int64_t value, int32_t alignment);

/// The byte-order swap of a size code: 2 and 6 exchange the two low bytes and clear the rest,
/// 3 exchanges bytes 0 and 2 and clears byte 3, 4 reverses all four, 1 and 5 change nothing.
uint32_t SwapPointerBytes(uint32_t value, int32_t sizeCode);

/// SNES LoROM bus address to ROM offset, and back. No header offset, no bank base.
uint32_t SnesToOffset(uint32_t busAddress);
uint32_t OffsetToSnes(uint32_t offset);

/// What a pointer read gives.
struct TPointerValue {
  int32_t offset = kUnreadableOffset;  ///< the ROM offset pointed to
  int32_t base = 0;                    ///< the reference that was added (stored in pnReference)
  bool valid = false;                  ///< false: the bytes were not inside the image
};

/// Reads the pointer at `position`. With ptAutoReference the base is `referenceInput`, else
/// ptReference; the base is reported even when the bytes are outside the image.
/// A shift outside 0..31 counts as 0 (NormalizeShift stores that in the table).
TPointerValue ReadPointer(const TPointerTable& table, std::span<const uint8_t> rom,
                          int32_t position, int32_t referenceInput);

/// Reads a pointer whose bytes are split over parallel arrays `distance` bytes apart.
TPointerValue ReadSplitPointer(const TPointerTable& table, std::span<const uint8_t> rom,
                               int32_t position, int32_t distance, int32_t referenceInput);

/// Writes a pointer to `target` relative to `base` at `writePosition`; `ownPosition` is the
/// position an auto-start pointer is relative to. Returns false, writing nothing, when the
/// pointer bytes would not lie wholly inside the image.
bool WritePointer(const TPointerTable& table, std::span<uint8_t> rom, int32_t ownPosition,
                  int32_t writePosition, int32_t target, int32_t base);

/// Writes a split pointer (the inverse of ReadSplitPointer). Returns false, writing nothing,
/// when any part would lie outside the image.
bool WriteSplitPointer(const TPointerTable& table, std::span<uint8_t> rom, int32_t distance,
                       int32_t writePosition, int32_t target, int32_t base);

/// The near-pointer data block around the pointer at `position`: ptInterval bytes, first the
/// ones after the pointer, then the vrBeforeBytes ones before it. Empty without pointers, with
/// ptInterval <= 0, or when the block would not lie wholly inside the image.
std::string ReadNearData(const TPointerTable& table, std::span<const uint8_t> rom,
                         int32_t position);

/// Writes the pointer's pnParamData around its pnInsertPos (effective size code, not split,
/// at least one variable, non-empty block). Never copies more than the block holds; a part that
/// would leave the image is skipped. Returns true when everything due was written.
bool WriteNearData(const TPointerTable& table, std::span<uint8_t> rom, const TPointer& pointer);

/// Where extraction finds a pointer's text.
struct TTextOffset {
  int32_t pointer = kUnreadableOffset;  ///< the first value read: pnPtr of a new pointer
  int32_t text = kUnreadableOffset;     ///< the text offset (behind the second pointer if any)
  int32_t base = 0;                     ///< base of the read, for pnReference
  bool valid = false;                   ///< false: a pointer lay outside the image
};

/// The text offset of the entry at `position`: the position itself without pointers, else the
/// (split) pointer read there; with ptPtrToPtr the pointer found leads to a second pointer of
/// the same format (read as an ordinary pointer) whose value is the text offset.
TTextOffset TextOffset(const TPointerTable& table, std::span<const uint8_t> rom, int32_t position,
                       int32_t referenceInput);

/// Distance from one entry to the next when listing a range with the source fields: 1 for
/// split pointers, else the byte count + ptInterval; without pointers ptStringLength +
/// ptInterval. 0 for text-direct tables without fixed length (the strings decide). Callers that
/// loop must not rely on it being positive: ptInterval is not range checked.
int32_t PointerStep(const TPointerTable& table);

/// The same rule on the effective fields, used to lay out insertion positions.
int32_t InsertionStep(const TPointerTable& table);

/// The slot a second pointer takes in front of its text on insertion (ptPtrToPtr): the
/// effective byte count rounded up to the effective alignment.
int32_t SecondPointerSlot(const TPointerTable& table);

/// Writes a pointer back after insertion placed its text (or its second pointer) at `placed`:
/// sets pnPtr, writes the (split) pointer at pnInsertPos with base pnInsertRef and, for
/// ptPtrToPtr tables that are not split, the second pointer at `placed` leading to
/// `placed` + SecondPointerSlot. `placed` < 0 means the text found no room: pnPtr becomes -1 and
/// nothing is written. Returns false when some pointer bytes would have left the image.
bool WriteInsertedPointer(const TPointerTable& table, std::span<uint8_t> rom, TPointer& pointer,
                          int32_t placed);

/// Resets a shift outside 0..31 to 0 in the table, as the readers assume.
void NormalizeShift(TPointerTable& table);

}  // namespace trelvan
