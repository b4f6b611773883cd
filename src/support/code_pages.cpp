#include "support/code_pages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace trelvan {
namespace {

constexpr uint32_t kDefaultAnsiCodePage = 1252;
constexpr uint32_t kDefaultOemCodePage = 437;

// Pages whose converter ICU knows under a name unrelated to the number.
struct TNamedPage {
  uint32_t codePage;
  const char* converter;
};
constexpr TNamedPage kNamedPages[] = {
    {1200, "UTF-16LE"},     {1201, "UTF-16BE"},      {12000, "UTF-32LE"},    {12001, "UTF-32BE"},
    {65000, "UTF-7"},       {65001, "UTF-8"},        {20932, "EUC-JP"},      {20936, "GB2312"},
    {28591, "ISO-8859-1"},  {38598, "ISO-8859-8-I"}, {50220, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
    {50227, "ISO-2022-CN"}, {51932, "EUC-JP"},       {51936, "GB2312"},      {52936, "HZ-GB-2312"},
};

// The 20xxx pages that are IBM EBCDIC pages numbered xxx.
constexpr uint32_t kEbcdic20000[] = {273, 277, 278, 280, 284, 285, 290, 297, 420,
                                     423, 424, 833, 838, 871, 880, 905, 924, 1025};

// Built-in names for the Unicode pages, for when the converters cannot name them.
constexpr TNamedPage kBuiltInNames[] = {
    {1200, "UTF-16 LE"},  {1201, "UTF-16 BE"}, {12000, "UTF-32 LE"},
    {12001, "UTF-32 BE"}, {65000, "UTF-7"},    {65001, "UTF-8"},
};

// The further pages offered after the system and Unicode ones, in list order.
constexpr std::array<uint32_t, 146> kListedPages{
    37,    437,   500,   708,   709,   710,   720,   737,   775,   850,   852,   855,   857,
    858,   860,   861,   862,   863,   864,   865,   866,   869,   870,   874,   875,   932,
    936,   949,   950,   1026,  1047,  1140,  1141,  1142,  1143,  1144,  1145,  1146,  1147,
    1148,  1149,  1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  1258,  1361,  10000,
    10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10010, 10017, 10021, 10029, 10079,
    10081, 10082, 20000, 20001, 20002, 20003, 20004, 20005, 20105, 20106, 20107, 20108, 20127,
    20261, 20269, 20273, 20277, 20278, 20280, 20284, 20285, 20290, 20297, 20420, 20423, 20424,
    20833, 20838, 20866, 20871, 20880, 20905, 20924, 20932, 20936, 20949, 21025, 21027, 21866,
    28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605, 29001, 38598,
    50220, 50221, 50222, 50225, 50227, 50229, 50930, 50931, 50933, 50935, 50936, 50937, 50939,
    51932, 51936, 51949, 51950, 52936, 54936, 57002, 57003, 57004, 57005, 57006, 57007, 57008,
    57009, 57010, 57011};

struct TConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

TConverter OpenConverter(const char* name) {
  UErrorCode error = U_ZERO_ERROR;
  TConverter converter(ucnv_open(name, &error));
  if (U_FAILURE(error)) return nullptr;
  return converter;
}

bool HasConverter(const std::string& name) {
  return OpenConverter(name.c_str()) != nullptr;
}

// Finds the ICU converter of a code page number; empty when there is none. Only names that
// ICU lists under the Windows or IBM standard are taken, because loose aliases such as
// "cp1200" name other encodings.
std::string FindConverterName(uint32_t codePage) {
  for (const TNamedPage& page : kNamedPages) {
    if (page.codePage == codePage) return HasConverter(page.converter) ? page.converter : "";
  }
  UErrorCode error = U_ZERO_ERROR;
  const std::string windowsAlias = "windows-" + std::to_string(codePage);
  if (const char* name = ucnv_getCanonicalName(windowsAlias.c_str(), "WINDOWS", &error);
      name && U_SUCCESS(error) && HasConverter(name)) {
    return name;
  }
  uint32_t ibmPage = 0;
  if (codePage < 1200 || (codePage >= 1140 && codePage <= 1149)) ibmPage = codePage;
  for (uint32_t page : kEbcdic20000) {
    if (codePage == 20000 + page) ibmPage = page;
  }
  if (ibmPage != 0) {
    const std::string ibmAlias = "ibm-" + std::to_string(ibmPage);
    if (HasConverter(ibmAlias)) return ibmAlias;
  }
  return "";
}

// Resolving a name walks the alias tables, so each number is looked up once per run.
const std::string& ConverterName(uint32_t codePage) {
  static std::mutex mutex;
  static std::map<uint32_t, std::string> cache;
  std::lock_guard lock(mutex);
  auto found = cache.find(codePage);
  if (found == cache.end()) found = cache.emplace(codePage, FindConverterName(codePage)).first;
  return found->second;
}

// Every byte sequence that gives no character becomes U+FFFD. ICU's own substitution writes
// U+001A for some pages, which would vanish silently in the text panes.
void ReplacementCallback(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                         UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  *error = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

TConverter OpenCodePage(uint32_t codePage) {
  const std::string& name = ConverterName(codePage);
  if (name.empty()) return nullptr;
  TConverter converter = OpenConverter(name.c_str());
  if (converter) {
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), ReplacementCallback, nullptr, nullptr, nullptr, &error);
  }
  return converter;
}

std::u16string NameWithNumber(uint32_t codePage, std::string_view name) {
  std::string text = std::to_string(codePage);
  if (text.size() < 5) text.append(5 - text.size(), ' ');
  text += " (";
  text += name;
  text += ')';
  return std::u16string(text.begin(), text.end());
}

bool IsUtf16Or32(uint32_t codePage) {
  return codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001;
}

uint32_t SystemCodePage(const char* variable, uint32_t fallback) {
  const char* value = std::getenv(variable);
  if (!value) return fallback;
  return ParseCodePageOverride(value).value_or(fallback);
}

}  // namespace

