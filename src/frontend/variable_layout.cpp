/*
 * Finds where the near-pointer variables lie in a pointer's data and converts them between
 * little-endian bytes and int32_t. Offsets from NearVariableOffsets are meant for ReadNearVariable
 * and WriteNearVariable, which both check them with Fits before touching a byte.
 */
#include "frontend/variable_layout.h"

#include <iterator>

namespace trelvan {
namespace {

// The sum is taken in 64 bits, so an offset near INT32_MAX cannot wrap past the check.
bool Fits(const std::string& data, int32_t offset, int32_t size) {
  return size > 0 && offset >= 0 && static_cast<int64_t>(offset) + size <= std::ssize(data);
}

bool IsSigned(uint8_t vrType) {
  return vrType == vtShortInt || vrType == vtSmallInt || vrType == vtLongInt;
}

}  // namespace

std::vector<int32_t> NearVariableOffsets(const TPointerTable& table) {
  std::vector<int32_t> offsets;
  const TVariables& variables = table.ptVariables;
  int64_t position = 0;
  bool beforeReached = false;
  for (const TVariable& variable : variables.items) {
    // Only the first such variable jumps: with ptInterval 8 and vrBeforeBytes 4 it lies at 4, and
    // later ones follow on from there.
    if (variable.vrBefore && !beforeReached) {
      beforeReached = true;
      position = int64_t{table.ptInterval} - variables.vrBeforeBytes;
    }
    // Absurd counters from a damaged file must not wrap into a valid-looking offset.
    offsets.push_back(position < 0 || position > INT32_MAX ? -1 : static_cast<int32_t>(position));
    position += VariableTypeSize(variable.vrType);
  }
  // Unusable positions stay in the list as -1, which Fits refuses, so indexes keep matching
  // ptVariables.
  return offsets;
}

std::optional<int32_t> ReadNearVariable(const std::string& data, int32_t offset, uint8_t vrType) {
  const int32_t size = VariableTypeSize(vrType);
  if (!Fits(data, offset, size)) return std::nullopt;
  uint32_t value = 0;
  // Runs from the highest byte down: 34 12 gives 0x1234. The cast to uint8_t keeps a negative char
  // from filling the upper bits.
  for (int32_t i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<uint8_t>(data[static_cast<size_t>(offset + i)]);
  }
  // Copies the sign bit upwards: the single byte 0xFE has sign 0x80, gets 0xFFFFFF00 added and
  // becomes -2. Four bytes already fill the result.
  if (IsSigned(vrType) && size < 4) {
    const uint32_t sign = 1u << (size * 8 - 1);
    if (value & sign) value |= ~((sign << 1) - 1);
  }
  return static_cast<int32_t>(value);
}

bool WriteNearVariable(std::string& data, int32_t offset, uint8_t vrType, int32_t value) {
  const int32_t size = VariableTypeSize(vrType);
  if (!Fits(data, offset, size)) return false;
  auto bits = static_cast<uint32_t>(value);
  // Bits above the width are dropped: 300 stored in one byte becomes 44.
  for (int32_t i = 0; i < size; ++i, bits >>= 8) {
    data[static_cast<size_t>(offset + i)] = static_cast<char>(bits & 0xFF);
  }
  return true;
}

}  // namespace trelvan
