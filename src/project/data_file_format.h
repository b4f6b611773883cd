#pragma once

#include <cstdint>
#include <string_view>

namespace trelvan {

// Constants of the project data file shared by its writer and reader.

inline constexpr std::string_view kDataFileMagic = "TRELVAN7";

/// Code-page word: bits 0-1 select the code page, bits 2-17 carry its number when the
/// selector is 3, and bit 24 says that the project flag word follows.
inline constexpr uint32_t kCodePageSelectorMask = 0x3;
inline constexpr uint32_t kCodePageSelectorAnsi = 0;
inline constexpr uint32_t kCodePageSelectorUtf16 = 1;
inline constexpr uint32_t kCodePageSelectorShiftJis = 2;
inline constexpr uint32_t kCodePageSelectorNumber = 3;
inline constexpr uint32_t kCodePageWithFlags = 1u << 24;

/// Flag word of a pointer table as written (bit 31 set); older files hold ptBIG_ENDIAN there.
inline constexpr uint32_t kPtBigEndian = 1u << 0;
inline constexpr uint32_t kPtAutoPtrStart = 1u << 1;
inline constexpr uint32_t kPtSplittedPtrs = 1u << 2;
inline constexpr uint32_t kPtAutoReference = 1u << 3;
inline constexpr uint32_t kPtPtrToPtr = 1u << 4;
inline constexpr uint32_t kPtNoSeekSame = 1u << 5;
inline constexpr uint32_t kPtNotInSource = 1u << 6;
inline constexpr uint32_t kPtHasDest = 1u << 7;
inline constexpr uint32_t kPtSNESlorom = 1u << 8;
inline constexpr uint32_t kNewFlagWord = 1u << 31;

/// The last integer of the destination block.
inline constexpr uint32_t kDestSplittedPtrs = 1u << 0;
inline constexpr uint32_t kDestSNESlorom = 1u << 1;

/// Pointer flags: bit 0 pnFixed; bit 31 says that pnInsertPos and pnInsertRef follow.
inline constexpr uint32_t kPnFixed = 1u << 0;
inline constexpr uint32_t kPnHasInsertFields = 1u << 31;

/// The smallest number of bytes a record of the data file can take, used to refuse counts that
/// the rest of a file cannot hold before anything is allocated for them.
inline constexpr size_t kMinTableNameSize = 1;  // a lone 0x00
inline constexpr size_t kMinGroupSize = 1 + 1 + 4 + 4 + 4;
inline constexpr size_t kMinRangeSize = 4 + 4;
inline constexpr size_t kMinPtrTableSize = 2 + 4 * 4 + 7 * 4 + 4 + 4 + 3 * 4 + 4;
inline constexpr size_t kMinVariableSize = 1 + 4 + 4 + 4;
inline constexpr size_t kMinPointerSize = 3 * 4 + 4 + 2 * 4 + 4 + 4;

/// Extensions of the archive members.
inline constexpr std::u16string_view kTableMemberExt = u".tbl";
inline constexpr std::u16string_view kTextMemberExt = u".txt";
inline constexpr std::u16string_view kDataMemberExt = u".tdt";

}  // namespace trelvan
