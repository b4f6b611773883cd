/*
 * Keeps INI text in memory as an ordered list of sections, each holding its lines as plain
 * strings, and finds keys by scanning those lines. Bytes and streams are decoded, split and handed
 * to SetStrings, while files come in through TWideStringList; saving runs from GetStrings through
 * Text to encoded bytes. Typed reads and writes sit on ReadString and WriteString, with
 * ParseIniInteger and HexText converting numbers. The derived class ties the content to a file
 * name. Edits stay in memory until a save or a change of that name.
 */
#include "support/stream_ini_file.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "support/text_reader_writer.h"
#include "support/upper_case.h"
#include "support/wide_string_list.h"

namespace trelvan {
namespace {

// Blanks and control characters, as INI lines are trimmed.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Widens char by char, which is right only for 7-bit text; the callers pass nothing but digits, a
// minus sign and the "0x" prefix.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// `digits` is a minimum, not a fixed width: 0x1F with 4 digits gives "0x001F" and with 1 digit
// "0x1F", since nothing is cut off.
std::u16string HexText(uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // A runaway digit count must not build a huge line.
  digits = std::min(digits, 64);
  std::string text;
  // The test comes last so that zero still yields one digit.
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return Ascii("0x" + text);
}

}  // namespace

// Gathers the digits as an unsigned magnitude and applies the sign at the end. Only leading spaces
// are skipped, so a trailing blank makes the whole text fail.
std::optional<int64_t> ParseIniInteger(std::u16string_view text, bool sixtyFourBit) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';

  bool hex = false;
  if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' &&
             (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, a lone sign and a bare prefix such as "$" end here, so the loop below sees at
  // least one character.
  if (i >= text.size()) return std::nullopt;

  // The decimal limit is one above the largest positive value, because "-2147483648" has the
  // magnitude 2147483648. The positive case is turned away after the loop.
  const uint64_t limit = hex ? (sixtyFourBit ? std::numeric_limits<uint64_t>::max()
                                             : std::numeric_limits<uint32_t>::max())
                             : (sixtyFourBit ? uint64_t{1} << 63 : uint64_t{1} << 31);
  const unsigned base = hex ? 16 : 10;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit =
        hex ? HexValue(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
    if (digit < 0) return std::nullopt;
    // Tests before multiplying, so `value` cannot wrap. With the limit 2147483648 and `value`
    // 214748364, digit 8 gives (2147483648 - 8) / 10 = 214748364 and passes; digit 9 gives
    // 214748363 and is refused.
    if (value > (limit - static_cast<unsigned>(digit)) / base) return std::nullopt;
    value = value * base + static_cast<unsigned>(digit);
  }
  if (hex) {
    // Hexadecimal gives the bit pattern of the type.
    const int64_t pattern = sixtyFourBit ? static_cast<int64_t>(value)
                                         : static_cast<int32_t>(static_cast<uint32_t>(value));
    // The sign negates the finished pattern, in unsigned arithmetic so the lowest 64-bit value
    // does not overflow. For 32 bits "$FFFFFFFF" is -1 and "-$FFFFFFFF" is 1.
    return negative ? static_cast<int64_t>(0ull - static_cast<uint64_t>(pattern)) : pattern;
  }
  if (!negative && value == limit) return std::nullopt;  // one beyond the largest positive
  return negative ? static_cast<int64_t>(0ull - value) : static_cast<int64_t>(value);
}

// ---- TStreamIniFile ----

TStreamIniFile::TStreamIniFile(std::istream& source) {
  LoadFromStream(source);
}

bool TStreamIniFile::SameName(std::u16string_view a, std::u16string_view b) const {
  return FCaseSensitive ? a == b : SameTextW(a, b);
}

const TStreamIniFile::TSection* TStreamIniFile::FindSection(std::u16string_view section) const {
  for (const TSection& candidate : FSections)
    if (SameName(candidate.Name, section)) return &candidate;
  return nullptr;
}

// Shares the const search; the cast is sound because this object is not const here. The pointer is
// good only until FSections grows or shrinks.
TStreamIniFile::TSection* TStreamIniFile::FindSection(std::u16string_view section) {
  return const_cast<TSection*>(std::as_const(*this).FindSection(section));
}

// Lines without "=" can never match, so callers may rely on finding "=" in the line at the
// returned index.
int32_t TStreamIniFile::FindKey(const TSection& section, std::u16string_view ident) const {
  for (size_t i = 0; i < section.Lines.size(); ++i) {
    const std::u16string_view line = section.Lines[i];
    const size_t equals = line.find(u'=');
    if (equals != std::u16string_view::npos && SameName(line.substr(0, equals), ident))
      return static_cast<int32_t>(i);
  }
  return -1;
}

void TStreamIniFile::LoadFromBytes(std::string_view bytes) {
  SetText(DecodeWithByteOrderMark(bytes));
}

std::string TStreamIniFile::SaveToBytes() const {
  return EncodeWithByteOrderMark(Text(), TTextEncoding::Ansi);
}

// The stream is read to its end before anything is replaced, so a read error leaves the old
// content in place.
void TStreamIniFile::LoadFromStream(std::istream& stream) {
  LoadFromBytes(ReadRestOfStream(stream));
}

void TStreamIniFile::SaveToStream(std::ostream& stream) const {
  WriteToStream(stream, SaveToBytes());
}

bool TStreamIniFile::LoadFromFile(const std::filesystem::path& fileName) {
  TWideStringList lines;
  if (!lines.LoadFromFile(fileName)) return false;
  SetStrings(lines.Lines());
  return true;
}

bool TStreamIniFile::SaveToFile(const std::filesystem::path& fileName) const {
  // Encoding comes before opening, because opening truncates the file: should encoding throw, the
  // old file is still whole.
  const std::string bytes = SaveToBytes();
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the result is checked only afterwards; a full disk may not show
  // up earlier.
  file.close();
  return !file.fail();
}

std::vector<std::u16string> TStreamIniFile::GetStrings() const {
  std::vector<std::u16string> lines;
  for (const TSection& section : FSections) {
    lines.push_back(u"[" + section.Name + u"]");
    lines.insert(lines.end(), section.Lines.begin(), section.Lines.end());
    lines.emplace_back();
  }
  return lines;
}

// Comments and lines before the first section are not stored anywhere, so loading a file and
// saving it again loses them.
void TStreamIniFile::SetStrings(const std::vector<std::u16string>& lines) {
  Clear();
  TSection* current = nullptr;
  for (const std::u16string& raw : lines) {
    const std::u16string_view line = Trim(raw);
    if (line.empty() || line.front() == u';') continue;
    // "[ Main ]" becomes "Main" and "[]" a section with an empty name. A line like "[Main" lacks
    // the closing bracket and is kept as an ordinary line of the current section.
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      FSections.push_back({std::u16string(Trim(line.substr(1, line.size() - 2))), {}});
      // Taken afresh after each push_back, since growing FSections can move the sections and leave
      // an older pointer dangling.
      current = &FSections.back();
      continue;
    }
    if (current == nullptr) continue;
    const size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) {
      current->Lines.emplace_back(line);
    } else {
      // Only the first "=" separates, so "a = b = c" is stored as "a=b = c". FindKey depends on
      // the key having no blank before "=".
      std::u16string entry(Trim(line.substr(0, equals)));
      entry += u'=';
      entry += Trim(line.substr(equals + 1));
      current->Lines.push_back(std::move(entry));
    }
  }
}

