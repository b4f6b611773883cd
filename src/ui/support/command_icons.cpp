/*
 * Maps commands to icon names and fetches the icons through Qt's theme lookup. The first call of
 * CommandIcon sets up the bundled theme for the whole program; later calls go straight to the name
 * and the lookup. CommandIconName gives just the name and leaves the theme settings alone.
 */
#include "ui/support/command_icons.h"

#include <QStringList>

namespace trelvan::ui {
namespace {

using C = TCommand;

// The results are string literals, so the pointers stay valid for the whole run. A command without
// a case falls to the default and silently has no icon, so a new command that should show one
// needs its case here.
const char* IconName(TCommand command) {
  switch (command) {
    case C::MenuFileNew:
      return "document-new";
    case C::MenuFileOpen:
      return "document-open";
    case C::MenuFileSave:
      return "document-save";
    case C::MenuFileSaveAs:
      return "document-save-as";
    case C::MenuFileSaveAll:
      return "document-save-all";
    case C::MenuFileClose:
      return "document-close";
    case C::MenuFileExit:
      return "application-exit";
    case C::MenuProjectTableAdd:
      return "insert-table";
    case C::MenuProjectGroupAdd:
      return "folder-new";
    case C::MenuProjectItemAdd:
      return "list-add";
    case C::MenuProjectPointersAdd:
      return "insert-link";
    case C::MenuProjectItemsAddFromFile:
      return "insert-text";
    case C::MenuProjectItemUp:
      return "go-up";
    case C::MenuProjectItemDown:
      return "go-down";
    case C::MenuProjectItemRemove:
      return "list-remove";
    case C::MenuEditLoad:
      return "document-import";
    case C::MenuEditSave:
      return "document-export";
    case C::MenuProjectGroupTextReload:
      return "view-refresh";
    case C::MenuProjectGroupTextReset:
      return "document-revert";
    case C::MenuEditUndo:
      return "edit-undo";
    case C::MenuEditRedo:
      return "edit-redo";
    case C::MenuEditCut:
      return "edit-cut";
    case C::MenuEditCopy:
      return "edit-copy";
    case C::MenuEditPaste:
      return "edit-paste";
    case C::MenuEditSelectAll:
      return "edit-select-all";
    case C::MenuEditClear:
      return "edit-clear";
    case C::MenuSearchFind:
      return "edit-find";
    case C::MenuSearchFindReplace:
      return "edit-find-replace";
    case C::MenuProjectGroupTextInsert:
      return "media-playback-start";
    case C::MenuProjectTextInsert:
      return "media-seek-forward";
    case C::MenuProjectRunRom1:
      return "system-run";
    case C::MenuProjectRunRom2:
      return "debug-run";
    case C::MenuHelpAbout:
      return "help-about";
    default:
      return "";
  }
}

/// Makes the bundled theme the one Qt falls back to, and the theme itself where the platform
/// names none (a bare X server, the offscreen tests).
bool InstallBundledTheme() {
  const QString bundled = QString::fromLatin1(kBundledIconTheme);
  QStringList paths = QIcon::themeSearchPaths();
  // The check keeps the path from being listed twice. It is appended, so the paths already there
  // are searched first.
  if (!paths.contains(QStringLiteral(":/icons"))) paths.append(QStringLiteral(":/icons"));
  QIcon::setThemeSearchPaths(paths);
  QIcon::setFallbackThemeName(bundled);
  // A theme name that is already set stays in force; the bundled theme then serves only as the
  // fallback.
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(bundled);
  return true;
}

}  // namespace

QString CommandIconName(TCommand command) {
  return QString::fromLatin1(IconName(command));
}

QIcon CommandIcon(TCommand command) {
  // A static local is initialized on the first call only, so the global theme settings change
  // once. The true that InstallBundledTheme returns merely gives this variable a value.
  static const bool installed = InstallBundledTheme();
  (void)installed;
  const QString name = CommandIconName(command);
  if (name.isEmpty()) return {};
  return QIcon::fromTheme(name);
}

}  // namespace trelvan::ui
