/*
 * Works out how far each string's translation has come and caches the answer under the string's
 * address. Each lookup goes through EntryOf, which drops an answer whose texts or mark have
 * changed. The cheaper question, whether the string is translated at all, is settled first, and
 * only a translated string is encoded to look for problems. The two answers are kept apart, so
 * ForgetEncoded can drop the second alone.
 */
#include "workspace/string_status.h"

#include <functional>
#include <string_view>

#include "model/string_codec.h"
#include "workspace/translation_check.h"

namespace trelvan {
namespace {

size_t HashOfTexts(const TString& string) {
  const size_t translation = std::hash<std::u16string_view>{}(string.stNew);
  const size_t original = std::hash<std::string_view>{}(string.stOriginal);
  // Mixing both keeps an edit that swaps texts between fields from looking unchanged.
  return (translation * 31 + original) * 2 + (string.stKeepAsIs ? 1 : 0);
}

}  // namespace

void TStringStatusCache::SetOptions(TStatusOptions options) {
  if (options == options_) return;
  options_ = options;
  Forget();
}

void TStringStatusCache::ForgetEncoded() {
  for (auto& [string, entry] : entries_) entry.problem = -1;
}

TStringStatusCache::TEntry& TStringStatusCache::EntryOf(const TString& string) {
  const size_t texts = HashOfTexts(string);
  TEntry& entry = entries_[&string];
  // A new entry starts with both answers at -1, so it is worked out even if its hash happens to be
  // 0. The reference returned holds until the entries are cleared.
  if (entry.texts != texts) entry = TEntry{texts, -1, -1};
  return entry;
}

bool TStringStatusCache::WorkOutTranslated(const TPointerTable& list, const TPointer& pointer,
                                           const TString& string) const {
  // The mark is asked first, so a marked string counts as translated even when its text is empty
  // or equals the original.
  if (string.stKeepAsIs) return true;
  if (string.stNew.empty()) return false;
  // The original is bytes, so it is decoded with the pointer's first table before the two can be
  // compared.
  return string.stNew !=
         DecodeString(list, pointer.pnTable1, string.stOriginal, options_.lineBreakFlag);
}

TStringState TStringStatusCache::WorkOutEncoded(const TPointerTable& list, const TPointer& pointer,
                                                const TString& string) const {
  const TTranslationCheck check =
      CheckTranslation(list, pointer, string.stNew, options_.lineBreakFlag, options_.mode);
  // The order ranks the problems: a missing code hides excess length, and both hide the mark.
  // Against an original of 10 bytes, 11 are Longer and 10 are not. Without an encoding table there
  // is no size, and neither problem is reported.
  if (!check.uncodable.empty()) return TStringState::Uncodable;
  if (check.size && static_cast<size_t>(*check.size) > string.stOriginal.size())
    return TStringState::Longer;
  return string.stKeepAsIs ? TStringState::KeptAsIs : TStringState::Translated;
}

bool TStringStatusCache::IsTranslated(const TPointerTable& list, const TPointer& pointer,
                                      const TString& string) {
  TEntry& entry = EntryOf(string);
  if (entry.translated < 0) entry.translated = WorkOutTranslated(list, pointer, string) ? 1 : 0;
  return entry.translated == 1;
}

TStringState TStringStatusCache::StateOf(const TPointerTable& list, const TPointer& pointer,
                                         const TString& string, bool withoutRoom) {
  // The caller knows this, not the cache, so it is answered before any entry is touched and is
  // never stored.
  if (withoutRoom) return TStringState::WithoutRoom;
  TEntry& entry = EntryOf(string);
  if (entry.translated < 0) entry.translated = WorkOutTranslated(list, pointer, string) ? 1 : 0;
  if (entry.translated == 0) return TStringState::Untranslated;
  if (entry.problem < 0) entry.problem = static_cast<int8_t>(WorkOutEncoded(list, pointer, string));
  return static_cast<TStringState>(entry.problem);
}

TStatusCounts TStringStatusCache::Count(const TPointerTable& list) {
  TStatusCounts counts;
  for (const TPointer& pointer : list.ptPointers)
    for (const TString& string : pointer.pnStrings) {
      ++counts.total;
      if (IsTranslated(list, pointer, string)) ++counts.translated;
    }
  return counts;
}

}  // namespace trelvan