namespace {

/// Calls `visit` with every page a list offers, in list order, each number once.
template <typename Visit>
void ForEachOfferedPage(Visit visit) {
  const uint32_t ansi = SystemAnsiCodePage();
  const uint32_t oem = SystemOemCodePage();
  auto unlessSystem = [&](uint32_t codePage) {
    if (codePage != ansi && codePage != oem) visit(codePage);
  };
  visit(ansi);
  if (oem != ansi) visit(oem);
  unlessSystem(65000);
  unlessSystem(65001);
  visit(1200);
  visit(1201);
  for (uint32_t codePage : kListedPages) unlessSystem(codePage);
}

}  // namespace

void FillCodePageList(TCodePageList& list) {
  list.clear();
  ForEachOfferedPage([&list](uint32_t codePage) {
    std::u16string name = GetCodePageName(codePage);
    if (!name.empty()) list.push_back({static_cast<uint16_t>(codePage), std::move(name)});
  });
}

void FillUncheckedCodePageList(TCodePageList& list) {
  list.clear();
  ForEachOfferedPage([&list](uint32_t codePage) {
    list.push_back({static_cast<uint16_t>(codePage), std::u16string()});
  });
}

bool IsOfferedCodePage(const TCodePageInfo& info) {
  return !info.CodePageName.empty() || !GetCodePageName(info.CodePage).empty();
}

TCodePageList& ProgramCodePageList() {
  static TCodePageList list;
  return list;
}

std::u16string GetCodePageName(uint32_t codePage) {
  if (codePage <= UINT16_MAX) {
    const std::string& converter = ConverterName(codePage);
    if (!converter.empty()) {
      // Prefer the name people know the encoding by over ICU's internal table name.
      for (const char* standard : {"MIME", "IANA"}) {
        UErrorCode error = U_ZERO_ERROR;
        const char* name = ucnv_getStandardName(converter.c_str(), standard, &error);
        if (name && U_SUCCESS(error)) return NameWithNumber(codePage, name);
      }
      return NameWithNumber(codePage, converter);
    }
  }
  for (const TNamedPage& page : kBuiltInNames) {
    if (page.codePage == codePage) return NameWithNumber(codePage, page.converter);
  }
  return {};
}

