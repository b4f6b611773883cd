#include "tables/external_table_file.h"

#include <optional>

#include "loc/message_table.h"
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

// What the given page's reading of valid bytes looks like when the page is not the file's own.
enum class TMisreading { None, Utf8, ShiftJis, ControlCharacters };

constexpr uint32_t kCodePageShiftJis = 932;
constexpr uint32_t kCodePageLatin1 = 28591;
constexpr uint32_t kCodePageWindowsLatin = 1252;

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

// What the detector makes of the bytes.
struct TDetection {
  /// A confident guess of another page that reads every byte; none when the detector agrees
  /// with the given page or is not sure.
  std::optional<uint32_t> codePage;
  /// Its first guess of another page that reads every byte, however unsure.
  uint32_t firstOther = 0;
  /// Its first confident guess that reads every byte is the given page.
  bool agrees = false;
};

// The detector says ISO-8859-1 only when no byte falls in 80-9F, where 1252 alone has
// characters: both read such bytes alike, and 1252 is the page tables are written in.
uint32_t ReadingPage(uint32_t detected) {
  return detected == kCodePageLatin1 ? kCodePageWindowsLatin : detected;
}

// `givenInDoubt`: the given page cannot be what the detector says, only another one.
TDetection DetectCodePage(std::string_view bytes, uint32_t givenPage, bool givenInDoubt) {
  TDetection detection;
  const std::string texts = EntryTexts(bytes, false);
  const std::string_view sample = HasByteAbove7F(texts) ? std::string_view(texts) : bytes;
  // English words in a table for a Cyrillic or Greek page raise the Latin pages' statistics;
  // the entries that hold non-ASCII bytes alone must point to the same encoding.
  const std::vector<TCharsetGuess> decisive = GuessCharsets(EntryTexts(bytes, true));
  bool decided = false;
  for (TCharsetGuess guess : GuessCharsets(sample)) {
    guess.codePage = ReadingPage(guess.codePage);
    if (!IsValidInCodePage(guess.codePage, bytes)) continue;
    const bool given = guess.codePage == givenPage;
    if (given && givenInDoubt) continue;
    if (!given && detection.firstOther == 0) detection.firstOther = guess.codePage;
    if (decided || guess.confidence < kMinConfidence) continue;
    decided = true;
    // A table valid in its page that the detector also takes for that page stays as it is.
    detection.agrees = given;
    if (given || decisive.empty() || ReadingPage(decisive.front().codePage) != guess.codePage)
      continue;
    detection.codePage = guess.codePage;
  }
  return detection;
}

bool HasFullWidthKana(std::u16string_view text) {
  for (const char16_t c : text)
    if (c >= u'\u3041' && c <= u'\u30FF') return true;
  return false;
}

bool HasC1Control(const std::vector<std::u16string>& lines) {
  for (const std::u16string& line : lines)
    for (const char16_t c : line)
      if (c >= u'\u0080' && c <= u'\u009F') return true;
  return false;
}

// UTF-8 and Shift-JIS are told by their shape: bytes that are valid UTF-8 (holding a byte above
// 7F, so multi-byte sequences) rarely are anything else, and kana need the lead bytes 82 and 83,
// which the single-byte pages give to punctuation that seldom stands before a letter.
TMisreading MisreadingOf(std::string_view bytes, uint32_t givenPage,
                         const std::vector<std::u16string>& lines) {
  if (givenPage != kCodePageUtf8 && IsValidInCodePage(kCodePageUtf8, bytes))
    return TMisreading::Utf8;
  if (givenPage != kCodePageShiftJis && IsValidInCodePage(kCodePageShiftJis, bytes) &&
      HasFullWidthKana(CodePageToWide(kCodePageShiftJis, bytes)))
    return TMisreading::ShiftJis;
  if (HasC1Control(lines)) return TMisreading::ControlCharacters;
  return TMisreading::None;
}

