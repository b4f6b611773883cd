#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// Reads an INI number: optional blanks and sign, then decimal digits or hexadecimal digits
/// after "$", "x" or "0x". Hexadecimal may use the full unsigned range of the type and then
/// stands for its two's complement. Nothing else may follow.
std::optional<int64_t> ParseIniInteger(std::u16string_view text, bool sixtyFourBit);

/// An INI file held in memory: sections of "key=value" lines, read from and written to bytes,
/// streams or files. Section and key names compare without regard to case unless
/// `CaseSensitive` is set. A section name that occurs twice keeps both sections; reads and
/// writes use the first.
class TStreamIniFile {
 public:
  TStreamIniFile() = default;
  /// Loads from the stream's position to its end (std::ios_base::failure on a read error).
  explicit TStreamIniFile(std::istream& source);
  virtual ~TStreamIniFile() = default;
  TStreamIniFile(const TStreamIniFile&) = default;
  TStreamIniFile& operator=(const TStreamIniFile&) = default;

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive) { FCaseSensitive = caseSensitive; }

  /// Replaces the content by the INI text of `bytes`: a UTF-8 or UTF-16 byte-order mark picks
  /// that encoding, otherwise the system ANSI code page.
  void LoadFromBytes(std::string_view bytes);
  /// The INI text in the system ANSI code page without a mark; text the ANSI code page cannot
  /// hold is written as UTF-8 with its mark instead, which loading recognises.
  std::string SaveToBytes() const;
  void LoadFromStream(std::istream& stream);
  /// Throws std::ios_base::failure on a write error.
  void SaveToStream(std::ostream& stream) const;
  /// False (content unchanged) when the file cannot be read.
  [[nodiscard]] bool LoadFromFile(const std::filesystem::path& fileName);
  /// Creates or truncates the file; false when it cannot be written completely.
  [[nodiscard]] bool SaveToFile(const std::filesystem::path& fileName) const;

  /// The INI text as lines: per section "[name]", its lines and an empty line.
  std::vector<std::u16string> GetStrings() const;
  /// Replaces the content by parsing `lines`: lines are trimmed; empty lines, lines starting
  /// with ";" and lines before the first section are dropped; blanks around the first "=" go.
  void SetStrings(const std::vector<std::u16string>& lines);
  /// GetStrings joined, each line followed by CR LF.
  std::u16string Text() const;
  /// SetStrings of the text split at CR LF, CR or LF.
  void SetText(std::u16string_view text);

  /// The stored value (which may be empty) or `defaultValue` when the key is absent.
  std::u16string ReadString(std::u16string_view section, std::u16string_view ident,
                            std::u16string_view defaultValue) const;
  /// Replaces the key's value, appending the key (and the section) when absent.
  void WriteString(std::u16string_view section, std::u16string_view ident,
                   std::u16string_view value);
  /// The value as a 32-bit number (decimal or "0x"/"$" hexadecimal), else `defaultValue`.
  int32_t ReadInteger(std::u16string_view section, std::u16string_view ident,
                      int32_t defaultValue) const;
  /// Writes the decimal value.
  void WriteInteger(std::u16string_view section, std::u16string_view ident, int32_t value);
  /// True when the value reads as a non-zero number; `defaultValue` when the key is absent or
  /// its value is no number.
  virtual bool ReadBool(std::u16string_view section, std::u16string_view ident,
                        bool defaultValue) const;
  /// Writes "1" or "0".
  void WriteBool(std::u16string_view section, std::u16string_view ident, bool value);

  bool SectionExists(std::u16string_view section) const;
  bool ValueExists(std::u16string_view section, std::u16string_view ident) const;
  /// The section names in file order.
  std::vector<std::u16string> ReadSections() const;
  /// The key names of a section in file order.
  std::vector<std::u16string> ReadSection(std::u16string_view section) const;
  /// The lines of a section as stored ("key=value", or a line without "=").
  std::vector<std::u16string> ReadSectionValues(std::u16string_view section) const;
  void EraseSection(std::u16string_view section);
  void DeleteKey(std::u16string_view section, std::u16string_view ident);
  void Clear() { FSections.clear(); }

 private:
  struct TSection {
    std::u16string Name;
    std::vector<std::u16string> Lines;
  };

  bool SameName(std::u16string_view a, std::u16string_view b) const;
  const TSection* FindSection(std::u16string_view section) const;
  TSection* FindSection(std::u16string_view section);
  /// Index of the first "key=value" line of `ident`, or -1.
  int32_t FindKey(const TSection& section, std::u16string_view ident) const;

  std::vector<TSection> FSections;
  bool FCaseSensitive = false;
};

/// The INI file of the settings, the language files and the archive comment: always
/// case-insensitive, optionally bound to a file, with stricter Booleans and 64-bit and
/// hexadecimal numbers.
class TStreamIniFileW final : public TStreamIniFile {
 public:
  TStreamIniFileW() = default;
  /// Loads from the stream's position to its end (std::ios_base::failure on a read error).
  explicit TStreamIniFileW(std::istream& source) : TStreamIniFile(source) {}
  /// Binds the file name (see SetFileName).
  explicit TStreamIniFileW(const std::filesystem::path& fileName);

  const std::filesystem::path& FileName() const { return FFileName; }
  /// For a new name: writes the content to the old file (UpdateFile), then loads the new file
  /// when it exists or empties the content. False when an existing new file cannot be read
  /// (the content is then empty).
  bool SetFileName(const std::filesystem::path& fileName);
  /// Saves to the bound file, creating missing folders first. False without a file name, when
  /// a folder cannot be created or when writing fails.
  bool UpdateFile() const;

  /// "True" and "False" (exactly) are themselves; any other value is true when it reads as a
  /// non-zero number. An absent key gives `defaultValue`.
  bool ReadBool(std::u16string_view section, std::u16string_view ident,
                bool defaultValue) const override;
  /// The value as a 64-bit number; an absent, empty or unreadable value gives `defaultValue`.
  int64_t ReadInt64(std::u16string_view section, std::u16string_view ident,
                    int64_t defaultValue) const;
  using TStreamIniFile::WriteInteger;
  /// Decimal when `hexDigits` < 1, else "0x" and at least `hexDigits` upper-case hexadecimal
  /// digits (a negative value as its 32-bit two's complement).
  void WriteInteger(std::u16string_view section, std::u16string_view ident, int32_t value,
                    int hexDigits);
  /// The same for 64 bits.
  void WriteInt64(std::u16string_view section, std::u16string_view ident, int64_t value,
                  int hexDigits = 0);

 private:
  std::filesystem::path FFileName;
};

}  // namespace trelvan
