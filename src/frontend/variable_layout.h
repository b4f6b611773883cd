#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/pointer_table.h"

namespace trelvan {

/// Where each near-pointer variable of `table` lies in a pointer's pnParamData, in the order of
/// ptVariables: 0-based offsets. The variables after the pointer start at 0; the first variable
/// before it jumps to ptInterval - vrBeforeBytes, where the bytes before the pointer begin.
std::vector<int32_t> NearVariableOffsets(const TPointerTable& table);

/// The little-endian value of a variable of type `vrType` at `offset` of `data`, signed for
/// ShortInt, SmallInt and LongInt; nothing when the bytes do not lie wholly inside `data` or
/// the type is unknown.
std::optional<int32_t> ReadNearVariable(const std::string& data, int32_t offset, uint8_t vrType);

/// Stores `value` cut to the width of `vrType` at `offset` of `data`, little-endian. False, and
/// `data` unchanged, when the bytes do not lie wholly inside it or the type is unknown.
bool WriteNearVariable(std::string& data, int32_t offset, uint8_t vrType, int32_t value);

}  // namespace trelvan
