/*
 * Shows a run's progress on three gauges, for pointer list, group and project, while the run
 * itself keeps the GUI thread busy. The setters only store values; a ticker thread raises pumpDue_
 * at intervals, and the next setter call then paints the values and lets Qt process events, which
 * is how a click on Cancel gets through. Prepare resets the counters and picks the layout,
 * StartRun offers Cancel, and SetFinished(true) stops the ticker and paints the final values.
 * Until then the dialog refuses to close.
 */
#include "ui/dialogs/progress_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "ui/support/linked_texts.h"

namespace trelvan::ui {
namespace {

constexpr int kWidth = 307;
constexpr int kHeight = 212;
constexpr int kCheckTop = 184;
constexpr int kButtonTop = 152;
constexpr int kGaugeLeft = 14;
constexpr int kGaugeWidth = 278;
constexpr int kGaugeHeight = 23;
// Pause between two raisings of pumpDue_, so a run repaints at most about 20 times a second (1000
// / 50).
constexpr int kPumpMilliseconds = 50;

QProgressBar* NewGauge(QWidget* parent, int top) {
  auto* gauge = new QProgressBar(parent);
  gauge->setGeometry(kGaugeLeft, top, kGaugeWidth, kGaugeHeight);
  gauge->setTextVisible(false);
  QPalette palette = gauge->palette();
  palette.setColor(QPalette::Highlight, QColor(0, 128, 128));
  gauge->setPalette(palette);
  return gauge;
}

QLabel* NewLabel(QWidget* parent, int top) {
  auto* label = new QLabel(parent);
  label->setGeometry(kGaugeLeft, top, kGaugeWidth, 16);
  return label;
}

}  // namespace

TMyProgressDialog::TMyProgressDialog(bool& autoClose, QWidget* parent)
    : QDialog(parent, Qt::Tool), autoClose_(autoClose) {
  setObjectName(QStringLiteral("MyProgressDialog"));
  setModal(false);
  LocText(this, u"ProgressDialogTitle", u"Progress");
  ptrTableLabel_ = NewLabel(this, 8);
  ptrTableGauge_ = NewGauge(this, 24);
  groupLabel_ = NewLabel(this, 56);
  groupGauge_ = NewGauge(this, 72);
  projectLabel_ = NewLabel(this, 104);
  projectGauge_ = NewGauge(this, 120);
  closeButton_ = new QPushButton(this);
  LocText(closeButton_, u"ButtonClose", u"Close");
  closeButton_->setEnabled(false);
  cancelButton_ = new QPushButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  LocText(cancelButton_, u"ButtonCancel", u"Cancel");
  cancelButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    // Once is enough: the run ends at its next pointer list, writing nothing.
    cancelButton_->setEnabled(false);
    emit cancelRequested();
  });
  doneLabel_ = new QLabel(this);
  doneLabel_->setObjectName(QStringLiteral("DoneLabel"));
  LocText(doneLabel_, u"ProgressDialogDone", u"Done");
  QFont bold = doneLabel_->font();
  bold.setBold(true);
  doneLabel_->setFont(bold);
  doneLabel_->hide();
  autoCloseCheck_ = new QCheckBox(this);
  LocText(autoCloseCheck_, u"InsertProgressAutoClose", u"Automatically close after finish");
  autoCloseCheck_->setChecked(autoClose_);
  // The choice is stored at once, and Prepare reads autoClose_ back into the box before the next
  // run.
  connect(autoCloseCheck_, &QCheckBox::toggled, this, [this](bool on) { autoClose_ = on; });
  connect(closeButton_, &QPushButton::clicked, this, [this] {
    if (finished_) close();
  });
  Layout();
}

void TMyProgressDialog::Layout() {
  // Without the project gauge the lower part moves up by the space that gauge took.
  const int shrink = !projectGauge_->isVisibleTo(this)
                         ? projectGauge_->geometry().bottom() - groupGauge_->geometry().bottom()
                         : 0;
  // With the gauge tops 120 and 72 and equal heights, shrink is 48: the buttons move from 152 to
  // 104 and the height drops from 212 to 164. Close starts at 203 and Cancel at 105, eight pixels
  // apart.
  closeButton_->setGeometry(kWidth - 14 - 90, kButtonTop - shrink, 90, 25);
  cancelButton_->setGeometry(kWidth - 14 - 90 - 8 - 90, kButtonTop - shrink, 90, 25);
  // Where Cancel was: the two are never shown together.
  doneLabel_->setGeometry(kGaugeLeft, kButtonTop - shrink, kWidth - 14 - 90 - 8 - kGaugeLeft, 25);
  autoCloseCheck_->setGeometry(kGaugeLeft, kCheckTop - shrink, kGaugeWidth, 20);
  setFixedSize(kWidth, kHeight - shrink);
}

