#pragma once

#include <cstdint>
#include <string>

#include "model/project.h"

namespace trelvan {

/// Why a dictionary group's options cannot drive a run. Values a project file can hold but the
/// options dialog would refuse.
enum class TDictOptionsProblem : uint8_t {
  None,
  WordLength,  ///< grDictMaxWordLen is 0 or less
  EmptyCode,   ///< a code size outside 1-4 and no first bytes: every code would be empty
};

/// Generation needs a maximal word length above 0.
TDictOptionsProblem CheckGenerationOptions(const TGroup& dictionary);
/// Dictionary To TBL needs codes that are not empty.
TDictOptionsProblem CheckCodeOptions(const TGroup& dictionary);

/// The code of the dictionary string at `index`: the first bytes, then the low grDictCodeSize
/// bytes of grDictCodeOrigin + index (most significant first when big-endian). A code size
/// outside 1-4 leaves the first bytes alone; the counter wraps around.
std::string DictionaryCode(const TGroup& dictionary, int32_t index);

/// `text` without the one terminator escape at its end that generation put there (the first
/// terminator of pnTable1) or, failing that, one of `textTable`'s terminators in chain order.
/// Unchanged with flag bit 1 or when no escape matches.
std::u16string WithoutTerminatorEscape(const TProject& project, const TPointer& pointer,
                                       const TTable* textTable, std::u16string text);

/// What Dictionary To TBL did to the table's characters.
struct TDictToTableResult {
  TDictOptionsProblem problem = TDictOptionsProblem::None;
  int32_t added = 0;
  int32_t changed = 0;
  int32_t removed = 0;
  /// Words left out because their text holds U+FFFD, which a TBL file cannot keep.
  int32_t refused = 0;
};

/// Turns each dictionary string into the character entry of its code in grDictTable: found by
/// code or appended, its text the string's translation without the terminator escape, removed
/// when that text is empty or holds U+FFFD (counted as refused). Other entries stay. Does nothing without grDictTable, or with a
/// problem in the options (reported in the result).
TDictToTableResult DictionaryToTable(const TProject& project, TGroup& dictionary);

}  // namespace trelvan
