/*
 * Joins strings into one text and splits it again, with an {END} line closing each string. Both
 * directions cut text into lines with the same helper, which accepts CR, LF and CR LF. Breaks
 * inside a string therefore come back as CR LF, whatever they were.
 */
#include "frontend/string_blocks.h"

namespace trelvan {
namespace {

constexpr std::u16string_view kEndLine = u"{END}";

std::vector<std::u16string_view> Lines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A break at the very end opens no further line: both "a" and "a\r\n" give the single line "a".
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::u16string JoinStringBlocks(const std::vector<std::u16string>& translations) {
  std::u16string text;
  for (const std::u16string& translation : translations) {
    for (const std::u16string_view line : Lines(translation)) {
      text += line;
      text += u"\r\n";
    }
    // A text ending in a line break needs the empty line after it, or the break is lost.
    if (!translation.empty() && (translation.back() == u'\r' || translation.back() == u'\n'))
      text += u"\r\n";
    text += kEndLine;
    text += u"\r\n\r\n";
  }
  return text;
}

std::vector<std::u16string> SplitStringBlocks(std::u16string_view text) {
  std::vector<std::u16string> blocks;
  const std::vector<std::u16string_view> lines = Lines(text);
  std::u16string block;
  // Tells a block whose first line is empty from one without lines: the lines "" and "a" give
  // "\r\na".
  bool open = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kEndLine) {
      blocks.push_back(block);
      block.clear();
      open = false;
      ++i;  // the empty line after the end mark
      continue;
    }
    if (open) block += u"\r\n";
    block += lines[i];
    open = true;
  }
  if (open) blocks.push_back(block);
  return blocks;
}

}  // namespace trelvan
