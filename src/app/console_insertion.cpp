#include "app/console_insertion.h"

#include "support/utf.h"

namespace trelvan {

int RunConsoleInsertion(TConsoleWriteProc write, TConsoleWriteProc writeLine,
                        const std::u16string& /*programFolder*/,
                        const std::u16string& projectFile) {
  SetConsoleWrite(write);
  SetConsoleWriteLn(writeLine);
  SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string&) {});
  // Project loading arrives with the project-file reader; until then no project can load.
  ConsoleWrite(u"Loading \"" + projectFile + u"\"... ");
  ConsoleWriteLn(u"Failed.");
  return ceLoadOrWriteFailed;
}

}  // namespace trelvan
