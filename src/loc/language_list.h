#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trelvan {

class TStreamIniFile;

/// Language files larger than this are refused rather than read: the English template is a few
/// dozen kilobytes, so anything near this size is not a language file.
inline constexpr uintmax_t kMaxLanguageFileSize = 4u << 20;

/// One text of a language: the key as read, its upper-cased form for lookups, and the text.
struct TLanguageString {
  std::u16string FName;
  std::u16string FUpperName;
  std::u16string FValue;
};

/// Why the texts of a language could not be read.
enum class TLanguageLoad {
  Loaded,
  NoFile,    ///< the language has no file, or it vanished
  TooLarge,  ///< above kMaxLanguageFileSize
  Damaged,   ///< truncated, in an encoding it cannot be, or without texts under its name
};

/// One language: its name (the section name of its file), its file and, while it is the current
/// language, its texts. A key that occurs twice keeps its first text.
class TLanguageListItem final {
 public:
  explicit TLanguageListItem(std::u16string name, std::filesystem::path fileName = {});

  const std::u16string& Name() const { return FName; }
  const std::filesystem::path& FileName() const { return FFileName; }

  /// Appends a text; nothing (and nil) for an empty key.
  const TLanguageString* AddString(std::u16string_view name, std::u16string_view value);
  /// The first text whose key equals `name` without regard to letter case; nil for none.
  const TLanguageString* FindValueItem(std::u16string_view name) const;
  /// Its value, or the empty text.
  std::u16string FindValue(std::u16string_view name) const;
  int32_t Count() const { return static_cast<int32_t>(FStrings.size()); }
  /// The text at `index`; nil outside 0..Count-1.
  const TLanguageString* GetStringItem(int32_t index) const;
  void Clear();

  /// Reads the key-value lines of `section`: lines without "=" or with an empty key are
  /// skipped; "\n" in a value becomes a line break.
  void LoadFromIniFile(const TStreamIniFile& ini, std::u16string_view section);
  /// Replaces the texts by those of the language file's bytes (its section of this language's
  /// name). Damaged when the bytes are no sound text or hold no texts for this language.
  TLanguageLoad LoadFromBytes(std::string_view bytes);
  /// The same from the language's file; the file is checked for size before it is read.
  TLanguageLoad LoadFromFile();

 private:
  std::u16string FName;
  std::filesystem::path FFileName;
  std::vector<TLanguageString> FStrings;
  std::unordered_map<std::u16string, size_t> FIndex;  ///< upper-cased key -> first text
};

/// Every language, in the order they were added, and the current one. Only the current
/// language holds its texts; the others know their name and file.
class TLanguageList final {
 public:
  TLanguageListItem& AddLanguage(std::u16string name);
  /// Lists the file as a language when its first line, trimmed, is a name in square brackets;
  /// nil otherwise (and for a file that cannot be read). Its texts are read when it is chosen.
  TLanguageListItem* AddLanguageFile(const std::filesystem::path& fileName);
  /// Every "*.lng" of `folder`, in name order; a missing folder adds nothing.
  void AddLanguageFolder(const std::filesystem::path& folder);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  /// Nil outside 0..Count-1.
  TLanguageListItem* GetLanguage(int32_t index) const;
  /// The first language named exactly `name`; nil for none.
  TLanguageListItem* GetByName(std::u16string_view name) const;
  /// The index of the last language named exactly `name`, else 0 (-1 for an empty list).
  int32_t IndexToChoose(std::u16string_view name) const;

  int32_t LanguageIndex() const { return FLanguageIndex; }
  /// Makes language `index` current (-1 for none): the previous language forgets its texts and
  /// the new one reads its file. A file that cannot be used leaves the language without texts
  /// and returns why. The same index again reads nothing.
  TLanguageLoad SetLanguageIndex(int32_t index);
  const TLanguageListItem* Current() const { return GetLanguage(FLanguageIndex); }
  /// The current language's text of `key`; nothing without a current language or such a key.
  std::optional<std::u16string> Lookup(std::u16string_view key) const;

 private:
  std::vector<std::unique_ptr<TLanguageListItem>> FItems;
  int32_t FLanguageIndex = -1;
};

/// Turns every backslash-n pair of a language value into CR LF.
std::u16string ExpandLineBreaks(std::u16string_view value);

/// The text of a language file's bytes; nothing when they cannot be sound text: a UTF-16 text of
/// an odd length or with a broken surrogate pair, broken UTF-8 after a UTF-8 mark, or NUL bytes
/// without a mark (UTF-16 that lost its mark). Bytes without a mark that are valid UTF-8 are
/// read as UTF-8, others in the system ANSI code page.
std::optional<std::u16string> DecodeLanguageText(std::string_view bytes);

}  // namespace trelvan