bool IsValidCodePage(uint32_t codePage) {
  return codePage <= UINT16_MAX && !ConverterName(codePage).empty();
}

bool IsValidInCodePage(uint32_t codePage, std::string_view bytes) {
  const std::string& name = ConverterName(codePage);
  if (name.empty()) return false;
  TConverter converter = OpenConverter(name.c_str());
  if (!converter) return false;
  UErrorCode error = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) return false;
  // Converted in pieces: only the verdict is wanted, not the text.
  std::array<UChar, 1024> buffer;
  const char* source = bytes.data();
  const char* const end = source + bytes.size();
  for (;;) {
    UChar* target = buffer.data();
    error = U_ZERO_ERROR;
    ucnv_toUnicode(converter.get(), &target, buffer.data() + buffer.size(), &source, end, nullptr,
                   true, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR) return U_SUCCESS(error);
  }
}

bool IsSingleByteCodePage(uint32_t codePage) {
  const std::string& name = ConverterName(codePage);
  if (name.empty()) return false;
  TConverter converter = OpenConverter(name.c_str());
  return converter && ucnv_getMaxCharSize(converter.get()) == 1;
}

std::u16string CodePageToWide(uint32_t codePage, std::string_view bytes) {
  if (bytes.empty() || bytes.size() > INT32_MAX / 4) return {};
  TConverter converter = OpenCodePage(codePage);
  if (!converter) return {};
  // Converted in pieces and appended, so that the text is never filled with zeros first; one
  // unit per byte is the size of nearly every text, and longer ones grow as they go.
  std::u16string text;
  text.reserve(bytes.size());
  std::array<UChar, 4096> buffer;
  const char* source = bytes.data();
  const char* const end = source + bytes.size();
  for (;;) {
    UChar* target = buffer.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter.get(), &target, buffer.data() + buffer.size(), &source, end, nullptr,
                   true, &error);
    text.append(buffer.data(), static_cast<size_t>(target - buffer.data()));
    if (error == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(error)) return {};
    return text;
  }
}

std::string WideToCodePage(uint32_t codePage, std::u16string_view text) {
  if (text.empty() || text.size() > INT32_MAX / 8) return {};
  TConverter converter = OpenCodePage(codePage);
  if (!converter) return {};
  // Characters the page lacks become "?" in the page's own bytes, as users expect.
  UErrorCode substError = U_ZERO_ERROR;
  ucnv_setSubstString(converter.get(), u"?", 1, &substError);
  const auto maxCharSize = static_cast<size_t>(ucnv_getMaxCharSize(converter.get()));
  std::string bytes(text.size() * std::max<size_t>(maxCharSize, 1) + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                        text.data(), static_cast<int32_t>(text.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR && length > 0) {
      bytes.assign(static_cast<size_t>(length) + 1, '\0');
      ucnv_resetFromUnicode(converter.get());
      continue;
    }
    if (U_FAILURE(error)) return {};
    bytes.resize(static_cast<size_t>(length));
    return bytes;
  }
  return {};
}

std::optional<uint32_t> ParseCodePageOverride(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // A system page holds narrow text, so the UTF-16 and UTF-32 pages cannot be one.
  if (ec != std::errc() || stop != end || !IsValidCodePage(value) || IsUtf16Or32(value)) {
    return std::nullopt;
  }
  return value;
}

uint32_t SystemAnsiCodePage() {
  return SystemCodePage("TRELVAN_ANSI_CP", kDefaultAnsiCodePage);
}

uint32_t SystemOemCodePage() {
  return SystemCodePage("TRELVAN_OEM_CP", kDefaultOemCodePage);
}

}  // namespace trelvan
