/*
 * Collects the input of a generation run and refuses the run when there is nothing to work on or
 * the options are bad. The run is filled step by step, so its word length and threshold are set
 * only when the answer is Ready.
 */
#include "dict/dictionary_run.h"

#include "dict/dictionary_codes.h"
#include "loc/message_table.h"
#include "loc/number_text.h"
#include "support/format.h"

namespace trelvan {

TDictionaryRunStart PrepareDictionaryRun(const TProject& project, const TGroup& dictionary,
                                         TDictionaryRun& run) {
  if (!dictionary.grIsDictionary) return TDictionaryRunStart::Nothing;
  run.slotCount = DictionarySlotCount(dictionary);
  if (run.slotCount == 0) return TDictionaryRunStart::Nothing;
  run.gathered = GatherDictionaryText(project, dictionary);
  if (run.gathered.text.empty()) return TDictionaryRunStart::Nothing;
  // Tested after the checks for slots and text, so a dictionary with nothing to do answers Nothing
  // even if its word length is bad.
  if (CheckGenerationOptions(dictionary) != TDictOptionsProblem::None)
    return TDictionaryRunStart::BadWordLength;
  run.maxWordLen = dictionary.grDictMaxWordLen;
  run.threshold = DictionaryThreshold(dictionary);
  return TDictionaryRunStart::Ready;
}

std::u16string WordsCaption(int32_t count) {
  if (count == 1) return GetMessageText(msg::OneWord);
  const std::u16string form = PluralForm(count, GetMessageText(msg::WordsCount1),
                                         GetMessageText(msg::WordsCount2),
                                         GetMessageText(msg::WordsCount3));
  return FormatW(form, {count});
}

}  // namespace trelvan
