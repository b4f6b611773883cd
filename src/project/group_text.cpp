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
  lines_.SetCodePage(codePage);
  lines_.LoadFromBytes_BOM(bytes, false);
  cursor_ = 0;
}

std::u16string TGroupTextReader::Next() {
  std::u16string text;
  bool first = true;
  while (cursor_ < lines_.Count()) {
    const std::u16string& line = lines_[cursor_++];
    if (line == kEndLine) {
      ++cursor_;  // the empty line after "{END}"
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
