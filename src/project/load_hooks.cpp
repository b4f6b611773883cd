/*
 * Builds two ways of reporting load problems: one prints the console line, the other lists the
 * message, and each drops a report whose own text is empty. Report does nothing when no callback
 * is set.
 */
#include "project/load_hooks.h"

#include "support/sinks.h"

namespace trelvan {

void TLoadHooks::Report(int32_t kind, const std::u16string& source,
                        const std::u16string& consoleLine, const std::u16string& message) const {
  if (report) report(kind, source, consoleLine, message);
}

TLoadHooks ConsoleLoadHooks() {
  TLoadHooks hooks;
  hooks.report = [](int32_t, const std::u16string&, const std::u16string& consoleLine,
                    const std::u16string&) {
    if (!consoleLine.empty()) ConsoleWriteLn(consoleLine);
  };
  hooks.loadNamedPlugins = true;
  return hooks;
}

TLoadHooks MessageListLoadHooks(TFileNameResolver* questions) {
  TLoadHooks hooks;
  hooks.report = [](int32_t kind, const std::u16string& source, const std::u16string&,
                    const std::u16string& message) {
    if (!message.empty()) ReportMessage(kind, source, -1, true, message);
  };
  // Only the pointer is kept, so the resolver must outlive the use of these hooks.
  hooks.questions = questions;
  return hooks;
}

}  // namespace trelvan
