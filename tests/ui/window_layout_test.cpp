#include <gtest/gtest.h>

#include <QSplitter>
#include <QTest>

#include "frontend/window_settings.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::WindowTest;
namespace fs = std::filesystem;

using TSizes = std::vector<QList<int>>;

/// The sizes of every splitter but the one between the original and translation panes, which
/// the window evens out as far as the panes' minimum widths allow.
TSizes SplitterSizes(const TMainForm& form) {
  const QWidget* panes = form.findChild<QWidget*>(QStringLiteral("OriginalPanel"))->parentWidget();
  TSizes sizes;
  for (const QSplitter* splitter : form.findChildren<QSplitter*>())
    if (splitter != panes) sizes.push_back(splitter->sizes());
  return sizes;
}

class WindowLayoutTest : public WindowTest {
 protected:
  fs::path SettingsFile() const { return folder_.path() / "trelvan7.cfg"; }

  /// Closes the window, which writes its settings, and opens a new one over the same file.
  void ReopenWindow() {
    form_->close();
    form_.reset();
    form_ = std::make_unique<TMainForm>(SettingsFile());
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
};

TEST_F(WindowLayoutTest, SplitterSizesAndTheWindowSizeComeBackInTheNextWindow) {
  form_->resize(980, 700);
  QApplication::processEvents();
  const TSizes defaults = SplitterSizes(*form_);
  // Each splitter gives its first pane a third of the room, as far as its minimums allow.
  for (QSplitter* splitter : form_->findChildren<QSplitter*>()) {
    QList<int> sizes = splitter->sizes();
    int total = 0;
    for (const int size : sizes) total += size;
    sizes.fill(0);
    sizes[0] = total / 3;
    sizes[1] = total - total / 3;
    splitter->setSizes(sizes);
  }
  QApplication::processEvents();
  const TSizes moved = SplitterSizes(*form_);
  int changed = 0;
  for (size_t i = 0; i < moved.size(); ++i) changed += moved[i] != defaults[i] ? 1 : 0;
  ASSERT_GE(changed, 4) << "the test moves most splitters";

  ReopenWindow();
  EXPECT_EQ(form_->size(), QSize(980, 700));
  const TSizes restored = SplitterSizes(*form_);
  ASSERT_EQ(restored.size(), moved.size());
  for (size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(restored[i], moved[i]) << "splitter " << i;
}

TEST_F(WindowLayoutTest, SizesThatNoLongerFitTheSplittersAreLeftAside) {
  const TSizes defaults = SplitterSizes(*form_);
  form_->close();
  TWindowSettings settings = ReadWindowSettings(SettingsFile());
  settings.layout[u"MainSplitter"] = {100, 200, 300};  // one pane too many
  settings.layout[u"TextSplitter"] = {5};
  ASSERT_TRUE(WriteWindowSettings(SettingsFile(), settings));
  form_.reset();
  form_ = std::make_unique<TMainForm>(SettingsFile());
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  const TSizes restored = SplitterSizes(*form_);
  EXPECT_EQ(restored, defaults);
}

}  // namespace
}  // namespace trelvan::ui
