#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelvan {

/// A text file brought in by the user: a byte-order mark or a "cp" header line decides its code
/// page, else `codePage`. Nothing when it is no regular file, cannot be read or is too large to
/// be a text anyone exchanges; the caller reports that.
std::optional<std::u16string> ReadTextFile(const std::u16string& fileName, uint32_t codePage);

/// The bytes of a text file in `codePage`: a byte-order mark for the Unicode pages, a "cp"
/// header line for the others only where the text could be taken for one. A text with
/// characters the page lacks is written as UTF-8 with its mark instead, so no character is
/// lost.
std::string EncodeTextFile(std::u16string_view text, uint32_t codePage);

/// Writes EncodeTextFile atomically; false leaves any old file as it was.
[[nodiscard]] bool WriteTextFile(const std::u16string& fileName, std::u16string_view text,
                                 uint32_t codePage);

}  // namespace trelvan
