/*
 * Finds language files, decodes them and answers lookups in the chosen language. Adding a file
 * reads only its beginning, to learn the name from the first line; the texts are loaded when
 * SetLanguageIndex chooses that language, and those of the previous file are dropped then.
 * Decoding tries byte order marks first, then strict UTF-8, and falls back to another reading
 * last. Each language keeps its strings in file order beside an index by upper-case name, and the
 * two must change together.
 */
#include "loc/language_list.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "support/stream_ini_file.h"
#include "support/upper_case.h"
#include "support/utf.h"
#include "support/wide_string_list.h"

namespace trelvan {
namespace {

// Enough for the first line of any language file.
constexpr size_t kFirstLinePrefix = 64u << 10;

// Counts every control character below the space as blank too, but not the no-break space.
bool IsBlank(char16_t c) {
  return c <= u' ';
}

// The result is a view into the caller's text and must not outlive it.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  // For bytes shorter than the mark substr gives fewer characters, so the comparison fails without
  // a length check.
  return bytes.substr(0, mark.size()) == mark;
}

/// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut short.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. Continuation bytes
    // and leads above 0xF4 end in the refusal below.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      lowest = 0x10000;
    } else {
      return false;
    }
    // Written as a subtraction from the size, which cannot wrap because i is below it here.
    if (bytes.size() - i < length) return false;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
    // C3 A9 the lead gives 3, and 3 << 6 with 0x29 added gives 0xE9.
    uint32_t code = lead & (0xFFu >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The lead alone does not rule out every bad form: E0 80 80 passes the checks above but
    // decodes to 0, below the 0x800 that three bytes must reach.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::optional<std::u16string> DecodeUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
    text.push_back(
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A low surrogate met here has no high one before it, as the second half of a valid pair is
    // skipped below.
    if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      ++i;
    }
  }
  return text;
}

/// At most `limit` bytes from the start of the file; nothing when it cannot be read.
std::optional<std::string> ReadPrefix(const std::filesystem::path& fileName, size_t limit) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(limit, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(limit));
  // Reaching the end of a short file sets the fail and end flags but not bad, so a file smaller
  // than the limit is still accepted; gcount tells how much of it arrived.
  if (file.bad()) return std::nullopt;
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

/// A prefix cut in the middle of the file ends at its last complete line, so a character split
/// by the cut cannot spoil the decoding of the first line.
std::string_view WholeLines(std::string_view prefix) {
  const bool utf16 = StartsWith(prefix, "\xFF\xFE") || StartsWith(prefix, "\xFE\xFF");
  // Only an odd last byte is dropped. A search for the byte '\n' could hit one half of some other
  // UTF-16 unit.
  if (utf16) return prefix.substr(0, prefix.size() & ~size_t{1});
  const size_t lastBreak = prefix.rfind('\n');
  return lastBreak == std::string_view::npos ? prefix : prefix.substr(0, lastBreak + 1);
}

/// The language name of a file's first line "[name]"; nothing when it is not of that form.
std::optional<std::u16string> LanguageNameOf(std::u16string_view text) {
  const std::vector<std::u16string> lines = SplitLines(text.substr(0, text.find_first_of(u"\r\n")));
  if (lines.empty()) return std::nullopt;
  const std::u16string_view first = Trim(lines.front());
  // The size test also keeps front and back from being called on an empty line. "[]" is accepted
  // and gives an empty name.
  if (first.size() < 2 || first.front() != u'[' || first.back() != u']') return std::nullopt;
  return std::u16string(first.substr(1, first.size() - 2));
}

}  // namespace

// Turns a backslash followed by "n" into CR LF. A backslash before any other character, or at the
// very end, stays as it is, and doubling it does not protect it: two backslashes and an "n" give
// one backslash and a line break.
std::u16string ExpandLineBreaks(std::u16string_view value) {
  std::u16string result;
  result.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == u'\\' && i + 1 < value.size() && value[i + 1] == u'n') {
      result += u"\r\n";
      ++i;
    } else {
      result.push_back(value[i]);
    }
  }
  return result;
}

// A mark is binding: bytes that do not fit the encoding it announces are refused, not tried in
// another one.
std::optional<std::u16string> DecodeLanguageText(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
    if (!IsValidUtf8(bytes)) return std::nullopt;
    return FromUtf8(bytes);
  }
  if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  // Without a mark a zero byte means the data is no plain 8-bit text, for example UTF-16 saved
  // without its mark.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  // A translator's editor often saves UTF-8 without a mark; the ANSI reading would garble it.
  if (IsValidUtf8(bytes)) return FromUtf8(bytes);
  return DecodeWithByteOrderMark(bytes);
}

// ---------------------------------------------------------------------------------------------

TLanguageListItem::TLanguageListItem(std::u16string name, std::filesystem::path fileName)
    : FName(std::move(name)), FFileName(std::move(fileName)) {}

const TLanguageString* TLanguageListItem::AddString(std::u16string_view name,
                                                    std::u16string_view value) {
  if (name.empty()) return nullptr;
  TLanguageString& added = FStrings.emplace_back(
      TLanguageString{std::u16string(name), UpperCaseW(name), std::u16string(value)});
  // The first string of a name wins. A later duplicate is still stored and counted, but only
  // GetStringItem reaches it.
  FIndex.try_emplace(added.FUpperName, FStrings.size() - 1);
  return &added;
}

// Upper-cases the name as AddString does, so the lookup ignores case.
const TLanguageString* TLanguageListItem::FindValueItem(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  const auto found = FIndex.find(UpperCaseW(name));
  return found == FIndex.end() ? nullptr : &FStrings[found->second];
}

// An unknown name and an empty value both give an empty string; FindValueItem tells them apart.
std::u16string TLanguageListItem::FindValue(std::u16string_view name) const {
  const TLanguageString* item = FindValueItem(name);
  return item ? item->FValue : std::u16string();
}

