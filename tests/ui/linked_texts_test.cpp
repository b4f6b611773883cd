/*
 * Checks that widgets, menus and actions linked to a language key show the English text at once
 * and take the translated one when the lookup changes. The fixture swaps the global language
 * lookup for a map and asks for a retranslation, since changing the lookup alone does not touch
 * texts already shown.
 */
#include "ui/support/linked_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <map>
#include <memory>

#include "loc/message_table.h"

namespace trelvan::ui {
namespace {

class LinkedTexts : public ::testing::Test {
 protected:
  // The map lives in the fixture because the lookup reads it on later calls too. Its transparent
  // comparison lets find() take the string view without building a string.
  void Install(std::map<std::u16string, std::u16string, std::less<>> texts) {
    texts_ = std::move(texts);
    SetLanguageLookup([this](std::u16string_view key) {
      const auto found = texts_.find(key);
      return found == texts_.end() ? std::nullopt : std::optional<std::u16string>(found->second);
    });
    RetranslateLinkedTexts();
  }
  void TearDown() override { SetLanguageLookup(std::move(previous_)); }

  std::map<std::u16string, std::u16string, std::less<>> texts_;
  // Set while the fixture is built, so each test starts with no lookup, and the one found before
  // comes back in TearDown.
  TLanguageLookup previous_ = SetLanguageLookup({});
};

TEST_F(LinkedTexts, EachKindOfObjectGetsItsTextAndFollowsTheLanguage) {
  QWidget window;
  auto* button = new QPushButton(&window);
  auto* label = new QLabel(&window);
  auto* menu = new QMenu(&window);
  auto* action = new QAction(&window);
  LocText(&window, u"Title", u"Window");
  LocText(button, u"ButtonOK", u"OK");
  LocHint(button, u"ButtonOKHint", u"Accepts");
  LocText(label, u"Label", u"Two\nlines");
  LocText(menu, u"MenuFile", u"&File");
  LocText(action, u"MenuFileNew", u"New");
  LocHint(action, u"MenuFileNewHint", u"Creates");
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Window"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Accepts"));
  EXPECT_EQ(menu->title(), QStringLiteral("&File"));
  EXPECT_EQ(action->statusTip(), QStringLiteral("Creates"));

  // The hint keys are left out on purpose for the fallback check, and \"title\" differs from the
  // linked \"Title\" in case only.
  Install({{u"title", u"Fenster"},
           {u"ButtonOK", u"Jawohl"},
           {u"Label", u"Zwei\r\nZeilen"},
           {u"MenuFile", u"&Datei"},
           {u"MenuFileNew", u"Neu"}});
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Window")) << "this lookup is exact";
  EXPECT_EQ(button->text(), QStringLiteral("Jawohl"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Accepts")) << "a missing key shows the English";
  // The CR LF of the language text arrives as a single line feed.
  EXPECT_EQ(label->text(), QStringLiteral("Zwei\nZeilen"));
  EXPECT_EQ(menu->title(), QStringLiteral("&Datei"));
  EXPECT_EQ(action->text(), QStringLiteral("Neu"));
}

TEST_F(LinkedTexts, LinkingAgainReplacesAndADestroyedObjectLeavesNoLink) {
  // Counted relative to the start, as links made elsewhere in the process may exist.
  const int before = LinkedTextCount();
  auto label = std::make_unique<QLabel>();
  LocText(label.get(), u"AddPointersDialogTitle1", u"Add Pointers");
  // The same label under another key: the count grows by one, not two, and only the second key
  // decides the text.
  LocText(label.get(), u"AddPointersDialogTitle2", u"Add Text Directly");
  EXPECT_EQ(LinkedTextCount(), before + 1);
  Install({{u"AddPointersDialogTitle1", u"one"}, {u"AddPointersDialogTitle2", u"two"}});
  EXPECT_EQ(label->text(), QStringLiteral("two"));
  label.reset();
  EXPECT_EQ(LinkedTextCount(), before);
  RetranslateLinkedTexts();  // nothing left to reach the dead label
}

}  // namespace
}  // namespace trelvan::ui
