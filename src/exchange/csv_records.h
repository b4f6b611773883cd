#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// The records of a CSV file as spreadsheets save it: UTF-8 with or without a byte-order mark,
/// fields separated by commas or by semicolons (whichever the first line uses outside quotes),
/// records ending with CR LF or LF, fields in double quotes holding separators, line ends and
/// doubled quotes. Nothing when the bytes are no UTF-8 or a quote is never closed.
std::optional<std::vector<std::vector<std::u16string>>> ReadCsvRecords(std::string_view bytes);

}  // namespace trelvan
