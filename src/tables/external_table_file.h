#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"
#include "tables/tbl_file.h"

namespace trelvan {

/// The lines of a TBL brought in from outside the project, whose encoding may not be the
/// project's. A byte-order mark or "cp" header line decides as usual. Without one the bytes are
/// read in `codePage`, unless they are not valid in it, or are UTF-8 with multi-byte sequences
/// while the page is a single-byte one: then the charset detector picks the encoding, and the
/// choice and its reason are reported (information, `source`, to the list). When the detector
/// is not confident the bytes are read in `codePage` after all; lines with bytes the page cannot
/// read come back empty, and one warning for the file says so instead of one report per line.
std::vector<std::u16string> ReadExternalTableLines(std::string_view bytes, uint32_t codePage,
                                                   const std::u16string& source);

/// Reads the TBL file `fileName` with ReadExternalTableLines and sets tbFileName. With
/// `replace` and mode tlAll the file replaces the three chains; with `replace` and another mode
/// it replaces the chain of that mode; without `replace` its entries are added. False, with
/// the table unchanged, when the file cannot be opened or read.
[[nodiscard]] bool LoadExternalTableFile(TTable& table, const std::u16string& fileName,
                                         uint32_t codePage, TableLoadMode mode, bool replace);

}  // namespace trelvan
