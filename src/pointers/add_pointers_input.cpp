/*
 * Turns two typed texts into a checked range of offsets or into the message that refuses them.
 * Both texts are parsed before any range test, so a text that is no number is reported ahead of a
 * negative or reversed range, and the first failed test decides the message.
 */
#include "pointers/add_pointers_input.h"

#include <optional>

#include "loc/message_table.h"
#include "loc/number_text.h"
#include "support/format.h"

namespace trelvan {
namespace {

std::optional<int32_t> ReadOffset(std::u16string_view text) {
  return ReadNumberAsTyped(text);
}

TAddPointersInput Refuse(int32_t message) {
  TAddPointersInput input;
  input.error = GetMessageText(message);
  return input;
}

TAddPointersInput RefuseNumber(std::u16string_view text) {
  TAddPointersInput input;
  input.error = FormatMessageText(msg::InvalidDecimalValue2, {std::u16string(text)});
  return input;
}

}  // namespace

TAddPointersInput CheckAddPointersInput(std::u16string_view startText,
                                        std::u16string_view finishText) {
  const std::optional<int32_t> start = ReadOffset(startText);
  if (!start) return RefuseNumber(startText);
  std::optional<int32_t> finish = start;
  if (!finishText.empty()) {
    finish = ReadOffset(finishText);
    if (!finish) return RefuseNumber(finishText);
  }
  if (*start < 0) return Refuse(msg::StartOffsetError);
  if (*finish < 0) return Refuse(msg::FinishOffsetError);
  // Equal offsets pass, so a start of 16 with an empty finish gives 16 to 16.
  if (*finish < *start) return Refuse(msg::FinishOffsetError2);
  return {true, *start, *finish, {}};
}

}  // namespace trelvan
