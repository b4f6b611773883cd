#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "support/wide_string_list.h"
#include "tables/table.h"

namespace trelvan {

/// What ReadTableLines takes from the lines.
enum TableLoadMode : int32_t {
  tlAll = 0,     ///< a whole TBL
  tlChars = 1,   ///< characters only
  tlBreaks = 2,  ///< every other line as a line break
  tlEnds = 3,    ///< every other line as a terminator
};

/// Appends the entries of TBL lines to the table's chains. Each invalid line is reported
/// (information, source tbFileName, its index, to the list) and skipped. Afterwards the first
/// line break marked "^" becomes the default line break and the statistics are recomputed.
/// In modes tlAll and tlChars the prefixed forms of other tools are read too: "/XX=label" is a
/// terminator whose text is the label (taken in tlAll only), "$XX=label" a character, and
/// "!XX=label,N" the character XX=label, reported once because N is dropped.
void ReadTableLines(TTable& table, std::span<const std::u16string> lines, TableLoadMode mode);
/// Replaces the three chains by the entries of the lines; name and file name stay.
void LoadTableLines(TTable& table, std::span<const std::u16string> lines);
/// Replaces the chains by the TBL held in `bytes` (an archive member, say), read in `codePage`
/// unless a byte-order mark or a "cp" header line says otherwise.
void LoadTableBytes(TTable& table, std::string_view bytes, uint32_t codePage);
/// The same for the rest of a stream. Throws std::ios_base::failure when the stream fails.
void LoadTableStream(TTable& table, std::istream& stream, uint32_t codePage);
/// All bytes of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadTableFileBytes(const std::u16string& fileName);
/// Reads a TBL file and sets tbFileName to `fileName`. False, with the table unchanged, when
/// the file cannot be opened or read; the caller reports that.
[[nodiscard]] bool LoadTableFile(TTable& table, const std::u16string& fileName, uint32_t codePage);

/// Appends one line per item of `chain`: "code=escaped text" for the table's characters, the
/// code alone for any other chain.
void WriteTableChain(const TTable& table, TWideStringList& lines, const TTableItems& chain);
/// Appends the whole table: characters, line breaks, "ends", terminators.
void WriteTableLines(const TTable& table, TWideStringList& lines);
/// The table as TBL bytes in `codePage`, with a signature when `withSignature` (a byte-order
/// mark for UTF-8 and UTF-16, a "cp" header line for other code pages where one is needed).
std::string SaveTableBytes(const TTable& table, uint32_t codePage, bool withSignature);
/// The same, written to a stream. Throws std::ios_base::failure when the stream fails.
void SaveTableStream(const TTable& table, std::ostream& stream, uint32_t codePage,
                     bool withSignature);

/// A code as hexadecimal text, two upper-case digits per byte ("FE00").
std::u16string CodeToHex(std::string_view code);

}  // namespace trelvan
