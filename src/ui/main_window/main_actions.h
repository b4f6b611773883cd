#pragma once

#include <QObject>
#include <array>
#include <optional>
#include <vector>

#include "frontend/command_rules.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace trelvan::ui {

/// One entry of a menu built from commands; nothing stands for a separator.
using TMenuEntry = std::optional<TCommand>;

/// The window's commands as Qt actions, with the menus, the toolbar and the fixed popups that
/// show them. Enabling follows the command rules, evaluated on a state snapshot.
class TMainActions final : public QObject {
  Q_OBJECT

 public:
  explicit TMainActions(QWidget* window);

  QAction* Action(TCommand command) const { return actions_[static_cast<size_t>(command)]; }

  /// Fills the menu bar and the toolbar; the recent-file items go into the File menu.
  void BuildMenus(QMenuBar* menuBar, const std::vector<QAction*>& recentFileItems,
                  QAction* recentSeparator, QAction* gotoLine);
  void BuildToolBar(QToolBar* toolBar) const;
  /// A popup of the given commands, owned by `parent`.
  QMenu* BuildPopup(const std::vector<TMenuEntry>& entries, QWidget* parent) const;
  void FillMenu(QMenu* menu, const std::vector<TMenuEntry>& entries) const;

  /// Sets every action's enabled state from the rules.
  void UpdateEnabling(const TCommandState& state);

  QMenu* LanguageMenu() const { return languageMenu_; }

  /// The fixed popups of the window.
  static std::vector<TMenuEntry> TextEditPopupEntries();
  static std::vector<TMenuEntry> TabsPopupEntries();

 signals:
  void triggered(trelvan::TCommand command);

 private:
  std::array<QAction*, static_cast<size_t>(TCommand::Count)> actions_{};
  QMenu* languageMenu_ = nullptr;
};

}  // namespace trelvan::ui
