#pragma once

#include <cstdint>
#include <string>

#include "model/pointer_table.h"
#include "tables/table.h"

namespace trelvan {

/// The codes of the table's first line-break entry as code escapes ("/FE"), or of the second
/// one with `second` when the table has more than one; empty without line-break entries.
std::u16string LineBreakCodesText(const TTable& table, bool second);

/// What a cleared translation holds: the destination table's first terminator as code
/// escapes, or nothing without a table or terminator.
std::u16string ClearedTranslation(const TTable* destinationTable);

/// Whether a near-pointer variable of `list` is marked "String Size".
bool HasStringSizeVariable(const TPointerTable& list);

/// Writes `encodedLength` into every near-pointer variable of `list` marked "String Size", in
/// the pointer's parameter bytes, little-endian in the variable's width (the length cut to it).
/// Bytes beyond the parameter data are never written. True when a byte changed.
bool UpdateStringSizeVariables(const TPointerTable& list, TPointer& pointer, int32_t encodedLength);

}  // namespace trelvan
