#pragma once

#include <string>
#include <string_view>

#include "support/text_reader_writer.h"
#include "tables/table.h"
#include "tables/tbl_file.h"

namespace trelvan::test {

/// A table read from TBL text, lines separated by "\n".
inline void ReadTbl(TTable& table, std::u16string_view tbl, TableLoadMode mode = tlAll) {
  const auto lines = SplitLines(tbl);
  ReadTableLines(table, lines, mode);
}

/// Bytes from hex text with optional blanks: "41 FE" or "41FE".
inline std::string Bytes(std::string_view hex) {
  std::string bytes;
  int pending = -1;
  for (const char c : hex) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (value < 0) continue;
    if (pending < 0) {
      pending = value;
    } else {
      bytes += static_cast<char>(pending << 4 | value);
      pending = -1;
    }
  }
  return bytes;
}

/// Bytes as upper-case hex pairs separated by blanks, for readable failures.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

}  // namespace trelvan::test
