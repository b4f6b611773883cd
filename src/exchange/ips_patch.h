#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trelvan {

/// The IPS patch that turns `source` into `target`: records of at most 65,535 bytes, run-length
/// records for runs of one byte where they are shorter, and a truncation record when the
/// target is shorter. Bytes beyond the end of the source are always written, so that appliers
/// that do not zero-fill still give the target. No record starts at 0x454F46, which readers
/// take for the end marker "EOF".
/// IPS offsets have three bytes: a target that differs from the source at 16 MiB or beyond, or
/// a shorter target of 16 MiB or more, gives nothing and a message in `error`.
std::optional<std::string> MakeIpsPatch(std::string_view source, std::string_view target,
                                        std::u16string& error);

}  // namespace trelvan
