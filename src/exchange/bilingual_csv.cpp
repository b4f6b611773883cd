/*
 * Turns the strings of a pointer list into CSV text and writes it to disk. The rows follow the
 * list's pointers and their strings, an order MatchBilingualCsv relies on to pair rows with
 * strings by number. The whole text is built in memory before it goes to the file.
 */
#include "exchange/bilingual_csv.h"

#include "model/string_codec.h"
#include "project/atomic_file.h"
#include "support/utf.h"

namespace trelvan {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void AppendField(std::string& out, std::u16string_view text) {
  const std::string field = ToUtf8(text);
  // Searching bytes is enough, since these ASCII characters never occur inside a longer UTF-8
  // sequence. A field such as say "hi" comes out as "say ""hi""".
  if (field.find_first_of("\",\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRecord(std::string& out, std::u16string_view first, std::u16string_view second) {
  AppendField(out, first);
  out += ',';
  AppendField(out, second);
  out += "\r\n";
}

}  // namespace

std::vector<TBilingualRow> BilingualRows(const TProject& project, const TPointerTable& list) {
  const bool lineBreaks = LineBreakDisplayFlag(project.tpFlags);
  std::vector<TBilingualRow> rows;
  for (const TPointer& pointer : list.ptPointers) {
    for (const TString& string : pointer.pnStrings)
      rows.push_back(
          {DecodeString(list, pointer.pnTable1, string.stOriginal, lineBreaks), string.stNew});
  }
  return rows;
}

std::string BilingualCsv(const std::vector<TBilingualRow>& rows) {
  std::string out(kByteOrderMark);
  AppendRecord(out, u"Original", u"Translation");
  for (const TBilingualRow& row : rows) AppendRecord(out, row.original, row.translation);
  return out;
}

bool WriteBilingualCsv(const std::filesystem::path& path, const std::vector<TBilingualRow>& rows) {
  return WriteFileAtomically(path, BilingualCsv(rows));
}

}  // namespace trelvan
