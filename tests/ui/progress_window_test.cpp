/*
 * Inserts the demo project's text through the main window and checks when the progress dialog
 * shows its Done label. The insert writes to a copy of the translated ROM, and the result dialog
 * is replaced by a counter so that no run waits for a user.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "window_test_fixture.h"

namespace trelvan::ui::test {
namespace {

/// The demo project open with a copy of its translated ROM as the destination.
class ProgressWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    previousShower_ = SetInsertResultShower([this](TInsertResultDialog&) { ++resultShown_; });
    form_->OpenFile(Demo());
    const fs::path destination = folder_.path() / "window.rom";
    fs::copy_file(folder_.path() / "demo_translated.rom", destination);
    Project().tpDestinationROM = FromUtf8(destination.string());
  }

  // The shower refers to this fixture, so it is put back before the fixture goes away. A test may
  // end without any progress dialog, hence the null check.
  void TearDown() override {
    if (TMyProgressDialog* progress = Progress()) progress->close();
    SetInsertResultShower(previousShower_);
    WindowTest::TearDown();
  }

  TMyProgressDialog* Progress() const { return form_->findChild<TMyProgressDialog*>(); }

  TInsertResultShower previousShower_;
  int resultShown_ = 0;
};

TEST_F(ProgressWindowTest, TheProgressSaysDoneOnlyOnceTheRunHasEnded) {
  // A first run creates the dialog, whose check box keeps it open after the next runs.
  form_->Execute(C::MenuProjectTextInsert);
  ASSERT_NE(Progress(), nullptr);
  Progress()->AutoCloseCheck()->setChecked(false);
  Progress()->close();

  // Starts as true so that the test fails if runStarted is never emitted. isVisibleTo tells
  // whether the label would show with its dialog, even if the dialog itself is still hidden.
  bool doneDuringTheRun = true;
  QObject::connect(Progress(), &TMyProgressDialog::runStarted, Progress(),
                   [&] { doneDuringTheRun = Progress()->DoneLabel()->isVisibleTo(Progress()); });
  form_->Execute(C::MenuProjectTextInsert);
  TMyProgressDialog* progress = Progress();
  ASSERT_TRUE(progress->isVisible());
  EXPECT_EQ(resultShown_, 0);
  EXPECT_FALSE(doneDuringTheRun);
  EXPECT_TRUE(progress->DoneLabel()->isVisible());
  EXPECT_EQ(progress->DoneLabel()->text(), QStringLiteral("Done"));
  EXPECT_GE(progress->DoneLabel()->width(), progress->DoneLabel()->sizeHint().width());
  EXPECT_FALSE(progress->DoneLabel()->geometry().intersects(progress->CloseButton()->geometry()));

  // The next run starts without it.
  QObject::disconnect(progress, &TMyProgressDialog::runStarted, nullptr, nullptr);
  progress->StartRun();
  EXPECT_FALSE(progress->DoneLabel()->isVisible());
  progress->SetFinished(true);
}

}  // namespace
}  // namespace trelvan::ui::test
