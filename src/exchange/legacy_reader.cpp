/*
 * Takes a legacy project file apart into keywords, values and raw lines. LoadFromBytes decodes the
 * bytes and keeps the lines as UTF-8; TLegacyReader then walks them with one cursor, next_, which
 * ReadKeyword and ReadBlockLine both advance, so a caller can switch between the two as blocks
 * open and close. ParseKeywordLine does the splitting, and the Legacy functions turn a value into
 * a number, flag, word or text. The reader holds the line list by reference, so the list must
 * outlive it.
 */
#include "exchange/legacy_reader.h"

#include <array>

#include "loc/number_text.h"
#include "support/code_paged_string_list.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan {
namespace {

// FindKeyword returns an entry's index as the enum value and LegacyKeywordText indexes with it, so
// the order must match TLegacyKeyword: "[INPUTROM]" at index 1 is lkInputRom. An insertion on one
// side only shifts the meaning of what follows.
constexpr std::array<std::string_view, lkProjectEnd + 1> kKeywords = {
    "[TRELVANPROJECT]", "[INPUTROM]",        "[OUTPUTROM]",    "[EMULATOR]",      "[DEFINEGROUP]",
    "[POINTERUSE]",     "[POINTERSIZE]",     "[INTERVAL]",     "[DIVISION]",      "[TYPE]",
    "[MOTOROLA]",       "[SIGNED]",          "[SHL1]",         "[METHOD]",        "[DIFFERENCE]",
    "[CHARSET]",        "[STRINGLENGTH]",    "[TABLESSTART]",  "[TABLESEND]",     "[BLOCKSSTART]",
    "[BLOCKSEND]",      "[DEFINETEXTBLOCK]", "[USEDTABLESET]", "[PTRTABLESTART]", "[BLOCKSTART]",
    "[BLOCKLENGTH]",    "[STRINGPOINTER]",   "[STRINGSCOUNT]", "[STRINGSTART]",   "[STRINGEND]",
    "[TEXTBLOCKEND]",   "[GROUPEND]",        "[PROJECTEND]",
};

// Blanks are what trimming removes: the space and every control character.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Only the Latin letters: the keywords have no others, and other bytes of UTF-8 stay intact.
std::string UpperLatin(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

TLegacyKeyword FindKeyword(std::string_view bracketed) {
  const std::string upper = UpperLatin(bracketed);
  for (size_t i = 0; i < kKeywords.size(); ++i)
    if (kKeywords[i] == upper) return static_cast<TLegacyKeyword>(i);
  return lkUnknown;
}

// Bytes of the UTF-8 sequence that starts at text[0], so a separator written as a non-ASCII
// character is dropped whole.
size_t CharacterLength(std::string_view text) {
  size_t length = 1;
  // Continuation bytes have the form 10xxxxxx, so a separator stored as C2 A0 gives 2.
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

}  // namespace

std::string_view LegacyKeywordText(TLegacyKeyword keyword) {
  // The pseudo keywords are negative and would become huge indexes after the cast.
  if (keyword < 0 || keyword > lkProjectEnd) return {};
  return kKeywords[static_cast<size_t>(keyword)];
}

void TTrelvan6_StringList::LoadFromBytes(std::string_view bytes) {
  TCodePagedStringList list(SystemAnsiCodePage());
  list.LoadFromBytes(bytes);
  lines_.clear();
  lines_.reserve(static_cast<size_t>(list.Count()));
  for (const std::u16string& line : list) lines_.push_back(ToUtf8(line));
  FCodePage = 65001;
}

TLegacyKeyword ParseKeywordLine(std::string_view line, std::string& value) {
  value.clear();
  const size_t open = line.find('[');
  if (open == std::string_view::npos) return lkEndOfFile;
  const size_t close = line.find(']', open + 1);
  if (close == std::string_view::npos) return lkEndOfFile;
  const TLegacyKeyword keyword = FindKeyword(line.substr(open, close - open + 1));

  std::string_view rest = line.substr(close + 1);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  // Whatever character comes first counts as the separator: "[TYPE] = abc" shrinks to "= abc", "
  // abc" and then "abc", and "[TYPE]:abc" gives the same value.
  if (!rest.empty()) rest.remove_prefix(CharacterLength(rest));  // the separator, normally "="
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  value.assign(rest);
  return keyword;
}

TLegacyKeyword TLegacyReader::ReadKeyword() {
  if (pushedBack_) {
    // keyword_ and value_ still hold the last result, so clearing the flag is enough; the cursor
    // was not moved back either.
    pushedBack_ = false;
    return keyword_;
  }
  while (next_ < lines_.Count()) {
    const std::string& line = lines_.GetString(next_++);
    const TLegacyKeyword keyword = ParseKeywordLine(line, value_);
    if (keyword != lkEndOfFile) return keyword_ = keyword;
  }
  value_.clear();
  return keyword_ = lkEndOfFile;
}

std::optional<std::string> TLegacyReader::ReadBlockLine(TLegacyKeyword endKeyword) {
  // Checked first because GetString would raise std::out_of_range instead of the format error. A
  // pushed-back keyword is not looked at here and stays pending.
  if (next_ >= lines_.Count()) throw ELegacyFormatError();
  const std::string& line = lines_.GetString(next_++);
  // Trimming and upper case serve the comparison only; the caller gets the line with its blanks
  // and letters as they were.
  if (UpperLatin(TrimBlanks(line)) == LegacyKeywordText(endKeyword)) return std::nullopt;
  return line;
}

int32_t LegacyNumber(std::string_view value) {
  const TNumberTextResult number = ReadNumberText(FromUtf8(TrimBlanks(value)));
  if (number.decimalError || number.hexError) throw ELegacyFormatError();
  return number.value;
}

std::string LegacyWord(std::string_view value) {
  return UpperLatin(TrimBlanks(value));
}

bool LegacyFlag(std::string_view value) {
  const std::string flag = LegacyWord(value);
  return flag == "1" || flag == "TRUE";
}

std::u16string LegacyText(std::string_view value) {
  return FromUtf8(value);
}

}  // namespace trelvan
