#include "app/window_launcher.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "app/terminal.h"
#include "support/utf.h"

namespace trelvan {

int StartWindowProgram(int argc, char** argv) {
  const std::string program = ToUtf8(ProgramFolder()) + kWindowProgramName;
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(nullptr);
  arguments[0] = const_cast<char*>(program.c_str());
  execv(program.c_str(), arguments.data());
  // No window program: a console-only build, or an incomplete installation.
  TerminalWriteLn(u"This build has no window; use \"trelvan7 -i ProjectFileName\".");
  return 2;
}

}  // namespace trelvan
