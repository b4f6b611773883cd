#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/console_arguments.h"
#include "app/console_insertion.h"
#include "app/heap_tuning.h"
#include "app/terminal.h"
#include "app/usage.h"
#include "app/window_launcher.h"
#include "support/files.h"
#include "support/utf.h"
#include "version.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak checker runs at a normal exit and sees the whole program free what it took.
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

// Every file is written by now; freeing the project block by block would only delay the exit.
void ExitAtOnce(int status) {
  std::cout.flush();
  ::_exit(status);
}

int RunUsage() {
  for (const auto& line : trelvan::UsageLines(trelvan::FromUtf8(TRELVAN_VERSION)))
    trelvan::TerminalWriteLn(line);
  trelvan::TerminalWaitForEnter();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Also for the window program started from here, which inherits it.
  trelvan::IgnoreFileSizeSignal();
  // The switches are compared exactly: "-I" starts the window like any other argument.
  if (argc > 1 && std::strcmp(argv[1], "-i") == 0) {
    std::vector<std::u16string> args;
    for (int i = 2; i < argc; ++i) args.push_back(trelvan::FromUtf8(argv[i]));
    std::u16string error;
    const auto arguments = trelvan::ParseConsoleArguments(args, error);
    if (!arguments) {
      // Before anything is loaded or written.
      trelvan::TerminalWriteLn(error);
      return trelvan::ceLoadOrWriteFailed;
    }
    if (!kLeakChecked) trelvan::TuneHeapForProject(arguments->projectFile);
    return trelvan::RunConsoleInsertion(trelvan::TerminalWrite, trelvan::TerminalWriteLn,
                                        trelvan::ProgramFolder(), *arguments,
                                        kLeakChecked ? nullptr : ExitAtOnce);
  }
  if (argc > 1 && std::strcmp(argv[1], "-?") == 0) return RunUsage();
  return trelvan::StartWindowProgram(argc, argv);
}
