#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// One code page the program offers: its number and the name shown to the user.
struct TCodePageInfo {
  uint16_t CodePage = 0;
  std::u16string CodePageName;
};

using TCodePageList = std::vector<TCodePageInfo>;

/// Empties `list` and fills it with every code page that has a name on this system: the system
/// ANSI code page first, then the OEM one, UTF-7, UTF-8, UTF-16 LE/BE and a fixed table of
/// further pages, each number once.
void FillCodePageList(TCodePageList& list);

/// The same pages in the same order without asking the converters, which costs a program that
/// shows no list more than its whole work: names stay empty, and pages this system cannot name
/// stay in. IsOfferedCodePage tells those apart when a page is chosen.
void FillUncheckedCodePageList(TCodePageList& list);

/// True when `info` is an entry FillCodePageList would make: it has a name, or is an unchecked
/// entry whose page has one.
bool IsOfferedCodePage(const TCodePageInfo& info);

/// The program's one code-page list. The front ends fill it once at start; afterwards it is only
/// read, so the indexes that projects keep into it stay valid for the run.
TCodePageList& ProgramCodePageList();

/// "NNNNN (name)": the number left-aligned in five columns and the converter's name, or a
/// built-in name for the Unicode pages; empty for a code page this system cannot convert.
std::u16string GetCodePageName(uint32_t codePage);

/// Bytes in `codePage` to UTF-16. Bytes that form no character become U+FFFD; an unknown code
/// page gives an empty text.
std::u16string CodePageToWide(uint32_t codePage, std::string_view bytes);

/// UTF-16 to bytes in `codePage`. Characters the page lacks become its substitution character;
/// an unknown code page gives an empty result.
std::string WideToCodePage(uint32_t codePage, std::u16string_view text);

/// True when the conversions know `codePage`.
bool IsValidCodePage(uint32_t codePage);

/// True when every byte of `bytes` belongs to a character of `codePage`, so that
/// CodePageToWide would put no U+FFFD; false for an unknown code page.
bool IsValidInCodePage(uint32_t codePage, std::string_view bytes);

/// True when `codePage` is known and every character of it is one byte.
bool IsSingleByteCodePage(uint32_t codePage);

/// The code page that narrow texts without a code page of their own are in: 1252, unless the
/// environment variable TRELVAN_ANSI_CP names another valid code page.
uint32_t SystemAnsiCodePage();
/// The DOS code page: 437, unless TRELVAN_OEM_CP names another valid code page.
uint32_t SystemOemCodePage();

/// Reads an override of a system code page from `text` (a decimal number). Returns the number
/// when it is a valid code page for narrow text (not UTF-16 or UTF-32), nothing otherwise; kept
/// apart so a settings key can use it too.
std::optional<uint32_t> ParseCodePageOverride(std::string_view text);

}  // namespace trelvan
