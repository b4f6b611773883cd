#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// Raised by every check of the legacy project reader; the text the user sees is kText.
class ELegacyFormatError final : public std::runtime_error {
 public:
  ELegacyFormatError() : std::runtime_error("Invalid file format.") {}
  static constexpr char16_t kText[] = u"Invalid file format.";
};

/// The bracketed keywords of a legacy project file; the values are their table positions.
enum TLegacyKeyword : int32_t {
  lkEndOfFile = -2,
  lkUnknown = -1,
  lkTrelvanProject = 0,
  lkInputRom,
  lkOutputRom,
  lkEmulator,
  lkDefineGroup,
  lkPointerUse,  // first group parameter
  lkPointerSize,
  lkInterval,
  lkDivision,
  lkType,
  lkMotorola,
  lkSigned,
  lkShl1,
  lkMethod,
  lkDifference,
  lkCharset,
  lkStringLength,  // last group parameter
  lkTablesStart,
  lkTablesEnd,
  lkBlocksStart,
  lkBlocksEnd,
  lkDefineTextBlock,
  lkUsedTableSet,
  lkPtrTableStart,
  lkBlockStart,
  lkBlockLength,
  lkStringPointer,
  lkStringsCount,
  lkStringStart,
  lkStringEnd,
  lkTextBlockEnd,
  lkGroupEnd,
  lkProjectEnd,
};

/// The keyword as written in files, brackets included ("[GROUPEND]"); empty for the two
/// pseudo keywords.
std::string_view LegacyKeywordText(TLegacyKeyword keyword);

/// The lines of a legacy project file as UTF-8 byte strings, whatever the file was written in:
/// a byte-order mark or a "cp" header line says how to read it, otherwise it is in the system
/// ANSI code page. Keywords and values are taken apart on these bytes.
class TTrelvan6_StringList final {
 public:
  void LoadFromBytes(std::string_view bytes);

  int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
  /// The line at `index` in UTF-8; throws std::out_of_range outside 0..Count-1.
  const std::string& GetString(int32_t index) const {
    return lines_.at(static_cast<size_t>(index));
  }
  /// The code page the lines are held in once loaded: UTF-8.
  uint32_t CodePage() const { return FCodePage; }

 private:
  std::vector<std::string> lines_;
  uint32_t FCodePage = 65001;
};

/// Reads a legacy project file keyword by keyword, or line by line inside its line blocks.
class TLegacyReader final {
 public:
  explicit TLegacyReader(const TTrelvan6_StringList& lines) : lines_(lines) {}

  /// Skips lines without a "[...]" pair and returns the next keyword (lkUnknown for a bracketed
  /// word that is no keyword, lkEndOfFile after the last line); Value() is what follows it. A
  /// pushed-back keyword comes first.
  TLegacyKeyword ReadKeyword();
  /// The value of the keyword last returned.
  const std::string& Value() const { return value_; }
  /// The keyword last returned (with its value) is returned again by the next ReadKeyword.
  void PushBack() { pushedBack_ = true; }

  /// The next raw line of a line block, or nothing when it is the block's end line (`endKeyword`
  /// after trimming, in upper case). Raises ELegacyFormatError when the file ends first.
  std::optional<std::string> ReadBlockLine(TLegacyKeyword endKeyword);

  /// Zero-based index of the line read last; -1 before the first.
  int32_t LineIndex() const { return next_ - 1; }

 private:
  const TTrelvan6_StringList& lines_;
  int32_t next_ = 0;
  bool pushedBack_ = false;
  TLegacyKeyword keyword_ = lkEndOfFile;
  std::string value_;
};

/// Splits one line into its keyword and value; lkEndOfFile when the line holds no "[...]" pair.
/// The value starts after the blanks behind the "]", one separator character and the blanks
/// after that; blanks at its end stay.
TLegacyKeyword ParseKeywordLine(std::string_view line, std::string& value);

// Value forms. Each raises ELegacyFormatError on a value that does not have its form.

/// A decimal number with an optional sign in the signed 32-bit range, or "h"/"H" and 1 to 8
/// hexadecimal digits; blanks around it are allowed.
int32_t LegacyNumber(std::string_view value);
/// True exactly for "1" and "TRUE" in any letter case; never raises.
bool LegacyFlag(std::string_view value);
/// The value as text.
std::u16string LegacyText(std::string_view value);
/// The value without the blanks around it, Latin letters in upper case: a word to compare.
std::string LegacyWord(std::string_view value);

}  // namespace trelvan
