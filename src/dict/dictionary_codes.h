#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/project.h"

namespace trelvan {

/// Why a dictionary group's options cannot drive a run. Values a project file can hold but the
/// options dialog would refuse.
enum class TDictOptionsProblem : uint8_t {
  None,
  WordLength,    ///< grDictMaxWordLen is 0 or less
  EmptyCode,     ///< a code size outside 1-4 and no first bytes: every code would be empty
  TooManyCodes,  ///< more dictionary strings than different codes: codes would come round
};

/// Generation needs a maximal word length above 0.
TDictOptionsProblem CheckGenerationOptions(const TGroup& dictionary);
/// Dictionary To TBL needs codes that are not empty, and a code of its own for every
/// dictionary string.
TDictOptionsProblem CheckCodeOptions(const TGroup& dictionary);

/// How many different codes the options can give: 256 to the power of the code size, or 1 when
/// the size is outside 1-4 (every code is the first bytes alone).
int64_t DictionaryCodeCount(const TGroup& dictionary);

/// The code of the dictionary string at `index`: the first bytes, then the low grDictCodeSize
/// bytes of grDictCodeOrigin + index (most significant first when big-endian). A code size
/// outside 1-4 leaves the first bytes alone; the counter wraps around.
std::string DictionaryCode(const TGroup& dictionary, int32_t index);

/// `text` without the one terminator escape at its end that generation put there (the first
/// terminator of pnTable1) or, failing that, one of `textTable`'s terminators in chain order.
/// Unchanged with flag bit 1 or when no escape matches.
std::u16string WithoutTerminatorEscape(const TProject& project, const TPointer& pointer,
                                       const TTable* textTable, std::u16string text);

/// A character of the dictionary table that a dictionary code would take over.
struct TReplacedCharacter {
  std::string code;
  std::u16string text;
};

/// The characters as TBL lines joined by ", " ("41=A, 42=B"), at most `limit` of them and then
/// "…" for the rest.
std::u16string ReplacedCharactersText(const std::vector<TReplacedCharacter>& characters,
                                      size_t limit);

/// What Dictionary To TBL did to the table's characters.
struct TDictToTableResult {
  TDictOptionsProblem problem = TDictOptionsProblem::None;
  /// The table's own characters (texts too short to be words of this dictionary) whose codes
  /// are dictionary codes and that the run would change or remove. Without leave to replace
  /// them, nothing was written when this is not empty.
  std::vector<TReplacedCharacter> replaced;
  int32_t added = 0;
  int32_t changed = 0;
  int32_t removed = 0;
  /// Words left out because their text holds U+FFFD or a lone surrogate, which a TBL file
  /// cannot keep.
  int32_t refused = 0;
};

/// Turns each dictionary string into the character entry of its code in grDictTable: found by
/// code or appended, its text the string's translation without the terminator escape, removed
/// when that text is empty or holds U+FFFD or a lone surrogate (counted as refused). Other
/// entries stay. Does nothing without grDictTable or with a problem in the options, and, unless
/// `replaceCharacters`, when it would replace characters of the table's own (both reported in
/// the result).
TDictToTableResult DictionaryToTable(const TProject& project, TGroup& dictionary,
                                     bool replaceCharacters = false);

}  // namespace trelvan
