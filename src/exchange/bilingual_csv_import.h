#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"

namespace trelvan {

/// A translation the import writes into a string of the list.
struct TCsvTranslation {
  TString* string = nullptr;
  std::u16string translation;  ///< line ends as the core keeps them (CR LF)
};

/// A row of the file the import leaves out, and why.
struct TCsvRefusedRow {
  int32_t row = 0;  ///< the string number the row stands for, counted from 1
  std::u16string reason;
};

/// What a bilingual CSV (the export's "Original,Translation" columns) brings to `list`.
struct TCsvImport {
  std::vector<TCsvTranslation> translations;
  std::vector<TCsvRefusedRow> refused;
};

/// Matches the rows of a bilingual CSV to the strings of `list` by number (the first row after
/// the header is string 1), as a spreadsheet may have saved it (see ReadCsvRecords). A row
/// whose original differs from the list's (line ends aside) or that has no string is refused.
/// Nothing when the file cannot be read: no UTF-8, an open quote, or no "Original" and
/// "Translation" header.
std::optional<TCsvImport> MatchBilingualCsv(const TProject& project, const TPointerTable& list,
                                            std::string_view bytes);

}  // namespace trelvan
