/*
 * Converts between TBL text and the chains of a table. Loading goes from a file or stream to
 * bytes, from bytes through the code-page list to lines, and from there line by line into new
 * items; saving takes the same path backwards. The reader carries one piece of state from line to
 * line, whether "ends" has been passed, which decides if an unmarked code is a line break or a
 * terminator. Loading a whole table parses into a temporary one first and then moves its chains
 * over.
 */
#include "tables/tbl_file.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "loc/message_table.h"
#include "support/code_paged_string_list.h"
#include "support/escape_text.h"
#include "support/sinks.h"
#include "support/text_reader_writer.h"
#include "support/upper_case.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
// What the code-page reader puts for bytes that form no character.
constexpr char16_t kReplacementChar = u'\uFFFD';
constexpr char16_t kParametersDroppedText[] =
    u"Read as a character entry; its parameter count is not kept.";

// Returns -1 for anything but a hex digit, so callers also use it as the test for one.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

/// Reads pairs of hex digits from the start of `text`; a lone last digit is not read. The
/// number of code units read is twice the size of the result.
std::string ReadHexCode(std::u16string_view text) {
  std::string code;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    // Stops at the first pair that is not hex: "41=A" gives the single byte 41, and "=A" gives an
    // empty code, which callers take as "no code here".
    if (high < 0 || low < 0) break;
    code += static_cast<char>(high << 4 | low);
  }
  return code;
}

// Strips every code unit up to U+0020, control characters included. The result is a view into
// `text`, empty when nothing else is left.
std::u16string_view Trim(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return text.substr(begin, end - begin);
}

bool IsEndsLine(std::u16string_view line) {
  // Upper-casing never shortens a text much; longer lines cannot become "ENDS".
  return line.size() <= 8 && UpperCaseW(line) == u"ENDS";
}

// Leaves the statistics stale, so that a run of lines costs one recomputation at the end of
// ReadTableLines rather than one per item.
void AppendItem(TTable& table, TItemState state, std::string code, std::u16string text) {
  TTableItem* item = state == isCode    ? AddCharItem(table)
                     : state == isBreak ? AddBreakItem(table)
                                        : AddEndItem(table);
  item->tiCodes = std::move(code);
  item->tiString = std::move(text);
}

enum class TLineResult { Read, Invalid, ReadWithoutParameters };

/// Where a label ends in ",N" with N decimal digits, the position of that comma.
std::optional<size_t> ParameterCountComma(std::u16string_view label) {
  // Searches from the end because the label itself may hold commas: "a,b,2" gives position 3,
  // while "a,b" and "a," give nothing.
  const size_t comma = label.rfind(u',');
  if (comma == std::u16string_view::npos || comma + 1 == label.size()) return std::nullopt;
  for (const char16_t c : label.substr(comma + 1))
    if (c < u'0' || c > u'9') return std::nullopt;
  return comma;
}

/// The forms other tools write with a prefix: "/XX=label" ends a string, "$XX=label" and
/// "!XX=label,N" are control codes that we keep as characters.
TLineResult ReadPrefixedEntry(TTable& table, std::u16string_view line, TableLoadMode mode) {
  const char16_t prefix = line.empty() ? u'\0' : line[0];
  if (prefix != u'/' && prefix != u'$' && prefix != u'!') return TLineResult::Invalid;
  const std::u16string_view body = line.substr(1);
  std::string code = ReadHexCode(body);
  // Two digits per byte, so this is the index just behind the code. For "/FF=end" the body is
  // "FF=end", the code has one byte and body[2] is the "=".
  const size_t rest = code.size() * 2;
  if (code.empty() || rest >= body.size() || body[rest] != u'=') return TLineResult::Invalid;
  std::u16string_view label = body.substr(rest + 1);
  if (prefix == u'/') {
    // Nothing writes the label back, so keeping it changes no saved table.
    if (mode == tlAll)
      AppendItem(table, isTerminate, std::move(code), label.empty() ? u"/" : UnescapeText(label));
    // A terminator line is accepted in tlChars as well, but adds no item there, so it is not
    // reported as invalid.
    return TLineResult::Read;
  }
  TLineResult result = TLineResult::Read;
  if (prefix == u'!') {
    if (const std::optional<size_t> comma = ParameterCountComma(label)) {
      label = label.substr(0, *comma);
      result = TLineResult::ReadWithoutParameters;
    }
  }
  // Tested after the count is cut off, so "!05=,2" is invalid too: it would leave a character
  // without text.
  if (label.empty()) return TLineResult::Invalid;
  AppendItem(table, isCode, std::move(code), UnescapeText(label));
  return result;
}