std::u16string TStreamIniFile::Text() const {
  std::u16string text;
  for (const std::u16string& line : GetStrings()) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

void TStreamIniFile::SetText(std::u16string_view text) {
  SetStrings(SplitLines(text));
}

std::u16string TStreamIniFile::ReadString(std::u16string_view section, std::u16string_view ident,
                                          std::u16string_view defaultValue) const {
  if (const TSection* found = FindSection(section)) {
    const int32_t index = FindKey(*found, ident);
    if (index >= 0) {
      const std::u16string& line = found->Lines[static_cast<size_t>(index)];
      // FindKey matched this line, so "=" is present; for "key=" the substr starts at the end and
      // gives an empty value.
      return line.substr(line.find(u'=') + 1);
    }
  }
  return std::u16string(defaultValue);
}

// Stores the text as given, without trimming: a value " x " reads back unchanged from memory but
// as "x" after saving and loading. Replacing a line also takes over the caller's spelling of the
// key, so writing "KEY" over "key=1" leaves "KEY=...".
void TStreamIniFile::WriteString(std::u16string_view section, std::u16string_view ident,
                                 std::u16string_view value) {
  TSection* found = FindSection(section);
  if (found == nullptr) {
    FSections.push_back({std::u16string(section), {}});
    found = &FSections.back();
  }
  std::u16string entry(ident);
  entry += u'=';
  entry += value;
  const int32_t index = FindKey(*found, ident);
  if (index >= 0)
    found->Lines[static_cast<size_t>(index)] = std::move(entry);
  else
    found->Lines.push_back(std::move(entry));
}

int32_t TStreamIniFile::ReadInteger(std::u16string_view section, std::u16string_view ident,
                                    int32_t defaultValue) const {
  // The empty default does not parse, so an absent key, an empty value and a malformed one all end
  // in `defaultValue`.
  const std::optional<int64_t> value = ParseIniInteger(ReadString(section, ident, u""), false);
  return value ? static_cast<int32_t>(*value) : defaultValue;
}

void TStreamIniFile::WriteInteger(std::u16string_view section, std::u16string_view ident,
                                  int32_t value) {
  WriteString(section, ident, Ascii(std::to_string(value)));
}

bool TStreamIniFile::ReadBool(std::u16string_view section, std::u16string_view ident,
                              bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TStreamIniFile::WriteBool(std::u16string_view section, std::u16string_view ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

bool TStreamIniFile::SectionExists(std::u16string_view section) const {
  return FindSection(section) != nullptr;
}

bool TStreamIniFile::ValueExists(std::u16string_view section, std::u16string_view ident) const {
  const TSection* found = FindSection(section);
  return found != nullptr && FindKey(*found, ident) >= 0;
}

std::vector<std::u16string> TStreamIniFile::ReadSections() const {
  std::vector<std::u16string> names;
  for (const TSection& section : FSections) names.push_back(section.Name);
  return names;
}

std::vector<std::u16string> TStreamIniFile::ReadSection(std::u16string_view section) const {
  std::vector<std::u16string> keys;
  if (const TSection* found = FindSection(section)) {
    for (const std::u16string& line : found->Lines) {
      const size_t equals = line.find(u'=');
      if (equals != std::u16string::npos) keys.push_back(line.substr(0, equals));
    }
  }
  return keys;
}

std::vector<std::u16string> TStreamIniFile::ReadSectionValues(std::u16string_view section) const {
  const TSection* found = FindSection(section);
  return found != nullptr ? found->Lines : std::vector<std::u16string>{};
}

void TStreamIniFile::EraseSection(std::u16string_view section) {
  for (auto it = FSections.begin(); it != FSections.end(); ++it) {
    if (SameName(it->Name, section)) {
      // Erasing invalidates the iterator, hence the return. If the name occurs twice, the second
      // section is the one found from now on.
      FSections.erase(it);
      return;
    }
  }
}

void TStreamIniFile::DeleteKey(std::u16string_view section, std::u16string_view ident) {
  TSection* found = FindSection(section);
  if (found == nullptr) return;
  const int32_t index = FindKey(*found, ident);
  if (index >= 0) found->Lines.erase(found->Lines.begin() + index);
}

// ---- TStreamIniFileW ----

TStreamIniFileW::TStreamIniFileW(const std::filesystem::path& fileName) {
  (void)SetFileName(fileName);
}

// The order matters: the content must be saved while FFileName still names the old file. A failed
// save does not stop the switch. Content that had no file name is not carried over to the new
// file, and setting the same name again does not reload.
bool TStreamIniFileW::SetFileName(const std::filesystem::path& fileName) {
  if (fileName == FFileName) return true;
  (void)UpdateFile();
  FFileName = fileName;
  std::error_code error;
  if (!FFileName.empty() && std::filesystem::exists(FFileName, error) &&
      !std::filesystem::is_directory(FFileName, error)) {
    if (LoadFromFile(FFileName)) return true;
    // LoadFromFile leaves the content alone on failure, so without this the old file's values
    // would stay under the new name.
    Clear();
    return false;
  }
  Clear();
  return true;
}

bool TStreamIniFileW::UpdateFile() const {
  if (FFileName.empty()) return false;
  const std::filesystem::path folder = FFileName.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Asks whether the folder is there instead of using the result of create_directories, which is
    // also false when the folder already existed.
    if (!std::filesystem::is_directory(folder, error)) return false;
  }
  return SaveToFile(FFileName);
}

bool TStreamIniFileW::ReadBool(std::u16string_view section, std::u16string_view ident,
                               bool defaultValue) const {
  const std::u16string value = ReadString(section, ident, defaultValue ? u"True" : u"False");
  if (value == u"False") return false;
  if (value == u"True") return true;
  // Unlike the base class, a present but unreadable value such as "true" or "yes" gives false, not
  // `defaultValue`; the default only enters through the ReadString call above.
  return ParseIniInteger(value, true).value_or(0) != 0;
}

int64_t TStreamIniFileW::ReadInt64(std::u16string_view section, std::u16string_view ident,
                                   int64_t defaultValue) const {
  return ParseIniInteger(ReadString(section, ident, u""), true).value_or(defaultValue);
}

void TStreamIniFileW::WriteInteger(std::u16string_view section, std::u16string_view ident,
                                   int32_t value, int hexDigits) {
  if (hexDigits < 1) {
    TStreamIniFile::WriteInteger(section, ident, value);
    return;
  }
  // The cast to 32 bits first keeps a negative value from widening to 16 digits: -1 becomes
  // "0xFFFFFFFF", which ReadInteger turns back into -1, whereas ReadInt64 reads it as 4294967295.
  WriteString(section, ident, HexText(static_cast<uint32_t>(value), hexDigits));
}

void TStreamIniFileW::WriteInt64(std::u16string_view section, std::u16string_view ident,
                                 int64_t value, int hexDigits) {
  if (hexDigits < 1)
    WriteString(section, ident, Ascii(std::to_string(value)));
  else
    WriteString(section, ident, HexText(static_cast<uint64_t>(value), hexDigits));
}

}  // namespace trelvan
