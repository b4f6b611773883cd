#pragma once

#include <cstdint>
#include <string>

#include "dict/dictionary_text.h"
#include "model/project.h"

namespace trelvan {

/// What a generation run works on.
struct TDictionaryRun {
  TDictionaryText gathered;
  int32_t slotCount = 0;
  int32_t maxWordLen = 0;
  int32_t threshold = 0;
};

enum class TDictionaryRunStart : uint8_t {
  Ready,
  Nothing,        ///< no slots or no linked text: nothing to do, nothing to say
  BadWordLength,  ///< a maximal word length of 0 or less (from a project file)
};

/// Gathers what generation needs from the dictionary group and its linked lists.
TDictionaryRunStart PrepareDictionaryRun(const TProject& project, const TGroup& dictionary,
                                         TDictionaryRun& run);

/// The caption of the words dialog: "1 word", else the count in the plural form that fits it.
std::u16string WordsCaption(int32_t count);

}  // namespace trelvan
