#pragma once

#include <string>

namespace trelvan {

/// Terminal output for the console modes: UTF-8 on standard output, flushed at once.
void TerminalWrite(const std::u16string& text);
void TerminalWriteLn(const std::u16string& text);
/// Waits until the user presses Enter; the end of input also ends the wait.
void TerminalWaitForEnter();

/// Folder of the running program file, ending with a path separator.
std::u16string ProgramFolder();

}  // namespace trelvan
