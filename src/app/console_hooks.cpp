/*
 * Builds the console's insertion callbacks, which format each event and pass it to ConsoleWriteLn.
 * The shortage text has its own function, so the same wording can be had without running the
 * hooks.
 */
#include "app/console_hooks.h"

#include "loc/message_table.h"
#include "loc/number_text.h"
#include "support/format.h"

namespace trelvan {

std::u16string NotEnoughSpaceLine(const std::u16string& groupName, int32_t missingBytes) {
  // The count is passed twice, once per number format, so 16 missing bytes read as 16 ($10).
  return FormatW(u"\"%s\" - not enough space for %u ($%x) %s.",
                 {groupName, missingBytes, missingBytes,
                  PluralForm(missingBytes, u"byte", u"bytes", u"bytes")});
}

TInsertionHooks ConsoleInsertionHooks() {
  TInsertionHooks hooks;
  hooks.groupStarted = [](const std::u16string& groupName, int32_t) {
    ConsoleWriteLn(FormatW(u"Working with \"%s\" group...", {groupName}));
  };
  hooks.ptrTableStarted = [](const std::u16string& ptrTableName, int32_t) {
    ConsoleWriteLn(FormatW(u"Inserting \"%s\" string list...", {ptrTableName}));
  };
  // Empty lambdas keep the progress hooks callable while printing nothing.
  hooks.ptrTableProgress = [](int32_t) {};
  hooks.groupProgress = [](int32_t) {};
  hooks.notEnoughSpace = [](const std::u16string& groupName, int32_t missingBytes) {
    ConsoleWriteLn(NotEnoughSpaceLine(groupName, missingBytes));
  };
  return hooks;
}

}  // namespace trelvan
