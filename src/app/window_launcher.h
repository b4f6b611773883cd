#pragma once

namespace trelvan {

/// File name of the window program, which lives beside trelvan7.
inline constexpr const char* kWindowProgramName = "trelvan7-window";

/// Replaces this process by the window program with the same arguments, so the console modes
/// never load the GUI libraries. Returns only when that fails, with the exit status to use.
int StartWindowProgram(int argc, char** argv);

}  // namespace trelvan