/// Reads one line.
TLineResult ReadTableLine(TTable& table, std::u16string_view line, TableLoadMode mode,
                          bool& beforeEnds) {
  // A replacement character means the file held bytes its code page cannot read; taking the
  // line would store a character that no longer says what the file said.
  const bool damaged = line.find(kReplacementChar) != std::u16string_view::npos;
  // Only these two modes give "=" a meaning. In tlBreaks and tlEnds a line such as "41=A" falls
  // through and yields the bare code 41.
  if ((mode == tlAll || mode == tlChars) && line.find(u'=') != std::u16string_view::npos) {
    if (damaged) return TLineResult::Invalid;
    std::string code = ReadHexCode(line);
    // No hex pair at the start leaves only the prefixed forms; a line that is none of them comes
    // back as invalid.
    if (code.empty()) return ReadPrefixedEntry(table, line, mode);
    const size_t rest = code.size() * 2;
    // Needs the "=" directly behind the digits and at least one unit of text: "41=" fails on the
    // length, "41A=x" because the unit after 41 is "A".
    if (line.size() - rest < 2 || line[rest] != u'=') return TLineResult::Invalid;
    AppendItem(table, isCode, std::move(code), UnescapeText(line.substr(rest + 1)));
    return TLineResult::Read;
  }
  // Checked before the hex test below, since "ends" starts with a hex digit and would otherwise be
  // taken for a broken code.
  if (IsEndsLine(line)) {
    beforeEnds = false;
    return TLineResult::Read;
  }
  if (mode == tlChars) return TLineResult::Read;
  // Trimming starts only here. In a character line spaces belong to the text, as in "20= ", so
  // that branch works on the untouched line.
  const std::u16string_view trimmed = Trim(line);
  if (trimmed.empty()) return TLineResult::Read;
  const char16_t first = trimmed[0];
  // A line that starts with a hex digit has no marker, which is why a hex digit cannot serve as
  // one.
  if (HexValue(first) >= 0) {
    std::string code = ReadHexCode(trimmed);
    if (code.empty() || damaged) return TLineResult::Invalid;
    const TItemState state = mode == tlBreaks || beforeEnds ? isBreak : isTerminate;
    AppendItem(table, state, std::move(code), {});
    return TLineResult::Read;
  }
  // A line starting with "//" is skipped as a comment, in whatever mode reaches this point.
  if (first == u'/' && trimmed.size() >= 2 && trimmed[1] == u'/') return TLineResult::Read;
  std::string code = ReadHexCode(trimmed.substr(1));
  if (code.empty() || damaged) return TLineResult::Invalid;
  // Before "ends", "/FF" is already a terminator while "^0A" is a line break; after it both are
  // terminators. In tlBreaks the slash makes no difference.
  const TItemState state =
      mode == tlBreaks || (beforeEnds && first != u'/') ? isBreak : isTerminate;
  // The marker becomes the text of the item; ReadTableLines looks for "^" there, and
  // FindBreakByChar matches on it.
  AppendItem(table, state, std::move(code), std::u16string(1, first));
  return TLineResult::Read;
}

}  // namespace

std::u16string CodeToHex(std::string_view code) {
  std::u16string hex;
  hex.reserve(code.size() * 2);
  for (const char ch : code) {
    // Where char is signed, a byte such as FE is negative, and without the cast its shifted value
    // would index before the digits.
    const auto byte = static_cast<unsigned char>(ch);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 15];
  }
  return hex;
}

