#pragma once

#include <string>
#include <vector>

#include "dict/word_search.h"
#include "model/project.h"

namespace trelvan {

/// Bit 1 of tpFlags: dictionary entries are written without terminator escapes.
inline constexpr int32_t kNoDictTerminatorFlag = 2;

/// What generation puts behind a word in `pointer`'s string: the escape of the first terminator
/// of pnTable1, or nothing (flag bit 1, no table, no terminator).
std::u16string TerminatorSuffix(const TProject& project, const TPointer& pointer);

/// Writes the words, in the given order, into the dictionary group's strings: word k into
/// slot k followed by its terminator suffix, an empty word once the words run out; words beyond
/// the slots are dropped.
void WriteDictionaryWords(const TProject& project, TGroup& dictionary,
                          const std::vector<TDictWord>& words);

}  // namespace trelvan
