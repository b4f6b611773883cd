#pragma once

#include <string>

#include "app/sinks.h"

namespace trelvan {

/// Exit status of the console insertion run.
enum TConsoleExitCode : int {
  ceAllInserted = 0,
  ceTextDidNotFit = 1,
  ceLoadOrWriteFailed = 2,
};

/// Inserts the text of the project named on the command line into its destination ROM.
/// `programFolder` ends with a path separator; plug-ins are searched below it.
int RunConsoleInsertion(TConsoleWriteProc write, TConsoleWriteProc writeLine,
                        const std::u16string& programFolder, const std::u16string& projectFile);

}  // namespace trelvan
