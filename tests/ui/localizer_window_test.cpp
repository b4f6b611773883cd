/*
 * Loads language files into the main window and follows a choice in the language menu to the
 * places where its texts appear: menus, hints, tree folders, status bars, messages and open
 * dialogs. Some tests use the shipped files, others write small files of their own to try damaged,
 * unfit or extra texts. The last tests turn to the plug-ins dialog, whose descriptions can also
 * come from a language file. LoadLanguages has to run before a language can be chosen, as it fills
 * the menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <fstream>

#include "frontend/window_settings.h"
#include "loc/message_table.h"
#include "ui/app/localizer.h"
#include "ui/dialogs/plugins_dialog.h"
#include "ui/main_window/message_area.h"
#include "ui/support/linked_texts.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::WindowTest;
using C = TCommand;
namespace fs = std::filesystem;

class LocalizerWindowTest : public WindowTest {
 protected:
  // Finds the action by its caption, which is the language's name. Null means that no such
  // language was loaded; Choose turns that into a test failure.
  QAction* LanguageAction(const QString& name) const {
    for (QAction* action : form_->LanguageActions()->actions())
      if (action->text() == name) return action;
    return nullptr;
  }

  // A failed ASSERT returns from this helper only, so the calling test goes on after it.
  void Choose(const QString& name) {
    QAction* action = LanguageAction(name);
    ASSERT_NE(action, nullptr) << name.toStdString();
    action->trigger();
  }

  QString MenuTitle(int index) const { return form_->menuBar()->actions().at(index)->text(); }

  // widgetForAction gives null for a command that is not on the tool bar; the result is then an
  // empty string, which fails a comparison instead of crashing.
  QString ToolTipOf(C command) const {
    auto* toolBar = form_->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    QWidget* button = toolBar->widgetForAction(form_->Actions()->Action(command));
    return button ? button->toolTip() : QString();
  }

  // Looks only at the direct children of the first top-level row and tells folders by their kind,
  // since their captions are what changes with the language. A folder that is not there gives an
  // empty string.
  QString FolderCaption(TNodeKind kind) const {
    const QModelIndex root = form_->TreeModel()->index(0, 0);
    for (int row = 0; row < form_->TreeModel()->rowCount(root); ++row) {
      const QModelIndex child = form_->TreeModel()->index(row, 0, root);
      if (TProjectTreeModel::KindOf(child) == kind) return child.data().toString();
    }
    return {};
  }
};

TEST_F(LocalizerWindowTest, LanguageMenuIsARadioGroupOfTheShippedFilesWithEnglishChosen) {
  // Checked before any loading, so that the enabled menu below is known to come from
  // LoadLanguages.
  EXPECT_FALSE(form_->Actions()->LanguageMenu()->menuAction()->isEnabled())
      << "no Lang folder beside the test program";
  form_->LoadLanguages(fs::path(TRELVAN_BIN_DIR) / "Lang");
  EXPECT_TRUE(form_->Actions()->LanguageMenu()->menuAction()->isEnabled());
  QStringList names;
  for (QAction* action : form_->Actions()->LanguageMenu()->actions()) names << action->text();
  EXPECT_EQ(names, (QStringList{QStringLiteral("English"), QStringLiteral("Russian")}));
  EXPECT_TRUE(form_->LanguageActions()->isExclusive());
  EXPECT_TRUE(LanguageAction(QStringLiteral("English"))->isChecked());
  EXPECT_EQ(MenuTitle(0), QStringLiteral("&File"));

  Choose(QStringLiteral("Russian"));
  EXPECT_TRUE(LanguageAction(QStringLiteral("Russian"))->isChecked());
  EXPECT_FALSE(LanguageAction(QStringLiteral("English"))->isChecked());
}

TEST_F(LocalizerWindowTest, RussianReachesMenusHintsFoldersStatusMessagesAndAnOpenDialog) {
  form_->OpenFile(Demo());
  form_->LoadLanguages(fs::path(TRELVAN_BIN_DIR) / "Lang");
  TLibraryDialog dialog(form_.get());
  dialog.show();
  // Taken after the dialog exists, so its own links are in the number. The dialog is also open
  // before the language changes, which means it has to be retranslated in place.
  const int linked = LinkedTextCount();

  Choose(QStringLiteral("Russian"));
  EXPECT_EQ(MenuTitle(0), QStringLiteral("&Файл"));
  EXPECT_EQ(form_->Actions()->Action(C::MenuFileNew)->text(), QStringLiteral("Новый проект"));
  EXPECT_EQ(form_->Actions()->Action(C::MenuFileNew)->statusTip(),
            QStringLiteral("Создаёт новый проект"));
  // Qt drops the ellipsis from a tooltip made of the caption.
  EXPECT_EQ(ToolTipOf(C::MenuFileOpen), QStringLiteral("Открыть проект"));
  EXPECT_EQ(form_->Actions()->LanguageMenu()->title(), QStringLiteral("Язык"));
  EXPECT_EQ(FolderCaption(TNodeKind::TablesFolder), QStringLiteral("Таблицы"));
  EXPECT_EQ(FolderCaption(TNodeKind::GroupsFolder), QStringLiteral("Группы"));
  auto* listStatus = form_->findChild<QStatusBar*>(QStringLiteral("ListStatusBar"));
  // Only the fixed beginning is compared, as the rest of the panel depends on the position in the
  // list.
  EXPECT_TRUE(listStatus->findChild<QLabel*>()->text().startsWith(QStringLiteral("Строка ")));
  form_->ReportMessage(3, QStringLiteral("demo.tbl"), 0, true, QStringLiteral("x"));
  EXPECT_EQ(form_->MessageArea()->Lines().last(),
            QStringLiteral("[Ошибка] demo.tbl (строка 1): x"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Плагины"));
  EXPECT_EQ(dialog.RefreshButton()->text(), QStringLiteral("&Обновить"));
  EXPECT_EQ(LinkedTextCount(), linked) << "a language change adds no links";

  // The way back matters too: the English texts must replace the Russian ones, including in the
  // dialog that is still open.
  Choose(QStringLiteral("English"));
  EXPECT_EQ(MenuTitle(0), QStringLiteral("&File"));
  EXPECT_EQ(FolderCaption(TNodeKind::TablesFolder), QStringLiteral("Tables"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Plugins"));
}

TEST_F(LocalizerWindowTest, ChosenLanguageIsRememberedInTheSettings) {
  form_->LoadLanguages(fs::path(TRELVAN_BIN_DIR) / "Lang");
  Choose(QStringLiteral("Russian"));
  // Closing the window writes the settings file, which is read straight after.
  form_->close();
  EXPECT_EQ(ReadWindowSettings(folder_.path() / "trelvan7.cfg").language, u"Russian");

  // The next window starts in it. The old one goes first, as in the program: a window restores
  // the language lookup it found, so overlapping lives would leave the old one's behind.
  form_.reset();
  // The new window gets the same settings file. No language is chosen in it, so Russian can only
  // come from the stored setting once the files are loaded.
  form_ = std::make_unique<TMainForm>(folder_.path() / "trelvan7.cfg");
  form_->LoadLanguages(fs::path(TRELVAN_BIN_DIR) / "Lang");
  EXPECT_TRUE(LanguageAction(QStringLiteral("Russian"))->isChecked());
  EXPECT_EQ(MenuTitle(0), QStringLiteral("&Файл"));
}

// The broken file holds 29 bytes: 2 for the mark, 26 for the 13 characters up to \"MenuFile\", and
// 1 that is half of the equals sign. The string gets its length explicitly because its zero bytes
// would otherwise end it early.
TEST_F(LocalizerWindowTest, ADamagedLanguageFileIsReportedAndLeavesEnglish) {
  const fs::path lang = folder_.path() / "Lang";
  fs::create_directory(lang);
  // UTF-16 with its mark, cut in the middle of a character.
  std::ofstream(lang / "Broken.lng", std::ios::binary)
      << std::string("\xFF\xFE[\0B\0]\0\r\0\n\0M\0e\0n\0u\0F\0i\0l\0e\0=\0X", 29);
  std::ofstream(lang / "Russian.lng", std::ios::binary)
      << "[Russian]\nMenuFile=&\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\n";
  // Russian is chosen first so that the menu shows something other than English. The return to
  // \"&File\" then proves that the damaged file resets the texts, and not just that it changes
  // nothing.
  form_->LoadLanguages(lang);
  Choose(QStringLiteral("Russian"));
  ASSERT_EQ(MenuTitle(0), QStringLiteral("&Файл"));

  // The menu names a language by the section header in its file, so Broken.lng is listed as B.
  Choose(QStringLiteral("B"));
  EXPECT_EQ(MenuTitle(0), QStringLiteral("&File"));
  ASSERT_FALSE(form_->MessageArea()->Lines().isEmpty());
  EXPECT_TRUE(form_->MessageArea()->Lines().last().contains(QStringLiteral("Broken.lng")));
}

TEST_F(LocalizerWindowTest, AnUnfitTranslationShowsEnglishAndIsReportedOnce) {
  const fs::path lang = folder_.path() / "Lang";
  fs::create_directory(lang);
  std::ofstream(lang / "Bad.lng", std::ios::binary) << "[Bad]\nListStringIndex=%s of %s\n";
  form_->OpenFile(Demo());
  form_->LoadLanguages(lang);
  // Updated twice, so the unfit text is met more than once while the message area must hold a
  // single line about it.
  form_->UpdateStatusPanels();
  form_->UpdateStatusPanels();
  auto* listStatus = form_->findChild<QStatusBar*>(QStringLiteral("ListStatusBar"));
  EXPECT_TRUE(listStatus->findChild<QLabel*>()->text().startsWith(QStringLiteral("Index ")));
  EXPECT_EQ(form_->MessageArea()->Lines().filter(QStringLiteral("'ListStringIndex'")).size(), 1);
}

TEST_F(LocalizerWindowTest, PluginsDialogListsDescribesAndRefreshes) {
  TLibraryDialog dialog(form_.get());
  QListWidget* names = dialog.Names();
  // At least two plug-ins are needed, because row 1 is selected below.
  ASSERT_GT(names->count(), 1);
  dialog.show();
  EXPECT_EQ(names->currentRow(), 0);
  EXPECT_FALSE(dialog.Description()->toPlainText().isEmpty());
  names->setCurrentRow(1);
  const QString second = dialog.Description()->toPlainText();
  const QString secondName = names->currentItem()->text();
  // Refreshing must keep the second row selected. Row 0, which the dialog selects when shown,
  // would not tell a kept selection from a reset one.
  dialog.Refresh();
  EXPECT_EQ(names->currentRow(), 1);
  EXPECT_EQ(names->currentItem()->text(), secondName);
  EXPECT_EQ(dialog.Description()->toPlainText(), second);

  // A language text under the plug-in's file name replaces its description.
  const fs::path lang = folder_.path() / "Lang";
  fs::create_directory(lang);
  // The file gets a backslash and an n as two characters, and the dialog shows them as a line
  // break. The key is the plug-in's name as the list shows it.
  std::ofstream(lang / "Mine.lng", std::ios::binary)
      << "[Mine]\n"
      << secondName.toStdString() << "=Mine\\nown words\n";
  form_->LoadLanguages(lang);
  // The selection has not been touched since the refresh, so the open dialog must update its
  // description by itself when the language is loaded.
  EXPECT_EQ(dialog.Description()->toPlainText(), QStringLiteral("Mine\nown words"));
}

TEST_F(LocalizerWindowTest, PluginsCommandOpensTheDialogWithTheFirstPluginSelected) {
  QString shown;
  // Stands in for the normal runner: it shows the dialog, notes the selected name and returns at
  // once, without waiting for a user.
  const TLibraryDialogRunner previous = SetLibraryDialogRunner([&](TLibraryDialog& dialog) {
    dialog.show();
    shown = dialog.Names()->currentItem() ? dialog.Names()->currentItem()->text() : QString();
    return 0;
  });
  form_->Execute(C::MenuHelpPlugins);
  // Restored before the check, as the runner refers to a local variable of this test.
  SetLibraryDialogRunner(previous);
  EXPECT_FALSE(shown.isEmpty());
}

}  // namespace
}  // namespace trelvan::ui
