#include <cstring>
#include <string>

#include "app/console_insertion.h"
#include "app/terminal.h"
#include "app/usage.h"
#include "app/window_launcher.h"
#include "support/utf.h"
#include "version.h"

namespace {

int RunUsage() {
  for (const auto& line : trelvan::UsageLines(trelvan::FromUtf8(TRELVAN_VERSION)))
    trelvan::TerminalWriteLn(line);
  trelvan::TerminalWaitForEnter();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The switches are compared exactly: "-I" starts the window like any other argument.
  if (argc > 1 && std::strcmp(argv[1], "-i") == 0) {
    const std::u16string project = argc > 2 ? trelvan::FromUtf8(argv[2]) : std::u16string();
    return trelvan::RunConsoleInsertion(trelvan::TerminalWrite, trelvan::TerminalWriteLn,
                                        trelvan::ProgramFolder(), project);
  }
  if (argc > 1 && std::strcmp(argv[1], "-?") == 0) return RunUsage();
  return trelvan::StartWindowProgram(argc, argv);
}