const TLanguageString* TLanguageListItem::GetStringItem(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &FStrings[static_cast<size_t>(index)];
}

void TLanguageListItem::Clear() {
  FStrings.clear();
  // The index holds positions in FStrings, so stale entries would point past the emptied list.
  FIndex.clear();
}

void TLanguageListItem::LoadFromIniFile(const TStreamIniFile& ini, std::u16string_view section) {
  for (const std::u16string& line : ini.ReadSectionValues(section)) {
    // Splits at the first "=", so "a=b=c" gives the name "a" and the value "b=c". A line that
    // begins with "=" has an empty name, which AddString drops.
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos) continue;
    AddString(std::u16string_view(line).substr(0, equals),
              ExpandLineBreaks(std::u16string_view(line).substr(equals + 1)));
  }
}

TLanguageLoad TLanguageListItem::LoadFromBytes(std::string_view bytes) {
  Clear();
  const std::optional<std::u16string> text = DecodeLanguageText(bytes);
  if (!text) return TLanguageLoad::Damaged;
  TStreamIniFile ini;
  ini.SetText(*text);
  // The texts come from the section named like the language itself. If it holds none under that
  // name, the count stays 0 and the file is answered as damaged.
  LoadFromIniFile(ini, Trim(FName));
  // A file cut short after its first line holds no texts; say so instead of showing English
  // without a word.
  return Count() > 0 ? TLanguageLoad::Loaded : TLanguageLoad::Damaged;
}

TLanguageLoad TLanguageListItem::LoadFromFile() {
  // Cleared before any check, so a failed load leaves no texts of an earlier one behind.
  Clear();
  std::error_code error;
  if (FFileName.empty() || !std::filesystem::is_regular_file(FFileName, error))
    return TLanguageLoad::NoFile;
  const uintmax_t size = std::filesystem::file_size(FFileName, error);
  if (error) return TLanguageLoad::NoFile;
  if (size > kMaxLanguageFileSize) return TLanguageLoad::TooLarge;
  // One byte more than allowed tells a file that grew since it was measured.
  const std::optional<std::string> bytes = ReadPrefix(FFileName, kMaxLanguageFileSize + 1);
  if (!bytes) return TLanguageLoad::NoFile;
  if (bytes->size() > kMaxLanguageFileSize) return TLanguageLoad::TooLarge;
  return LoadFromBytes(*bytes);
}

// ---------------------------------------------------------------------------------------------

TLanguageListItem& TLanguageList::AddLanguage(std::u16string name) {
  // Items are held by unique_ptr, so references handed out stay valid while the list grows.
  return *FItems.emplace_back(std::make_unique<TLanguageListItem>(std::move(name)));
}

TLanguageListItem* TLanguageList::AddLanguageFile(const std::filesystem::path& fileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return nullptr;
  const std::optional<std::string> prefix = ReadPrefix(fileName, kFirstLinePrefix);
  if (!prefix) return nullptr;
  // A prefix shorter than the limit is the whole file and needs no trimming; one of full length
  // may have been cut.
  const std::string_view usable =
      prefix->size() < kFirstLinePrefix ? std::string_view(*prefix) : WholeLines(*prefix);
  // The fallback matters for a UTF-16 prefix cut inside a surrogate pair: the strict decoder
  // refuses it, though its first line is intact.
  const std::u16string text = DecodeLanguageText(usable).value_or(DecodeWithByteOrderMark(usable));
  std::optional<std::u16string> name = LanguageNameOf(text);
  if (!name) return nullptr;
  return FItems.emplace_back(std::make_unique<TLanguageListItem>(std::move(*name), fileName)).get();
}

void TLanguageList::AddLanguageFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // An error ends the walk, but the files found before it are still added; a folder that cannot be
  // opened adds nothing.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() == ".lng" && path.filename().string().front() != '.')
      files.push_back(path);
  }
  // The menu lists them the same way on every file system.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) AddLanguageFile(file);
}

TLanguageListItem* TLanguageList::GetLanguage(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(index)].get();
}

TLanguageListItem* TLanguageList::GetByName(std::u16string_view name) const {
  for (const auto& item : FItems)
    if (item->Name() == name) return item.get();
  return nullptr;
}

// Searches from the end, so of several languages with one name the last is chosen, while GetByName
// answers the first. An unknown name falls back to index 0, and an empty list gives -1.
int32_t TLanguageList::IndexToChoose(std::u16string_view name) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (FItems[static_cast<size_t>(i)]->Name() == name) return i;
  return FItems.empty() ? -1 : 0;
}

TLanguageLoad TLanguageList::SetLanguageIndex(int32_t index) {
  if (index == FLanguageIndex) return TLanguageLoad::Loaded;
  // Languages made in memory have nothing to read again, so they keep their texts.
  TLanguageListItem* previous = GetLanguage(FLanguageIndex);
  if (previous && !previous->FileName().empty()) previous->Clear();
  // Set before the load, so the new language stays chosen even when its file cannot be read; the
  // caller learns of that from the result.
  FLanguageIndex = index;
  TLanguageListItem* current = GetLanguage(index);
  if (!current || current->FileName().empty()) return TLanguageLoad::Loaded;
  return current->LoadFromFile();
}

std::optional<std::u16string> TLanguageList::Lookup(std::u16string_view key) const {
  const TLanguageListItem* current = Current();
  // Nothing is answered for a missing language or key, while a key with an empty value gives an
  // empty string, so callers can tell the two apart.
  if (!current) return std::nullopt;
  const TLanguageString* item = current->FindValueItem(key);
  if (!item) return std::nullopt;
  return item->FValue;
}

}  // namespace trelvan
