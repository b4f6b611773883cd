/*
 * Pairs the records of a bilingual CSV with the strings of a list by position and sorts them into
 * translations to apply and rows to refuse. The header decides which columns count, then each
 * original is compared with a fresh export of the same list, so a row that has shifted or gone
 * stale is refused. No string is changed here: the result holds pointers to the strings beside
 * their new texts.
 */
#include "exchange/bilingual_csv_import.h"

#include "exchange/bilingual_csv.h"
#include "exchange/csv_records.h"
#include "loc/message_table.h"

namespace trelvan {
namespace {

// Line ends as LF alone, so that a spreadsheet's re-save compares equal.
std::u16string PlainLineEnds(std::u16string_view text) {
  std::u16string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // CR LF loses its CR here and a lone CR turns into LF below, so both end up as one LF.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    plain += text[i] == u'\r' ? u'\n' : text[i];
  }
  return plain;
}

std::u16string CoreLineEnds(std::u16string_view text) {
  std::u16string core;
  // Reducing to LF first keeps an existing CR LF from growing into CR CR LF.
  for (const char16_t c : PlainLineEnds(text)) {
    if (c == u'\n') core += u'\r';
    core += c;
  }
  return core;
}

// The columns of the header, when it names both.
std::optional<std::pair<size_t, size_t>> Columns(const std::vector<std::u16string>& header) {
  // The columns may stand in any order among others; if a name occurs twice, the last one counts.
  std::optional<size_t> original;
  std::optional<size_t> translation;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == u"Original") original = i;
    if (header[i] == u"Translation") translation = i;
  }
  if (!original || !translation) return std::nullopt;
  return std::pair{*original, *translation};
}

}  // namespace

std::optional<TCsvImport> MatchBilingualCsv(const TProject& project, const TPointerTable& list,
                                            std::string_view bytes) {
  const auto records = ReadCsvRecords(bytes);
  if (!records || records->empty()) return std::nullopt;
  const auto columns = Columns(records->front());
  if (!columns) return std::nullopt;
  const auto [originalColumn, translationColumn] = *columns;

  // Collected in the same nested order as BilingualRows, so one index fits both `strings` and
  // `rows`.
  std::vector<TString*> strings;
  for (TPointer& pointer : list.ptPointers)
    for (TString& string : pointer.pnStrings) strings.push_back(&string);
  const std::vector<TBilingualRow> rows = BilingualRows(project, list);

  TCsvImport import;
  for (size_t i = 1; i < records->size(); ++i) {
    const std::vector<std::u16string>& record = (*records)[i];
    // Record 0 is the header, so the index is also the string number. Skipped and refused records
    // use up their number too, which keeps later rows aligned.
    const auto number = static_cast<int32_t>(i);
    // A spreadsheet may end the file with an empty line.
    if (record.size() == 1 && record.front().empty()) continue;
    if (i > strings.size()) {
      import.refused.push_back(
          {number, FormatLanguageText(u"CsvNoSuchString", u"the list has no string %d", {number})});
      continue;
    }
    // A record too short for a column reads as empty there: a missing original matches only an
    // empty one, and a missing translation is imported as empty text.
    const std::u16string original =
        originalColumn < record.size() ? record[originalColumn] : std::u16string();
    if (PlainLineEnds(original) != PlainLineEnds(rows[i - 1].original)) {
      import.refused.push_back({number, LanguageText(u"CsvOriginalDiffers",
                                                     u"its original differs from the project's")});
      continue;
    }
    const std::u16string translation =
        translationColumn < record.size() ? record[translationColumn] : std::u16string();
    import.translations.push_back({strings[i - 1], CoreLineEnds(translation)});
  }
  return import;
}

}  // namespace trelvan
