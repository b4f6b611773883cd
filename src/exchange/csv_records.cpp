/*
 * Splits the bytes of a CSV file into records of UTF-16 fields in a single pass. ReadCsvRecords
 * drops a byte-order mark, checks the encoding and has SeparatorOf pick the separator before the
 * loop starts. The bytes of a field gather undecoded in one buffer and are decoded when the field
 * ends.
 */
#include "exchange/csv_records.h"

#include "support/utf.h"

namespace trelvan {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The separator the first line uses outside quotes: a semicolon only when it has no comma.
char SeparatorOf(std::string_view text) {
  bool quoted = false;
  bool semicolon = false;
  for (const char c : text) {
    // A doubled quote flips the state twice and so leaves it unchanged.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    if (c == ',') return ',';
    if (c == ';') semicolon = true;
  }
  return semicolon ? ';' : ',';
}

// Whether the bytes are UTF-8: nothing in them became U+FFFD that was not U+FFFD already.
bool IsUtf8(std::string_view bytes) {
  return FromUtf8(bytes).find(u'\uFFFD') == std::u16string::npos ||
         bytes.find("\xEF\xBF\xBD") != std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::vector<std::u16string>>> ReadCsvRecords(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (!IsUtf8(bytes)) return std::nullopt;
  const char separator = SeparatorOf(bytes);
  std::vector<std::vector<std::u16string>> records;
  std::vector<std::u16string> record;
  std::string field;
  bool quoted = false;
  // An opening quote sets this too: a later quote in the same field is then plain text, and a
  // final "" without a line end still counts as a field.
  bool fieldStarted = false;
  const auto endField = [&] {
    record.push_back(FromUtf8(field));
    field.clear();
    fieldStarted = false;
  };
  const auto endRecord = [&] {
    endField();
    records.push_back(std::move(record));
    record.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
    } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      continue;  // the LF ends the record
    } else if (c == '\n') {
      endRecord();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) return std::nullopt;
  // The last line may lack its line end: "a," still gives "a" and an empty field. After a line end
  // nothing is pending, so no extra record appears.
  if (fieldStarted || !record.empty()) endRecord();
  return records;
}

}  // namespace trelvan