void TMyProgressDialog::Prepare(bool showProject, const QString& projectName, int groupCount,
                                bool pumpEvents) {
  projectGauge_->setVisible(showProject);
  projectLabel_->setVisible(showProject);
  projectLabel_->setText(projectName);
  projectGauge_->setMaximum(groupCount);
  projectProgress_ = groupProgress_ = ptrTableProgress_ = 0;
  ShowValues();
  // The ticker must be joined before the flag is cleared, since the thread raises it once more on
  // its way out. Without pumpEvents the flag then stays false, Pump returns at once, and stored
  // values appear only at SetFinished(true).
  StopTicker();
  pumpDue_ = false;
  if (pumpEvents) StartTicker();
  autoCloseCheck_->setChecked(autoClose_);
  // Depends on the project gauge's visibility set above.
  Layout();
}

void TMyProgressDialog::StartRun() {
  SetFinished(false);
  // A click on Cancel disables the button, so each run has to enable it again.
  cancelButton_->setEnabled(true);
  cancelButton_->show();
  emit runStarted();
}

void TMyProgressDialog::SetFinished(bool finished) {
  finished_ = finished;
  closeButton_->setEnabled(finished);
  doneLabel_->setVisible(finished);
  if (!finished) return;
  cancelButton_->hide();
  StopTicker();
  // Values stored since the last pump are still unpainted; without this the gauges could stop
  // short of their end.
  ShowValues();
}

void TMyProgressDialog::GroupStarted(const QString& name, int total) {
  SetFinished(false);
  groupLabel_->setText(name);
  groupGauge_->setMaximum(total);
  SetGroupProgress(0);
}

void TMyProgressDialog::PtrTableStarted(const QString& name, int total) {
  ptrTableName_ = name;
  // The maximum is set before the value restarts at 0. With a total of 0, Qt shows a busy
  // indicator instead of a fraction.
  ptrTableGauge_->setMaximum(total);
  SetPtrTableProgress(0);
}

void TMyProgressDialog::SetProjectProgress(int value) {
  projectProgress_ = value;
  Pump();
}

void TMyProgressDialog::SetGroupProgress(int value) {
  groupProgress_ = value;
  Pump();
}

void TMyProgressDialog::SetPtrTableProgress(int value) {
  ptrTableProgress_ = value;
  Pump();
}

void TMyProgressDialog::ShowPtrTableName(const QString& name) {
  // Only stored: the label follows at the next ShowValues.
  ptrTableName_ = name;
}

void TMyProgressDialog::KeepAlive() {
  // Gives a long step without a new value its chance to repaint and handle events.
  Pump();
}

void TMyProgressDialog::ShowWhenHidden() {
  if (isHidden()) show();
}

void TMyProgressDialog::Pump() {
  // Called for every step of a run: a flag costs next to nothing, reading a clock would not.
  if (!pumpDue_.load(std::memory_order_relaxed)) return;
  // Cleared before the events run, so a tick arriving meanwhile is kept for the next call. Event
  // handlers run inside processEvents, so cancelRequested can be emitted from within any setter
  // that pumps. Relaxed order is enough because the flag guards no other data.
  pumpDue_.store(false, std::memory_order_relaxed);
  ShowValues();
  QCoreApplication::processEvents();
}

void TMyProgressDialog::StartTicker() {
  StopTicker();
  // Raised at once so that the first step of the run paints without waiting for a tick.
  pumpDue_ = true;
  ticker_ = std::jthread([this](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
      // The predicate is always false, so the wait ends only by timeout or stop request. Passing
      // the stop token lets a request wake the thread early, which keeps the join in StopTicker
      // short. The thread touches no widget, only the atomic flag.
      wake.wait_for(lock, stop, std::chrono::milliseconds(kPumpMilliseconds), [] { return false; });
      pumpDue_.store(true, std::memory_order_relaxed);
    }
  });
}

void TMyProgressDialog::StopTicker() {
  // After a join the thread is no longer joinable, so repeated calls do nothing.
  if (!ticker_.joinable()) return;
  ticker_.request_stop();
  ticker_.join();
}

void TMyProgressDialog::ShowValues() {
  // A gauge repaints itself at once when its value moves, so it only hears of the value now.
  projectGauge_->setValue(projectProgress_);
  groupGauge_->setValue(groupProgress_);
  ptrTableGauge_->setValue(ptrTableProgress_);
  if (ptrTableLabel_->text() != ptrTableName_) ptrTableLabel_->setText(ptrTableName_);
}

void TMyProgressDialog::done(int result) {
  // Escape arrives here through reject, so this check keeps the dialog open during a run just as
  // closeEvent does.
  if (!finished_) return;
  QDialog::done(result);
  EnableForm();
}

void TMyProgressDialog::EnableForm() {
  // Without a form to enable there is nothing to restore. One close may pass through both done and
  // closeEvent; the second call merely sets the same state again.
  if (!formToEnable_) return;
  formToEnable_->setEnabled(true);
  // The user goes on in the window, not in whatever had the focus before the dialog.
  formToEnable_->activateWindow();
}

void TMyProgressDialog::closeEvent(QCloseEvent* event) {
  if (!finished_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
  EnableForm();
}

void TMyProgressDialog::showEvent(QShowEvent* event) {
  Layout();
  QDialog::showEvent(event);
  autoCloseCheck_->setFocus();
}

}  // namespace trelvan::ui
