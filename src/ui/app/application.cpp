#include "ui/app/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "plugins/plugin_host.h"
#include "support/files.h"
#include "ui/main_window/main_form.h"
#include "ui/support/qt_text.h"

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

// Arguments that name no existing file are ignored.
QStringList ProjectFilesOf(const QStringList& arguments) {
  QStringList files;
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (QFileInfo(arguments[i]).isFile()) files << QFileInfo(arguments[i]).absoluteFilePath();
  return files;
}

// Releases the plug-ins once the window is gone, whatever way the loop ended.
struct TPluginsGuard {
  ~TPluginsGuard() { ReleaseCurrentPlugins(); }
};

}  // namespace

int RunWindowedApplication(int argc, char** argv) {
  IgnoreFileSizeSignal();
  if (!HasDisplay()) {
    std::fputs(
        "No display is available for the workbench.\n"
        "To insert text from project to output rom, type:\n\ttrelvan7 -i ProjectFileName\n",
        stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trelvan 7+"));
  SetPluginProgramFolder(FromQString(QDir(QApplication::applicationDirPath()).path() + u'/'));
  const TPluginsGuard pluginsGuard;
  LoadPlugins(NewCurrentPlugins());

  TMainForm mainForm;
  mainForm.showMaximized();
  const QStringList files = ProjectFilesOf(QApplication::arguments());
  if (!files.isEmpty()) mainForm.OpenFiles(files);
  return app.exec();
}

}  // namespace trelvan::ui
