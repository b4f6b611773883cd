#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// A number of a list file: 1 to 8 hexadecimal digits without prefix, the empty text being 0.
/// Eight digits from 80000000 on wrap to negative values. Nothing for anything else.
std::optional<int32_t> ParseListHex(std::u16string_view text);

/// `text` without leading and trailing blanks and control characters.
std::u16string_view TrimListText(std::u16string_view text);

/// The two number texts of a list line, trimmed.
struct TListLine {
  std::u16string start;
  std::u16string finish;
};

/// A pointer list line: start and finish around the first "-", or the whole line as both.
TListLine SplitPointerListLine(std::u16string_view line);

/// An insert range line: start and finish around the first "-"; without "-" the start is
/// empty (0) and the whole line the finish.
TListLine SplitRangeListLine(std::u16string_view line);

/// True for a line with nothing but blanks: list readers skip it instead of reading it as
/// offset 0.
bool IsBlankListLine(std::u16string_view line);

/// Reads a list file as lines: a byte-order mark or a code-page header line decides the code
/// page, else `codePage`. Reports LoadFileError in a message box and gives nothing when the
/// file cannot be read.
std::optional<std::vector<std::u16string>> ReadListFile(const std::u16string& fileName,
                                                        uint32_t codePage);

}  // namespace trelvan
