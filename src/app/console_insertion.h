#pragma once

#include <functional>
#include <string>

#include "app/console_arguments.h"
#include "insert/insert_engine.h"
#include "model/project.h"
#include "support/sinks.h"

namespace trelvan {

/// Exit status of the console insertion run.
enum TConsoleExitCode : int {
  ceAllInserted = 0,
  ceTextDidNotFit = 1,
  ceLoadOrWriteFailed = 2,
};

/// Inserts the text of the project named on the command line into its destination ROM, then
/// writes the patch from the source ROM to it when one is asked for: also when some text did
/// not fit (the ROM is written then too), never when the ROM was not written; a patch that
/// cannot be written is a write failure. `programFolder` ends with a path separator; plug-ins
/// are searched below it. Points the message sink at nothing, the console slots at
/// `write`/`writeLine` and the insertion hooks at console lines, and leaves them so. Loads the
/// plug-ins as the current list and releases them before it returns. `finished`, when given,
/// is called with the exit status once every file is written and the project is still loaded:
/// a program that ends there need not free the project first.
int RunConsoleInsertion(TConsoleWriteProc write, TConsoleWriteProc writeLine,
                        const std::u16string& programFolder, const TConsoleArguments& arguments,
                        const std::function<void(int)>& finished = {});

/// Inserts the text of every group of a loaded project into its destination ROM: loads the
/// destination image at least as large as the highest insert range, zeroes the ranges, runs the
/// insertion engine per group with the current plug-ins and writes the image back atomically.
/// Ranges that cannot lie inside an image (negative start, end beyond 2 GiB) are reported on the
/// console and left out, so they are neither cleared nor filled. A destination that is the
/// source ROM is refused. The image is released on every way out. `options` go to the engine.
/// A project with pointers the plug-in could not read when it was opened (tpUnreadPointers)
/// ends with ceTextDidNotFit even when everything fitted.
TConsoleExitCode InsertAllGroups(TProject& project, const TInsertOptions& options = {});

}  // namespace trelvan
