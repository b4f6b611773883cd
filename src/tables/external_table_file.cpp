#include "tables/external_table_file.h"

#include <optional>

#include "support/charset_detection.h"
#include "support/code_paged_string_list.h"
#include "support/code_pages.h"
#include "support/sinks.h"
#include "support/text_reader_writer.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

// A guess is taken from this confidence on. ICU gives 100 to valid UTF-8 with more than three
// multi-byte sequences (80 with fewer) and to Shift_JIS, EUC, GB18030 or Big5 text with enough
// common characters. Its single-byte guesses rest on letter statistics and pass 50 only when
// the entries hold real words (DTE and MTE texts, say); an alphabet alone stays below.
constexpr int32_t kMinConfidence = 50;

// Bytes the code-page reader turns into U+FFFD.
constexpr char16_t kReplacementChar = u'\uFFFD';

// Why the bytes are not simply read in the given page.
enum class TDoubt { None, NotValid, Utf8InSingleBytePage };

// What the code-paged reader takes for a signature: a byte-order mark, or a "cp" header line
// unless the code page itself already says UTF-8 or UTF-16.
bool HasSignature(std::string_view bytes, uint32_t codePage) {
  size_t position = 0;
  if (DetectSignature(bytes, position) != TSignatureKind::None) return true;
  if (codePage == kCodePageUtf8 || codePage == kCodePageUtf16LE || codePage == kCodePageUtf16BE)
    return false;
  // A header line is plain ASCII, so widening its bytes one by one is enough to recognise it.
  std::u16string start;
  for (const char byte : bytes.substr(0, 8)) start += static_cast<unsigned char>(byte);
  return LooksLikeCodePageHeader(start);
}

bool HasByteAbove7F(std::string_view bytes) {
  for (const char byte : bytes)
    if (static_cast<unsigned char>(byte) > 0x7F) return true;
  return false;
}

TDoubt DoubtAbout(std::string_view bytes, uint32_t codePage) {
  if (!IsValidInCodePage(codePage, bytes)) return TDoubt::NotValid;
  if (IsSingleByteCodePage(codePage) && HasByteAbove7F(bytes) &&
      IsValidInCodePage(kCodePageUtf8, bytes))
    return TDoubt::Utf8InSingleBytePage;
  return TDoubt::None;
}

// The texts after "=", one a line; with `nonAsciiOnly` only those holding a byte above 7F.
// Codes and "=" read the same in every encoding the detector offers and would only water down
// its letter statistics.
std::string EntryTexts(std::string_view bytes, bool nonAsciiOnly) {
  std::string texts;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view text = line.substr(equals + 1);
    if (nonAsciiOnly && !HasByteAbove7F(text)) continue;
    texts += text;
    texts += '\n';
  }
  return texts;
}

std::optional<uint32_t> DetectCodePage(std::string_view bytes, uint32_t givenPage) {
  const std::string texts = EntryTexts(bytes, false);
  const std::string_view sample = HasByteAbove7F(texts) ? std::string_view(texts) : bytes;
  // English words in a table for a Cyrillic or Greek page raise the Latin pages' statistics;
  // the entries that hold non-ASCII bytes alone must point to the same encoding.
  const std::vector<TCharsetGuess> decisive = GuessCharsets(EntryTexts(bytes, true));
  for (const TCharsetGuess& guess : GuessCharsets(sample)) {
    if (guess.confidence < kMinConfidence) break;
    if (guess.codePage == givenPage || !IsValidInCodePage(guess.codePage, bytes)) continue;
    if (decisive.empty() || decisive.front().codePage != guess.codePage) break;
    return guess.codePage;
  }
  return std::nullopt;
}

// "932 (Shift_JIS)": the code page's name without its column padding.
std::u16string PageLabel(uint32_t codePage) {
  const std::u16string name = GetCodePageName(codePage);
  const size_t open = name.find(u'(');
  const std::u16string number = FromUtf8(std::to_string(codePage));
  if (open == std::u16string::npos) return number;
  return number + u" " + name.substr(open);
}

void ReportDetected(const std::u16string& source, TDoubt doubt, uint32_t given, uint32_t used) {
  std::u16string text = u"Read in code page " + PageLabel(used) +
                        u", found by detection: the file has no signature and ";
  if (doubt == TDoubt::NotValid)
    text += u"is not valid in code page " + PageLabel(given) + u".";
  else
    text += u"holds UTF-8 sequences that the single-byte code page " + PageLabel(given) +
            u" would garble.";
  ReportMessage(mkInformation, source, -1, true, text);
}

void ReportUndetected(const std::u16string& source, TDoubt doubt, uint32_t given, size_t skipped) {
  std::u16string text =
      u"Read in code page " + PageLabel(given) + u" as given: the file has no signature and ";
  if (doubt == TDoubt::NotValid)
    text +=
        u"is not valid in that code page, and its encoding could not be detected with "
        u"confidence. Lines skipped: " +
        FromUtf8(std::to_string(skipped)) + u".";
  else
    text += u"holds UTF-8 sequences, but its encoding could not be detected with confidence.";
  ReportMessage(mkWarning, source, -1, true, text);
}

TTableItems& ChainOfMode(TTable& table, TableLoadMode mode) {
  if (mode == tlChars) return table.tbChars;
  if (mode == tlBreaks) return table.tbBreaks;
  return table.tbEnds;
}

}  // namespace

std::vector<std::u16string> ReadExternalTableLines(std::string_view bytes, uint32_t codePage,
                                                   const std::u16string& source) {
  TCodePagedStringList given(codePage);
  given.LoadFromBytes_BOM(bytes, false);
  // The list reads large numbers as the page they fall back to.
  const uint32_t listPage = codePage > kTextCodePageMask ? given.RealCodePage() : codePage;
  if (HasSignature(bytes, listPage)) return given.Lines();
  const uint32_t givenPage = given.LastCodePage();
  const TDoubt doubt = DoubtAbout(bytes, givenPage);
  if (doubt == TDoubt::None) return given.Lines();

  if (const std::optional<uint32_t> detected = DetectCodePage(bytes, givenPage)) {
    TCodePagedStringList list(*detected);
    list.LoadFromBytes_BOM(bytes, false);
    ReportDetected(source, doubt, givenPage, *detected);
    return list.Lines();
  }
  std::vector<std::u16string> lines = given.Lines();
  size_t skipped = 0;
  for (std::u16string& line : lines) {
    if (line.find(kReplacementChar) == std::u16string::npos) continue;
    line.clear();  // the reader would skip it anyway, with a report of its own
    ++skipped;
  }
  ReportUndetected(source, doubt, givenPage, skipped);
  return lines;
}

bool LoadExternalTableFile(TTable& table, const std::u16string& fileName, uint32_t codePage,
                           TableLoadMode mode, bool replace) {
  const std::optional<std::string> bytes = ReadTableFileBytes(fileName);
  if (!bytes) return false;
  table.tbFileName = fileName;
  const std::vector<std::u16string> lines = ReadExternalTableLines(*bytes, codePage, fileName);
  if (replace && mode == tlAll) {
    LoadTableLines(table, lines);
    return true;
  }
  if (replace) ClearItemChain(table, ChainOfMode(table, mode));
  ReadTableLines(table, lines, mode);
  return true;
}

}  // namespace trelvan
