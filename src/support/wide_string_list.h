#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// How a plain wide string list stores its text in bytes.
enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

/// Splits text into lines at CR LF, CR or LF. A break at the very end starts no further line,
/// so "a\r\n" is one line and the empty text none.
std::vector<std::u16string> SplitLines(std::u16string_view text);

/// Decodes text the plain way: a UTF-8 or UTF-16 byte-order mark picks that encoding (and is
/// dropped), anything else is read in the system ANSI code page. `encoding` (when given)
/// receives what was used.
std::u16string DecodeWithByteOrderMark(std::string_view bytes, TTextEncoding* encoding = nullptr);
/// Encodes text in `encoding`: ANSI without a mark, the Unicode forms with their byte-order
/// mark. ANSI text with characters the ANSI code page lacks is written as UTF-8 with its mark
/// instead, so saving never loses a character; `used` (when given) receives what was written.
std::string EncodeWithByteOrderMark(std::u16string_view text, TTextEncoding encoding,
                                    TTextEncoding* used = nullptr);

/// An ordered list of UTF-16 lines. Loads detect a byte-order mark; saves use the encoding the
/// last load found (the system ANSI code page by default).
class TWideStringList {
 public:
  TWideStringList() = default;
  virtual ~TWideStringList() = default;
  TWideStringList(const TWideStringList&) = default;
  TWideStringList& operator=(const TWideStringList&) = default;

  int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
  bool Empty() const { return FLines.empty(); }
  /// The line at `index`; throws std::out_of_range outside 0..Count-1.
  const std::u16string& Strings(int32_t index) const;
  const std::u16string& operator[](int32_t index) const { return Strings(index); }
  void SetStrings(int32_t index, std::u16string text);
  const std::vector<std::u16string>& Lines() const { return FLines; }
  auto begin() const { return FLines.begin(); }
  auto end() const { return FLines.end(); }

  /// Appends a line and returns its index.
  int32_t Add(std::u16string text);
  /// Inserts before `index` (0..Count); throws std::out_of_range otherwise.
  void Insert(int32_t index, std::u16string text);
  /// Removes the line at `index`; throws std::out_of_range outside 0..Count-1.
  void Delete(int32_t index);
  void Clear() { FLines.clear(); }
  /// The first line equal to `text` (ignoring case unless `CaseSensitive`), or -1.
  int32_t IndexOf(std::u16string_view text) const;
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive) { FCaseSensitive = caseSensitive; }

  /// Every line followed by CR LF.
  std::u16string Text() const;
  /// Replaces the lines by `text` split at CR LF, CR or LF.
  void SetText(std::u16string_view text);

  /// For "name=value" lines: the part before the first "=" (empty for a line without one).
  std::u16string Names(int32_t index) const;
  /// The part after the first "=" of the line at `index` (empty without one).
  std::u16string ValueFromIndex(int32_t index) const;
  /// The first line whose name is `name` (case as for IndexOf), or -1.
  int32_t IndexOfName(std::u16string_view name) const;
  /// The value of the first line named `name`; empty when there is none.
  std::u16string Values(std::u16string_view name) const;

  TTextEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TTextEncoding encoding) { FEncoding = encoding; }

  /// Replaces the lines by the text of `bytes`.
  virtual void LoadFromBytes(std::string_view bytes) { LoadFromBytes_BOM(bytes, true); }
  /// Plain lists always detect a byte-order mark; `withBOM` matters to derived lists.
  virtual void LoadFromBytes_BOM(std::string_view bytes, bool withBOM);
  virtual std::string SaveToBytes() const { return SaveToBytes_BOM(true); }
  virtual std::string SaveToBytes_BOM(bool withBOM) const;

  /// Reads from the stream's position to its end. Throws std::ios_base::failure on a read
  /// error.
  void LoadFromStream(std::istream& stream) { LoadFromBytes(ReadAll(stream)); }
  void LoadFromStream_BOM(std::istream& stream, bool withBOM) {
    LoadFromBytes_BOM(ReadAll(stream), withBOM);
  }
  /// Writes at the stream's position. Throws std::ios_base::failure on a write error.
  void SaveToStream(std::ostream& stream) const { Write(stream, SaveToBytes()); }
  void SaveToStream_BOM(std::ostream& stream, bool withBOM) const {
    Write(stream, SaveToBytes_BOM(withBOM));
  }

  /// False (list unchanged) when the file cannot be opened or read.
  [[nodiscard]] bool LoadFromFile(const std::filesystem::path& fileName);
  /// Creates or truncates the file; false when it cannot be written completely.
  [[nodiscard]] bool SaveToFile(const std::filesystem::path& fileName) const;

  /// Copies the lines (and, in derived lists, the settings the source shares with this one).
  virtual void Assign(const TWideStringList& source);

 protected:
  void SetLines(std::vector<std::u16string> lines) { FLines = std::move(lines); }
  bool SameLine(std::u16string_view a, std::u16string_view b) const;

 private:
  static std::string ReadAll(std::istream& stream);
  static void Write(std::ostream& stream, std::string_view bytes);
  void CheckIndex(int32_t index, int32_t limit) const;

  std::vector<std::u16string> FLines;
  TTextEncoding FEncoding = TTextEncoding::Ansi;
  bool FCaseSensitive = false;
};

}  // namespace trelvan
