#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"
#include "tables/tbl_file.h"

namespace trelvan {

/// The lines of a TBL brought in from outside the project, whose encoding may not be the
/// project's. A byte-order mark or "cp" header line decides as usual, and plain ASCII is read in
/// `codePage`. Otherwise the charset detector is asked: when it is confident of another encoding
/// that reads every byte (and reads them differently), that one is used, and the choice and its
/// reason are reported (information, `source`, to the list). When it is not, the bytes are read
/// in `codePage`; lines with bytes the page cannot read come back empty, and one warning for the
/// file says so instead of one report per line. A warning also comes when the page reads every
/// byte but gives C1 control characters, UTF-8 sequences or Shift-JIS kana; warnings name the
/// likely encoding where there is one. A detector that takes the bytes for `codePage` itself
/// leaves valid bytes without a word.
std::vector<std::u16string> ReadExternalTableLines(std::string_view bytes, uint32_t codePage,
                                                   const std::u16string& source);

/// Reads the TBL file `fileName` with ReadExternalTableLines and sets tbFileName. With
/// `replace` and mode tlAll the file replaces the three chains; with `replace` and another mode
/// it replaces the chain of that mode; without `replace` its entries are added. False, with
/// the table unchanged, when the file cannot be opened or read.
[[nodiscard]] bool LoadExternalTableFile(TTable& table, const std::u16string& fileName,
                                         uint32_t codePage, TableLoadMode mode, bool replace);

}  // namespace trelvan
