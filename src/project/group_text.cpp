#include "project/group_text.h"

namespace trelvan {
namespace {

constexpr std::u16string_view kEndLine = u"{END}";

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

void TGroupTextReader::Load(std::string_view bytes, uint32_t codePage) {
  TCodePagedStringList decoder(codePage);
  text_ = decoder.DecodeBytes_BOM(bytes, false);
  cursor_ = 0;
}

std::u16string_view TGroupTextReader::NextLine() {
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
