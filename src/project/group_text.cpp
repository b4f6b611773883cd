/*
 * Stores a group's translations as lines of text, each translation closed by an "{END}" line and
 * an empty line, and reads them back in the same order. Texts with a UTF-8 mark are decoded piece
 * by piece as reading advances; others are decoded whole by Load. Translations carry no numbers,
 * so callers must take or skip them in the order in which they were added.
 */
#include "project/group_text.h"

#include <algorithm>

#include "support/code_pages.h"
#include "support/text_reader_writer.h"

namespace trelvan {
namespace {

constexpr std::u16string_view kEndLine = u"{END}";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

TGroupTextWriter::TGroupTextWriter(uint32_t codePage) : lines_(codePage) {}

void TGroupTextWriter::Add(std::u16string_view translation) {
  // The line end after the text keeps a trailing line break of the text as an empty line.
  std::u16string text(translation);
  text += u"\r\n";
  for (std::u16string& line : SplitLines(text)) lines_.Add(std::move(line));
  lines_.Add(std::u16string(kEndLine));
  lines_.Add(std::u16string());
}

std::string TGroupTextWriter::Encode() const {
  return lines_.SaveToBytes_BOM(false);
}

void TGroupTextReader::Load(std::string bytes, uint32_t codePage) {
  cursor_ = 0;
  if (!std::string_view(bytes).starts_with(kUtf8Mark)) {
    TCodePagedStringList decoder(codePage);
    text_ = decoder.DecodeBytes_BOM(bytes, false);
    bytes_.clear();
    pending_ = {};
    return;
  }
  // UTF-8 carries nothing from one line to the next, so pieces ending in LF decode alike.
  bytes_ = std::move(bytes);
  pending_ = std::string_view(bytes_).substr(kUtf8Mark.size());
  text_.clear();
}

void TGroupTextReader::DecodeNextPiece() {
  size_t end = pending_.size();
  if (pending_.size() > pieceBytes_) {
    // Cutting just after a line feed splits no character and no CR LF pair: with pieceBytes_ 4,
    // "ab\r\ncd" is cut after 4 bytes. Without a line feed the whole rest is taken.
    const size_t lineEnd = pending_.find('\n', std::max<size_t>(pieceBytes_, 1) - 1);
    if (lineEnd != std::string_view::npos) end = lineEnd + 1;
  }
  text_ = CodePageToWide(kCodePageUtf8, pending_.substr(0, end));
  pending_.remove_prefix(end);
  cursor_ = 0;
  if (pending_.empty()) std::string().swap(bytes_);
}

// Callers test AtEnd() first: after a last line without a line end the cursor stands one past the
// text, where substr would throw.
std::u16string_view TGroupTextReader::NextLine() {
  while (cursor_ >= text_.size() && !pending_.empty()) DecodeNextPiece();
  const std::u16string_view text(text_);
  size_t end = cursor_;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  const std::u16string_view line = text.substr(cursor_, end - cursor_);
  cursor_ = end + 1;
  if (end < text.size() && text[end] == u'\r' && cursor_ < text.size() && text[cursor_] == u'\n')
    ++cursor_;
  return line;
}

std::u16string TGroupTextReader::Next() {
  std::u16string text;
  bool first = true;
  while (!AtEnd()) {
    const std::u16string_view line = NextLine();
    if (line == kEndLine) {
      if (!AtEnd()) NextLine();  // the empty line after "{END}"
      break;
    }
    // Breaks go only between lines, so "a", "b", "{END}" gives "a\r\nb".
    if (!first) text += u"\r\n";
    text += line;
    first = false;
  }
  return text;
}

void TGroupTextReader::Skip(int64_t count) {
  for (int64_t i = 0; i < count && !AtEnd(); ++i) Next();
}

}  // namespace trelvan
