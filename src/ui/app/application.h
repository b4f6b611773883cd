#pragma once

namespace trelvan::ui {

/// Creates the main window and runs the event loop until it closes.
int RunWindowedApplication(int argc, char** argv);

}  // namespace trelvan::ui
