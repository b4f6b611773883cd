#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/record_list.h"
#include "tables/table.h"

namespace trelvan {

struct TGroup;

/// Raised by the checked setters; the message is "Bad field value.".
class EBadFieldValue final : public std::runtime_error {
 public:
  EBadFieldValue() : std::runtime_error("Bad field value.") {}
  static constexpr char16_t kText[] = u"Bad field value.";
};

/// One string found at a pointer's target: original game bytes and the translation.
struct TString {
  std::string stOriginal{"\x65\x6C", 2};  ///< placeholder until a filler assigns it
  std::u16string stNew;
  /// The translation stays the original on purpose (names, numbers): the string counts as done.
  bool stKeepAsIs = false;
};
using TKStrings = TRecordList<TString>;

struct TPointer {
  int32_t pnPos = 0;           ///< shown as pnSrcPtrPos
  int32_t pnPtr = 0;           ///< target offset as read from the source ROM
  TTable* pnTable1 = nullptr;  ///< decoding table, shown as pnSrcTable
  TTable* pnTable2 = nullptr;  ///< encoding table, shown as pnDestTable
  int32_t pnReference = 0;     ///< shown as pnSrcReference
  bool pnFixed = false;
  int32_t pnInsertPos = 0;  ///< shown as pnDestPtrPos
  int32_t pnInsertRef = 0;  ///< shown as pnDestReference
  std::string pnParamData;  ///< bytes of the near-pointer variables
  TKStrings pnStrings;
};
using TPointers = TRecordList<TPointer>;

/// Variable kinds and their sizes in bytes.
enum TVariableType : uint8_t {
  vtByte = 0,
  vtWord = 1,
  vtShortInt = 2,
  vtSmallInt = 3,
  vtLongInt = 4
};
int32_t VariableTypeSize(uint8_t vrType);

struct TVariable {
  std::u16string vrName;
  bool vrBefore = false;
  uint8_t vrType = vtByte;
  int32_t vrFlags = 0;  ///< bit 0: big-endian; bit 1: the value is the string's size
};

/// The near-pointer variables of a pointer table with their layout counters.
struct TVariables {
  TRecordList<TVariable> items;
  int32_t vrBeforeBytes = 0;
  int32_t vrAfterUsed = 0;
  int32_t vrBeforeUsed = 0;
};

/// Separate parameters for writing the pointers back.
struct TDestParams {
  int32_t ptDestReference = 0;
  int32_t ptDestPtrSize = 0;
  int32_t ptDestStrLen = 0;
  int32_t ptDestAlignment = 1;
  int32_t ptDestCharSize = 1;
  int32_t ptDestShiftLeft = 0;
  bool ptDestAutoPtrStart = false;
  bool ptDestSplittedPtrs = false;
  bool ptDestSNESlorom = false;
};

struct TPointerTable {
  TGroup* ptGroup = nullptr;
  std::u16string ptName;
  TTable* ptSrcTable = nullptr;
  TTable* ptDestTable = nullptr;  ///< nil means ptSrcTable
  TGroup* ptDictionary = nullptr;
  int32_t ptReference = 0;
  int32_t ptStringLength = 0;
  int32_t ptPointerSize = 0;  ///< size code 0..6; 0: no pointers
  int32_t ptAlignment = 1;
  int32_t ptCharSize = 1;
  int32_t ptInterval = 0;
  int32_t ptShiftLeft = 0;
  bool ptBIG_ENDIAN = false;
  bool ptAutoPtrStart = false;
  bool ptSplittedPtrs = false;
  bool ptSNESlorom = false;
  bool ptPtrToPtr = false;
  bool ptAutoReference = false;
  bool ptSeekSame = true;
  bool ptNotInSource = false;
  TVariables ptVariables;
  TPointers ptPointers;
  std::unique_ptr<TDestParams> ptDest;
  int32_t ptItemIndex = -1;
  TPointer* ptCursor = nullptr;  ///< window lookup cache, never saved

  // Checked setters: out-of-range values raise EBadFieldValue and keep the old value.
  void SetStringLength(int32_t value);
  void SetPointerSize(int32_t value);
  void SetAlignment(int32_t value);
  void SetCharSize(int32_t value);
  void SetShiftLeft(int32_t value);
  // The ptDest setters also raise when the table has no TDestParams.
  void SetDestReference(int32_t value);
  void SetDestPtrSize(int32_t value);
  void SetDestStrLen(int32_t value);
  void SetDestAlignment(int32_t value);
  void SetDestCharSize(int32_t value);
  void SetDestShiftLeft(int32_t value);
  void SetDestAutoPtrStart(bool value);
  void SetDestSplittedPtrs(bool value);
  void SetDestSNESlorom(bool value);

  // Effective insertion parameters: ptDest when present, else the source fields.
  int32_t EffectiveReference() const;
  int32_t EffectivePtrSize() const;
  int32_t EffectiveStrLen() const;
  int32_t EffectiveAlignment() const;
  int32_t EffectiveCharSize() const;
  int32_t EffectiveShift() const;
  bool EffectiveAutoPtrStart() const;
  bool EffectiveSplit() const;
  bool EffectiveSNES() const;

  /// The table that encodes translations: ptDestTable, or ptSrcTable when that is nil.
  TTable* EncodingTable() const { return ptDestTable ? ptDestTable : ptSrcTable; }
};
using TPointerTables = TRecordList<TPointerTable>;

}  // namespace trelvan
