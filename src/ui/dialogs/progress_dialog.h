#pragma once

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <thread>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace trelvan::ui {

/// The progress of an insertion run: pointer list, group and project gauges. It refuses to close
/// until the run is finished and then enables the window that the run disabled. Every call below
/// only stores its value. A run in the window's thread pumps: at most every 50 ms one of the
/// calls moves the values into the gauges and lets the window system repaint. A run on another
/// thread does not; the window's thread calls ShowValues itself.
class TMyProgressDialog final : public QDialog {
  Q_OBJECT

 public:
  /// `autoClose` is the setting the check box edits; it must outlive the dialog.
  TMyProgressDialog(bool& autoClose, QWidget* parent = nullptr);

  ~TMyProgressDialog() override { StopTicker(); }

  /// Before a run: the project gauge only for a run over all groups; all gauges at 0. The run
  /// lasts until SetFinished(true).
  void Prepare(bool showProject, const QString& projectName, int groupCount,
               bool pumpEvents = true);
  void SetFormToEnable(QWidget* form) { formToEnable_ = form; }
  void SetFinished(bool finished);
  /// A run begins: it is unfinished and may be cancelled until it ends.
  void StartRun();
  bool Finished() const { return finished_; }

  void GroupStarted(const QString& name, int total);
  void PtrTableStarted(const QString& name, int total);
  void SetProjectProgress(int value);
  void SetGroupProgress(int value);
  void SetPtrTableProgress(int value);
  int ProjectProgress() const { return projectProgress_; }
  int GroupProgress() const { return groupProgress_; }
  int PtrTableProgress() const { return ptrTableProgress_; }
  /// The pointer list whose strings are being placed; shown with the next repaint.
  void ShowPtrTableName(const QString& name);
  /// For stretches of work without progress: lets the dialog repaint when it is due.
  void KeepAlive();
  /// Shows the dialog when it is hidden.
  void ShowWhenHidden();
  /// Moves the stored values into the gauges and the pointer list label.
  void ShowValues();

  QLabel* PtrTableLabel() const { return ptrTableLabel_; }
  QLabel* GroupLabel() const { return groupLabel_; }
  QLabel* ProjectLabel() const { return projectLabel_; }
  QProgressBar* PtrTableGauge() const { return ptrTableGauge_; }
  QProgressBar* GroupGauge() const { return groupGauge_; }
  QProgressBar* ProjectGauge() const { return projectGauge_; }
  QPushButton* CloseButton() const { return closeButton_; }
  /// Shown while a run may still be cancelled.
  QPushButton* CancelButton() const { return cancelButton_; }
  QCheckBox* AutoCloseCheck() const { return autoCloseCheck_; }
  /// Shown once a run has ended, until the next begins.
  QLabel* DoneLabel() const { return doneLabel_; }

  void done(int result) override;

 signals:
  void runStarted();
  /// Cancel was clicked during a run.
  void cancelRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  /// Lets the window system repaint when the ticker says it is due (every 50 ms during a run).
  void Pump();
  void StartTicker();
  void StopTicker();
  void Layout();
  void EnableForm();

  bool& autoClose_;
  bool finished_ = true;
  int projectProgress_ = 0;
  int groupProgress_ = 0;
  int ptrTableProgress_ = 0;
  QString ptrTableName_;
  QPointer<QWidget> formToEnable_;
  std::atomic<bool> pumpDue_ = true;
  std::jthread ticker_;  ///< raises pumpDue_ while the run goes on in this thread
  QLabel* ptrTableLabel_ = nullptr;
  QProgressBar* ptrTableGauge_ = nullptr;
  QLabel* groupLabel_ = nullptr;
  QProgressBar* groupGauge_ = nullptr;
  QLabel* projectLabel_ = nullptr;
  QProgressBar* projectGauge_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QCheckBox* autoCloseCheck_ = nullptr;
  QLabel* doneLabel_ = nullptr;
};

}  // namespace trelvan::ui