// The page to name when the detector is not sure; 0 when there is none.
uint32_t LikelyCodePage(TMisreading misreading, const TDetection& detection) {
  if (misreading == TMisreading::Utf8) return kCodePageUtf8;
  if (misreading == TMisreading::ShiftJis) return kCodePageShiftJis;
  return detection.firstOther;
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

void ReportDetectedOver(const std::u16string& source, uint32_t given, uint32_t used) {
  ReportMessage(mkInformation, source, -1, true,
                FormatLanguageText(u"TableDetectedOverValidPage",
                                   u"Read in code page %s, found by detection: the file has no "
                                   u"signature, and although code page %s reads every byte, "
                                   u"the text is that of code page %s.",
                                   {PageLabel(used), PageLabel(given), PageLabel(used)}));
}

std::u16string MisreadingText(TMisreading misreading, uint32_t given) {
  const std::u16string page = PageLabel(given);
  switch (misreading) {
    case TMisreading::Utf8:
      return FormatLanguageText(u"TableMisreadUtf8",
                                u"Read in code page %s as given, but the file has no signature "
                                u"and holds UTF-8 sequences, which that code page garbles.",
                                {page});
    case TMisreading::ShiftJis:
      return FormatLanguageText(u"TableMisreadShiftJis",
                                u"Read in code page %s as given, but the file has no signature "
                                u"and holds what reads as Shift-JIS kana, which that code page "
                                u"garbles.",
                                {page});
    case TMisreading::ControlCharacters:
      return FormatLanguageText(u"TableMisreadControls",
                                u"Read in code page %s as given, but the file has no signature "
                                u"and that code page turns some of its bytes into control "
                                u"characters.",
                                {page});
    case TMisreading::None:
      break;
  }
  return {};
}

void ReportUndetected(const std::u16string& source, TDoubt doubt, TMisreading misreading,
                      uint32_t given, uint32_t likely, size_t skipped) {
  std::u16string text;
  if (doubt == TDoubt::None) {
    text = MisreadingText(misreading, given);
    text += u' ';
    text +=
        LanguageText(u"TableNotDetected", u"Its encoding could not be detected with confidence.");
  } else {
    text = u"Read in code page " + PageLabel(given) + u" as given: the file has no signature and ";
    if (doubt == TDoubt::NotValid)
      text +=
          u"is not valid in that code page, and its encoding could not be detected with "
          u"confidence. Lines skipped: " +
          FromUtf8(std::to_string(skipped)) + u".";
    else
      text += u"holds UTF-8 sequences, but its encoding could not be detected with confidence.";
  }
  if (likely != 0) {
    text += u' ';
    text += FormatLanguageText(u"TableLikelyCodePage",
                               u"It is likely in code page %s; load it again in that code page, "
                               u"or give it a signature.",
                               {PageLabel(likely)});
  }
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
  if (HasSignature(bytes, listPage) || !HasByteAbove7F(bytes)) return given.Lines();
  // A page that reads every byte may still be the wrong one (1252 reads every byte), so the
  // detector is asked about every file with bytes above 7F.
  const uint32_t givenPage = given.LastCodePage();
  const TDoubt doubt = DoubtAbout(bytes, givenPage);
  const TDetection detection = DetectCodePage(bytes, givenPage, doubt != TDoubt::None);
  std::vector<std::u16string> lines = given.Lines();
  if (detection.codePage) {
    TCodePagedStringList list(*detection.codePage);
    list.LoadFromBytes_BOM(bytes, false);
    if (doubt == TDoubt::None && list.Lines() == lines) return lines;  // a page that reads alike
    if (doubt == TDoubt::None)
      ReportDetectedOver(source, givenPage, *detection.codePage);
    else
      ReportDetected(source, doubt, givenPage, *detection.codePage);
    return list.Lines();
  }
  if (doubt == TDoubt::None && detection.agrees) return lines;
  const TMisreading misreading = MisreadingOf(bytes, givenPage, lines);
  if (doubt == TDoubt::None && misreading == TMisreading::None) return lines;
  size_t skipped = 0;
  for (std::u16string& line : lines) {
    if (line.find(kReplacementChar) == std::u16string::npos) continue;
    line.clear();  // the reader would skip it anyway, with a report of its own
    ++skipped;
  }
  ReportUndetected(source, doubt, misreading, givenPage, LikelyCodePage(misreading, detection),
                   skipped);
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
