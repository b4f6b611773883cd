#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/pointer_table.h"
#include "model/project.h"

namespace trelvan {

/// One string of a list beside its translation.
struct TBilingualRow {
  std::u16string original;  ///< as the source pane shows it
  std::u16string translation;
};

/// Every string of `list` in list order (through its pointers), the original decoded with the
/// pointer's source table and the project's line-break display flag.
std::vector<TBilingualRow> BilingualRows(const TProject& project, const TPointerTable& list);

/// The rows as a CSV that spreadsheets open as it is: UTF-8 with a byte-order mark, a header
/// row "Original,Translation", records ending with CR LF, and a field quoted (inner quotes
/// doubled) when it holds a quote, a comma or a line end. Line breaks inside a text stay as
/// they are.
std::string BilingualCsv(const std::vector<TBilingualRow>& rows);

/// Writes BilingualCsv atomically; false leaves any old file as it was.
[[nodiscard]] bool WriteBilingualCsv(const std::filesystem::path& path,
                                     const std::vector<TBilingualRow>& rows);

}  // namespace trelvan
