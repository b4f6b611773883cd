#pragma once

#include <QStringList>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "insert/insert_engine.h"
#include "insert/insert_report.h"
#include "support/sinks.h"

namespace trelvan::ui {

class TMyProgressDialog;

/// Carries the progress of an insertion run on a worker thread to the progress dialog: the
/// worker's hooks only store values (steps in atomics, names under a lock), and the window's
/// thread moves them into the dialog whenever it calls ShowIn.
class TProgressRelay final {
 public:
  /// Hooks for the worker; they refer to this relay, which must outlive the run.
  TInsertionHooks Hooks();
  TShowPtrTableProc ShowPtrTable();
  std::function<void()> GroupDone();
  std::function<void(const TGroupInsertReport& report)> GroupReport();
  /// The run's answer to whether it should stop; Cancel sets it from the window's thread.
  std::function<bool()> Cancelled();
  void Cancel() { cancelled_ = true; }

  /// On the window's thread: brings the dialog up to date and repaints its gauges.
  void ShowIn(TMyProgressDialog& dialog);
  /// The "not enough space" lines of the run so far.
  QStringList ResultLines();
  /// The report of each group run so far, in run order.
  std::vector<TGroupInsertReport> Reports();

 private:
  struct TStarted {
    std::u16string name;
    int32_t total = 0;
    int serial = 0;
  };

  std::mutex mutex_;
  TStarted group_;
  TStarted ptrTable_;
  std::u16string ptrTableName_;
  std::vector<std::u16string> resultLines_;
  std::vector<TGroupInsertReport> reports_;
  std::atomic<int32_t> groupValue_ = 0;
  std::atomic<int32_t> ptrTableValue_ = 0;
  std::atomic<int32_t> projectValue_ = 0;
  std::atomic<bool> stepped_ = false;
  std::atomic<bool> cancelled_ = false;  ///< a step was made: the dialog shows itself
  std::u16string lastPtrTableName_;      ///< worker side only
  int shownGroup_ = 0;                   ///< window side only
  int shownPtrTable_ = 0;                ///< window side only
};

}  // namespace trelvan::ui
