#include "ui/support/command_icons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolBar>

#include "ui/main_window/command_table.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::WindowTest;

/// Pixels that are not fully transparent, so an icon whose drawing failed shows as empty.
int PaintedPixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int painted = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return painted;
}

/// Checks the icon draws at menu and toolbar sizes and at twice those for high-DPI screens.
void ExpectDrawn(const QIcon& icon, const QString& what) {
  ASSERT_FALSE(icon.isNull()) << what.toStdString();
  for (const int size : {16, 24}) {
    for (const qreal ratio : {1.0, 2.0}) {
      const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
      EXPECT_EQ(pixmap.size(), QSize(size, size) * ratio) << what.toStdString() << " " << size;
      EXPECT_GT(PaintedPixels(pixmap), size / 2) << what.toStdString() << " " << size;
    }
  }
}

/// Makes the bundled set the only theme for the test's life, as on a desktop without one.
class BundledThemeOnly {
 public:
  BundledThemeOnly() : theme_(QIcon::themeName()), fallback_(QIcon::fallbackThemeName()) {
    CommandIcon(TCommand::MenuFileNew);  // installs the bundled set
    QIcon::setThemeName(QString::fromLatin1(kBundledIconTheme));
    QIcon::setFallbackThemeName(QString::fromLatin1(kBundledIconTheme));
  }
  ~BundledThemeOnly() {
    QIcon::setThemeName(theme_);
    QIcon::setFallbackThemeName(fallback_);
  }

 private:
  QString theme_;
  QString fallback_;
};

class CommandIconsTest : public WindowTest {};

TEST_F(CommandIconsTest, EveryToolbarButtonHasADrawnIcon) {
  auto* toolBar = form_->findChild<QToolBar*>(QStringLiteral("ToolBar"));
  ASSERT_NE(toolBar, nullptr);
  int buttons = 0;
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator()) continue;
    ++buttons;
    ExpectDrawn(action->icon(), action->objectName());
  }
  EXPECT_GT(buttons, 20);
}

TEST_F(CommandIconsTest, TheBundledSetDrawsEveryNamedCommandWithoutADesktopTheme) {
  BundledThemeOnly bundled;
  int named = 0;
  for (const TCommandInfo& info : CommandTable()) {
    const QString name = CommandIconName(info.command);
    if (name.isEmpty()) continue;
    ++named;
    ExpectDrawn(CommandIcon(info.command), name);
  }
  EXPECT_GT(named, 20);
}

}  // namespace
}  // namespace trelvan::ui
