/*
 * Turns raw bytes into candidate code pages by running ICU's charset detector and translating each
 * reported name through a fixed table. Matches without a table entry or a usable converter are
 * dropped, so the result can be empty even when ICU found something. The survivors keep ICU's
 * order.
 */
#include "support/charset_detection.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "support/code_pages.h"

namespace trelvan {
namespace {

struct TDetectorName {
  const char* name;
  uint32_t codePage;
};

// The names the detector reports, with the code page that reads the same bytes. Shift_JIS is
// read as 932, which adds a few vendor characters and reads standard Shift_JIS unchanged.
constexpr TDetectorName kDetectorNames[] = {
    {"UTF-8", 65001},       {"Shift_JIS", 932},     {"EUC-JP", 20932},      {"EUC-KR", 51949},
    {"GB18030", 54936},     {"Big5", 950},          {"ISO-2022-JP", 50220}, {"ISO-2022-KR", 50225},
    {"ISO-2022-CN", 50227}, {"ISO-8859-1", 28591},  {"ISO-8859-2", 28592},  {"ISO-8859-5", 28595},
    {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},  {"ISO-8859-8", 28598},  {"ISO-8859-8-I", 38598},
    {"ISO-8859-9", 28599},  {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252},
    {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255}, {"windows-1256", 1256},
    {"KOI8-R", 20866},
};

// The comparison is exact and case-sensitive. 0 means no page, which GuessCharsets skips; UTF-16
// and UTF-32 names end up there because the table lacks them.
uint32_t CodePageOfDetectorName(const char* name) {
  if (name == nullptr) return 0;
  for (const TDetectorName& entry : kDetectorNames)
    if (std::strcmp(entry.name, name) == 0) return entry.codePage;
  return 0;
}

struct TDetectorCloser {
  void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

}  // namespace

std::vector<TCharsetGuess> GuessCharsets(std::string_view bytes) {
  std::vector<TCharsetGuess> guesses;
  if (bytes.empty()) return guesses;
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, TDetectorCloser> detector(ucsdet_open(&error));
  if (U_FAILURE(error)) return guesses;
  // ICU takes a signed 32-bit length and reads -1 as NUL-terminated, so longer input is cut to
  // 2147483647 bytes instead of wrapping.
  const auto length = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
  ucsdet_setText(detector.get(), bytes.data(), length, &error);
  int32_t count = 0;
  // The matches belong to the detector, so it must stay open until the loop has copied out their
  // values. ICU calls do nothing once `error` holds a failure, so one check below covers both
  // calls.
  const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &error);
  if (U_FAILURE(error) || matches == nullptr) return guesses;
  for (int32_t i = 0; i < count; ++i) {
    // A fresh code for each match lets a failing one be skipped without losing the rest.
    UErrorCode matchError = U_ZERO_ERROR;
    const uint32_t codePage = CodePageOfDetectorName(ucsdet_getName(matches[i], &matchError));
    const int32_t confidence = ucsdet_getConfidence(matches[i], &matchError);
    if (U_FAILURE(matchError) || codePage == 0 || !IsValidCodePage(codePage)) continue;
    guesses.push_back({codePage, confidence});
  }
  return guesses;
}

}  // namespace trelvan
