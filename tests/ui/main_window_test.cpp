#include "ui/main_window/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace trelvan::ui {
namespace {

TEST(MainWindow, OpensWithTheProgramTitleAndCloses) {
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Trelvan 7+"));
  EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace trelvan::ui
