#include "ui/app/application.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/main_window/main_form.h"

namespace trelvan::ui {
namespace {

// Without any display Qt aborts; tell the user what to do instead.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int RunWindowedApplication(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs(
        "No display is available for the workbench.\n"
        "To insert text from project to output rom, type:\n\ttrelvan7 -i ProjectFileName\n",
        stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trelvan 7+"));
  TMainForm mainForm;
  mainForm.show();
  return app.exec();
}

}  // namespace trelvan::ui
