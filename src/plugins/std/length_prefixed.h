#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin_kit.h"

/// Strings stored behind a little-endian length field of `width` bytes (1 or 2) that counts
/// the bytes of the text after it.
namespace trelvan::stdplugins {

/// `count` strings one after another from `offset`; a fixed `size` > 0 keeps them inside
/// that slot. Texts are clipped at the slot or image end; a length field that does not fit
/// reads as an empty string. Records the bytes taken in State().taken. Nil outside the image.
TTextStrings* ReadLengthPrefixed(int32_t offset, int32_t size, int width, int count);

/// Each string behind its length field; a text longer than the field can count is cut.
/// With MaxCodes > 0 the result is cut to fit and zero-padded to exactly MaxCodes bytes.
int32_t WriteLengthPrefixed(const TTextStrings* list, int width, const uint8_t** data);

}  // namespace trelvan::stdplugins
