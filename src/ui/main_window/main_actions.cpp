/*
 * Turns the command table into one QAction per command and places those same objects in the menu
 * bar, the toolbar and the popups. The constructor fills actions_, which the enabling pass later
 * indexes by command value. Because the places share one object, a change of its enabled state,
 * text or icon shows in all of them. Choosing a command in any of them ends in the single signal
 * triggered, which carries the command; UpdateEnabling works the other way and brings the window's
 * state to the actions.
 */
#include "ui/main_window/main_actions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "loc/message_table.h"
#include "support/utf.h"
#include "ui/main_window/command_table.h"
#include "ui/support/command_icons.h"
#include "ui/support/linked_texts.h"

namespace trelvan::ui {
namespace {

using C = TCommand;
// An entry without a command stands for a separator; FillMenu and BuildToolBar both read it so.
constexpr TMenuEntry kSeparator = std::nullopt;

// The menu is created with an empty title, and LocText supplies the text from the language key and
// the English wording. The bar owns the menu.
QMenu* AddMenu(QMenuBar* bar, std::u16string_view key, std::u16string_view english) {
  QMenu* menu = bar->addMenu(QString());
  LocText(menu, key, english);
  return menu;
}

QMenu* AddMenu(QMenu* parent, std::u16string_view key, std::u16string_view english) {
  QMenu* menu = parent->addMenu(QString());
  LocText(menu, key, english);
  return menu;
}

}  // namespace

// The window is the parent of this object and of the actions, so Qt deletes them with it.
TMainActions::TMainActions(QWidget* window) : QObject(window) {
  for (const TCommandInfo& info : CommandTable()) {
    auto* action = new QAction(window);
    action->setObjectName(QString::fromUtf8(info.actionName));
    LocText(action, CaptionKey(info), FromUtf8(info.caption));
    // The Redo step below replaces this shortcut with its own list, which is why that list names
    // Ctrl+Y again; changing Redo's shortcut in the table alone has no effect on the action.
    if (*info.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
    // Redo answers to both keys translators know from other programs.
    if (info.command == C::MenuEditRedo)
      action->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The status bar shows the description; tooltips show the caption and its shortcut.
    if (*info.hint) LocHint(action, HintKey(info), FromUtf8(info.hint));
    const QIcon icon = CommandIcon(info.command);
    if (!icon.isNull()) action->setIcon(icon);
    action->setData(static_cast<int>(info.command));
    // Attaching the action to the window lets its shortcut work while no menu is open, whether or
    // not a menu contains it.
    window->addAction(action);
    const TCommand command = info.command;
    // The lambda holds its own copy of the command and drops the checked flag that QAction sends.
    // With this object as context, the connection ends when it is destroyed.
    connect(action, &QAction::triggered, this, [this, command] { emit triggered(command); });
    actions_[static_cast<size_t>(info.command)] = action;
  }
}

// Appends to what the menu already holds, so BuildMenus can call it several times and add submenus
// or outside actions in between. The menu does not take ownership of the actions, so deleting a
// menu leaves them alive.
void TMainActions::FillMenu(QMenu* menu, const std::vector<TMenuEntry>& entries) const {
  for (const TMenuEntry& entry : entries) {
    if (entry)
      menu->addAction(Action(*entry));
    else
      menu->addSeparator();
  }
}

// The parent owns the new menu; without a parent the caller has to delete it.
QMenu* TMainActions::BuildPopup(const std::vector<TMenuEntry>& entries, QWidget* parent) const {
  auto* menu = new QMenu(parent);
  FillMenu(menu, entries);
  return menu;
}

// Items appear in the order of the calls, since each one appends. The recent-file actions, their
// separator and gotoLine come from the caller and are not in the command table, which is why the
// fills are split around them.
void TMainActions::BuildMenus(QMenuBar* menuBar, const std::vector<QAction*>& recentFileItems,
                              QAction* recentSeparator, QAction* gotoLine) {
  QMenu* file = AddMenu(menuBar, u"MenuFile", u"&File");
  FillMenu(file, {C::MenuFileNew, C::MenuFileOpen, kSeparator, C::MenuFileSave, C::MenuFileSaveAs,
                  C::Export, C::ImportCsv, C::MenuFileCreatePatch, C::MenuFileSaveAll,
                  C::MenuFileClose, C::MenuFileCloseAll});
  file->addAction(recentSeparator);
  for (QAction* item : recentFileItems) file->addAction(item);
  file->addSeparator();
  file->addAction(Action(C::MenuFileExit));

  QMenu* edit = AddMenu(menuBar, u"MenuEdit", u"&Edit");
  FillMenu(edit, {C::MenuEditLoad, C::MenuEditSave, kSeparator, C::MenuEditUndo, C::MenuEditRedo,
                  kSeparator, C::MenuEditCut, C::MenuEditCopy, C::MenuEditPaste, kSeparator,
                  C::MenuEditSelectAll, kSeparator, C::MenuEditClear, C::MenuEditKeepAsIs});

  QMenu* search = AddMenu(menuBar, u"MenuSearch", u"&Search");
  FillMenu(search, {C::MenuSearchFind, C::MenuSearchFindReplace, C::MenuSearchFindNext});
  search->addAction(gotoLine);
  FillMenu(search, {kSeparator, C::MenuSearchNextUntranslated, C::MenuSearchPreviousUntranslated});

  QMenu* project = AddMenu(menuBar, u"MenuProject", u"&Project");
  QMenu* tables = AddMenu(project, u"MenuProjectTables", MessageDefault(msg::MenuProjectTables));
  FillMenu(tables, {C::MenuProjectTableAdd, C::MenuProjectTableAnsiFill});
  QMenu* groups = AddMenu(project, u"MenuProjectGroups", MessageDefault(msg::MenuProjectGroups));
  FillMenu(groups, {C::MenuProjectGroupAdd, kSeparator, C::MenuProjectGroupTextReload,
                    C::MenuProjectGroupTextReset, kSeparator, C::MenuProjectGroupDictOptions,
                    C::MenuProjectGroupDictGenerate, C::MenuProjectGroupDictOptimise,
                    C::MenuProjectGroupDictToTable, kSeparator});
  // The submenu has to be added between the two fills of the groups menu to stand above the
  // insertion command.
  QMenu* pointers =
      AddMenu(groups, u"MenuProjectPointers", MessageDefault(msg::MenuProjectPointers));
  FillMenu(
      pointers,
      {C::MenuProjectPointersAdd, kSeparator, C::MenuProjectPointersToggleInsertFields,
       C::MenuProjectPointerFixPointersPositions, C::MenuProjectPointersTableLinksReset, kSeparator,
       C::MenuProjectPointersVarOptions, kSeparator, C::PointersSortAsc, C::PointersSortDesc});
  FillMenu(groups, {kSeparator, C::MenuProjectGroupTextInsert});
  FillMenu(project, {kSeparator, C::MenuProjectItemAdd, C::MenuProjectItemsAddFromFile, kSeparator,
                     C::MenuProjectItemUp, C::MenuProjectItemDown, C::MenuProjectItemRemove,
                     kSeparator, C::MenuProjectTextInsert, kSeparator, C::MenuProjectEmulatorSelect,
                     C::MenuProjectRunRom1, C::MenuProjectRunRom2});

  QMenu* options = AddMenu(menuBar, u"MenuOptions", u"&Options");
  // Left without entries here; the member keeps the menu reachable after this method returns.
  languageMenu_ = AddMenu(options, u"MenuLanguage", u"Language");
  FillMenu(options, {kSeparator, C::MenuOptionsFont, C::MenuOptionsFewestBytes});
  // Qt flips the check mark before it sends triggered, and the constructor's handler passes on
  // only the command, so a receiver reads the new setting from the action.
  Action(C::MenuOptionsFewestBytes)->setCheckable(true);

  QMenu* help = AddMenu(menuBar, u"MenuHelp", u"&Help");
  FillMenu(help, {C::MenuHelpPlugins, kSeparator, C::MenuHelpAbout});
}

// The buttons are the menu's own actions, so they need no connection or enabling of their own.
void TMainActions::BuildToolBar(QToolBar* toolBar) const {
  const std::vector<TMenuEntry> buttons = {C::MenuFileNew,
                                           C::MenuFileOpen,
                                           kSeparator,
                                           C::MenuFileSave,
                                           C::MenuFileSaveAs,
                                           C::MenuFileSaveAll,
                                           kSeparator,
                                           C::MenuProjectTableAdd,
                                           C::MenuProjectGroupAdd,
                                           C::MenuProjectItemAdd,
                                           C::MenuProjectPointersAdd,
                                           C::MenuProjectItemsAddFromFile,
                                           kSeparator,
                                           C::MenuProjectItemUp,
                                           C::MenuProjectItemDown,
                                           C::MenuProjectItemRemove,
                                           kSeparator,
                                           C::MenuEditLoad,
                                           C::MenuEditSave,
                                           kSeparator,
                                           C::MenuProjectGroupTextReload,
                                           C::MenuProjectGroupTextReset,
                                           kSeparator,
                                           C::MenuEditUndo,
                                           C::MenuEditRedo,
                                           C::MenuEditRedo,
                                           kSeparator,
                                           C::MenuEditCut,
                                           C::MenuEditCopy,
                                           C::MenuEditPaste,
                                           kSeparator,
                                           C::MenuEditClear,
                                           kSeparator,
                                           C::MenuProjectGroupTextInsert,
                                           C::MenuProjectTextInsert,
                                           kSeparator,
                                           C::MenuProjectRunRom1,
                                           C::MenuProjectRunRom2};
  for (const TMenuEntry& entry : buttons) {
    if (entry)
      toolBar->addAction(Action(*entry));
    else
      toolBar->addSeparator();
  }
}

// Inverts the constructor's indexing: slot i belongs to the command with value i. The slots are
// used without a null check, so the table must have filled them all.
void TMainActions::UpdateEnabling(const TCommandState& state) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    const auto command = static_cast<TCommand>(i);
    const bool enabled = IsCommandEnabled(command, state);
    // Only actions whose answer differs are touched, so a repeated call with the same state
    // changes nothing. A disabled action ignores its shortcut as well.
    if (actions_[i]->isEnabled() != enabled) actions_[i]->setEnabled(enabled);
  }
}

// Returns only the layout; BuildPopup turns such a list into a menu of the shared actions.
std::vector<TMenuEntry> TMainActions::TextEditPopupEntries() {
  return {C::MenuEditLoad,
          C::MenuEditSave,
          kSeparator,
          C::MenuEditUndo,
          kSeparator,
          C::MenuEditCut,
          C::MenuEditCopy,
          C::MenuEditPaste,
          kSeparator,
          C::MenuEditSelectAll,
          kSeparator,
          C::MenuEditClear,
          kSeparator,
          C::MenuProjectGroupTextReload,
          C::MenuProjectGroupTextReset};
}

// Offers the two source-text commands, which neither BuildMenus nor BuildToolBar places.
std::vector<TMenuEntry> TMainActions::TabsPopupEntries() {
  return {C::MenuEditLoad,
          C::MenuEditSave,
          kSeparator,
          C::TabsSourceSaveToFile,
          C::TabsCopySourceText,
          kSeparator,
          C::MenuProjectGroupTextReload,
          C::MenuProjectGroupTextReset,
          kSeparator,
          C::MenuEditCut,
          C::MenuEditCopy,
          C::MenuEditPaste,
          kSeparator,
          C::MenuEditClear};
}

}  // namespace trelvan::ui
