/*
 * Splits text into lines, converts it to and from bytes, and keeps the lines in an editable list.
 * Loading runs the bytes through DecodeWithByteOrderMark, which sets the list's encoding, then
 * through SetText; saving joins the lines in Text and encodes them with that setting. File loads
 * and saves go through the virtual byte methods, so a derived list's format applies there too.
 */
#include "support/wide_string_list.h"

#include <fstream>
#include <stdexcept>

#include "support/code_pages.h"
#include "support/text_reader_writer.h"
#include "support/upper_case.h"

namespace trelvan {

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one break, while LF CR is two with an empty line between: "a\n\rb" gives
    // "a", "" and "b".
    if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
  }
  return lines;
}

std::u16string DecodeWithByteOrderMark(std::string_view bytes, TTextEncoding* encoding) {
  size_t position = 0;
  uint32_t codePage = SystemAnsiCodePage();
  TTextEncoding found = TTextEncoding::Ansi;
  switch (DetectSignature(bytes, position)) {
    case TSignatureKind::Utf16LE:
      codePage = kCodePageUtf16LE;
      found = TTextEncoding::Utf16LE;
      break;
    case TSignatureKind::Utf16BE:
      codePage = kCodePageUtf16BE;
      found = TTextEncoding::Utf16BE;
      break;
    case TSignatureKind::Utf8:
      codePage = kCodePageUtf8;
      found = TTextEncoding::Utf8;
      break;
    case TSignatureKind::None:
      break;
  }
  if (encoding != nullptr) *encoding = found;
  // Without the signature bit the reader takes the code page at its word: no header lines.
  return ReadCodePagedText(bytes.substr(position), TextFlags(codePage, false, false));
}

std::string EncodeWithByteOrderMark(std::u16string_view text, TTextEncoding encoding,
                                    TTextEncoding* used) {
  if (encoding == TTextEncoding::Ansi) {
    const uint32_t ansi = SystemAnsiCodePage();
    std::string bytes = WideToCodePage(ansi, text);
    // Decoding the bytes again shows whether the code page could hold the text; a substituted
    // character makes the two differ, and the text goes out as UTF-8.
    if (CodePageToWide(ansi, bytes) == text) {
      if (used != nullptr) *used = encoding;
      return bytes;
    }
    encoding = TTextEncoding::Utf8;
  }
  if (used != nullptr) *used = encoding;
  const uint32_t codePage = encoding == TTextEncoding::Utf16LE   ? kCodePageUtf16LE
                            : encoding == TTextEncoding::Utf16BE ? kCodePageUtf16BE
                                                                 : kCodePageUtf8;
  return WriteCodePagedText(text, TextFlags(codePage, true, false));
}

// ---- TWideStringList ----

void TWideStringList::CheckIndex(int32_t index, int32_t limit) const {
  if (index < 0 || index >= limit)
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

const std::u16string& TWideStringList::Strings(int32_t index) const {
  CheckIndex(index, Count());
  return FLines[static_cast<size_t>(index)];
}

void TWideStringList::SetStrings(int32_t index, std::u16string text) {
  CheckIndex(index, Count());
  FLines[static_cast<size_t>(index)] = std::move(text);
}

int32_t TWideStringList::Add(std::u16string text) {
  FLines.push_back(std::move(text));
  return Count() - 1;
}

void TWideStringList::Insert(int32_t index, std::u16string text) {
  // The limit is exclusive, so Count() + 1 admits an index equal to Count, which appends.
  CheckIndex(index, Count() + 1);
  FLines.insert(FLines.begin() + index, std::move(text));
}

void TWideStringList::Delete(int32_t index) {
  CheckIndex(index, Count());
  FLines.erase(FLines.begin() + index);
}

bool TWideStringList::SameLine(std::u16string_view a, std::u16string_view b) const {
  // Full upper-casing can change the length ("straße" equals "STRASSE"), so unequal lengths prove
  // nothing when case is ignored.
  return FCaseSensitive ? a == b : SameTextW(a, b);
}

int32_t TWideStringList::IndexOf(std::u16string_view text) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (SameLine(FLines[static_cast<size_t>(i)], text)) return i;
  return -1;
}

std::u16string TWideStringList::Text() const {
  std::u16string text;
  for (const std::u16string& line : FLines) {
    text += line;
    // The last line gets a break too, which SplitLines does not turn into an extra line, so the
    // lines survive a round trip unless one itself holds CR or LF.
    text += u"\r\n";
  }
  return text;
}

void TWideStringList::SetText(std::u16string_view text) {
  // The new lines are built before the old ones go, so `text` may view a line of this list.
  FLines = SplitLines(text);
}

std::u16string TWideStringList::Names(int32_t index) const {
  const std::u16string& line = Strings(index);
  const size_t equals = line.find(u'=');
  return equals == std::u16string::npos ? std::u16string() : line.substr(0, equals);
}

std::u16string TWideStringList::ValueFromIndex(int32_t index) const {
  const std::u16string& line = Strings(index);
  const size_t equals = line.find(u'=');
  return equals == std::u16string::npos ? std::u16string() : line.substr(equals + 1);
}

int32_t TWideStringList::IndexOfName(std::u16string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const std::u16string_view line = FLines[static_cast<size_t>(i)];
    const size_t equals = line.find(u'=');
    // A line without "=" never matches, even for an empty name, although Names returns empty for
    // it; "=x" does match.
    if (equals != std::u16string_view::npos && SameLine(line.substr(0, equals), name)) return i;
  }
  return -1;
}

std::u16string TWideStringList::Values(std::u16string_view name) const {
  const int32_t index = IndexOfName(name);
  return index < 0 ? std::u16string() : ValueFromIndex(index);
}

void TWideStringList::LoadFromBytes_BOM(std::string_view bytes, bool /*withBOM*/) {
  SetText(DecodeWithByteOrderMark(bytes, &FEncoding));
}

std::string TWideStringList::SaveToBytes_BOM(bool /*withBOM*/) const {
  // When ANSI cannot hold the text the bytes come out as UTF-8, but FEncoding stays Ansi, so the
  // next save tries ANSI again.
  return EncodeWithByteOrderMark(Text(), FEncoding);
}

std::string TWideStringList::ReadAll(std::istream& stream) {
  return ReadRestOfStream(stream);
}

void TWideStringList::Write(std::ostream& stream, std::string_view bytes) {
  WriteToStream(stream, bytes);
}

bool TWideStringList::LoadFromFile(const std::filesystem::path& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  std::string bytes;
  try {
    bytes = ReadRestOfStream(file);
  } catch (const std::ios_base::failure&) {
    return false;
  }
  // The list changes only now, after the whole file was read, so a read failure leaves it as it
  // was.
  LoadFromBytes(bytes);
  return true;
}

bool TWideStringList::SaveToFile(const std::filesystem::path& fileName) const {
  // Encoding comes before opening, which truncates the file: an exception while encoding leaves
  // the old content in place.
  const std::string bytes = SaveToBytes();
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so a write error may show up only here; the stream is tested
  // afterwards for that reason.
  file.close();
  return !file.fail();
}

void TWideStringList::Assign(const TWideStringList& source) {
  if (&source == this) return;
  // Encoding and case setting stay this list's own, unlike with operator=, which copies them as
  // well.
  FLines = source.FLines;
}

}  // namespace trelvan