void ReadTableLines(TTable& table, std::span<const std::u16string> lines, TableLoadMode mode) {
  // Starting as false in tlEnds makes unmarked codes terminators without an "ends" line.
  bool beforeEnds = mode != tlEnds;
  std::u16string invalidLineText;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TLineResult result = ReadTableLine(table, lines[i], mode, beforeEnds);
    if (result == TLineResult::Read) continue;
    const int32_t lineIndex = i > INT32_MAX ? INT32_MAX : static_cast<int32_t>(i);
    if (result == TLineResult::ReadWithoutParameters) {
      ReportMessage(mkInformation, table.tbFileName, lineIndex, true, kParametersDroppedText);
      continue;
    }
    // Fetched at the first invalid line and reused for the later ones.
    if (invalidLineText.empty()) invalidLineText = GetMessageText(msg::InvalidLineInTable);
    ReportMessage(mkInformation, table.tbFileName, lineIndex, true, invalidLineText);
  }
  // The line break marked "^" is the one line ends are written with.
  TTableItem* marked = nullptr;
  for (TTableItem& item : table.tbBreaks) {
    if (item.tiString == u"^") {
      marked = &item;
      break;
    }
  }
  if (marked && marked != table.tbBreaks.First()) {
    // The marked item goes first and the others keep their order, so the list names each item of
    // the chain once.
    std::vector<TTableItem*> order{marked};
    order.reserve(table.tbBreaks.Count());
    for (TTableItem& item : table.tbBreaks)
      if (&item != marked) order.push_back(&item);
    table.tbBreaks.Reorder(order);
  }
  UpdateTableStats(table);
}

void LoadTableLines(TTable& table, std::span<const std::u16string> lines) {
  // Parsing into an empty table keeps the old entries out of the result, since ReadTableLines
  // appends, and confines the search for "^" to the new line breaks.
  TTable fresh;
  fresh.tbFileName = table.tbFileName;  // invalid lines are reported under the target's name
  ReadTableLines(fresh, lines, tlAll);
  table.tbChars = std::move(fresh.tbChars);
  table.tbEnds = std::move(fresh.tbEnds);
  table.tbBreaks = std::move(fresh.tbBreaks);
  // The maxima computed for `fresh` were not moved along with its chains.
  UpdateTableStats(table);
}

void LoadTableBytes(TTable& table, std::string_view bytes, uint32_t codePage) {
  TCodePagedStringList list(codePage);
  list.LoadFromBytes_BOM(bytes, false);
  LoadTableLines(table, list.Lines());
}

void LoadTableStream(TTable& table, std::istream& stream, uint32_t codePage) {
  LoadTableBytes(table, ReadRestOfStream(stream), codePage);
}

std::optional<std::string> ReadTableFileBytes(const std::u16string& fileName) {
  // Binary mode keeps line ends and other bytes as they are in the file; decoding them is left to
  // the code-page list.
  std::ifstream file(std::filesystem::path(ToUtf8(fileName)), std::ios::binary);
  if (!file) return std::nullopt;
  try {
    return ReadRestOfStream(file);
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

bool LoadTableFile(TTable& table, const std::u16string& fileName, uint32_t codePage) {
  // Everything is read before the table is touched, so a failure leaves it unchanged.
  const std::optional<std::string> bytes = ReadTableFileBytes(fileName);
  if (!bytes) return false;
  // Set before parsing, because invalid lines are reported under this name.
  table.tbFileName = fileName;
  LoadTableBytes(table, *bytes, codePage);
  return true;
}

void WriteTableChain(const TTable& table, TWideStringList& lines, const TTableItems& chain) {
  // Decided by address: a copy of the character chain would be written as bare codes.
  const bool characters = &chain == &table.tbChars;
  for (const TTableItem& item : chain) {
    std::u16string line = CodeToHex(item.tiCodes);
    if (characters) {
      line += u'=';
      line += EscapeText(item.tiString);
    }
    lines.Add(std::move(line));
  }
}

// The "ends" line is written even without terminators. Markers are not written, so a saved "^"
// line break stays the default only because it comes first in its chain.
void WriteTableLines(const TTable& table, TWideStringList& lines) {
  WriteTableChain(table, lines, table.tbChars);
  WriteTableChain(table, lines, table.tbBreaks);
  lines.Add(u"ends");
  WriteTableChain(table, lines, table.tbEnds);
}

std::string SaveTableBytes(const TTable& table, uint32_t codePage, bool withSignature) {
  TCodePagedStringList list(codePage);
  list.SetSaveWithBOM(withSignature);
  WriteTableLines(table, list);
  return list.SaveToBytes();
}

void SaveTableStream(const TTable& table, std::ostream& stream, uint32_t codePage,
                     bool withSignature) {
  WriteToStream(stream, SaveTableBytes(table, codePage, withSignature));
}

}  // namespace trelvan
