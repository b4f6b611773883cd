#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "dict/word_search.h"

namespace trelvan::ui {

class TMyProgressDialog;

/// Carries a dictionary run on a worker thread to the progress dialog: the worker's callbacks
/// only store counts in atomics, and the window's thread shows them whenever it calls ShowIn.
class TWordSearchRelay final {
 public:
  /// Progress and cancellation for the word search; the relay must outlive the run.
  TWordSearchCallbacks Callbacks();
  std::function<void(int32_t found)> WordFound();
  std::function<bool()> Cancelled();
  /// From the window's thread: the run stops after the word in hand.
  void Cancel() { cancelled_ = true; }
  bool WasCancelled() const { return cancelled_; }

  /// On the window's thread: brings the dialog up to date.
  void ShowIn(TMyProgressDialog& dialog);

 private:
  std::atomic<int32_t> found_ = 0;
  std::atomic<int32_t> chunkPosition_ = 0;
  std::atomic<int32_t> sameWordsPosition_ = 0;
  std::atomic<bool> stepped_ = false;  ///< the dialog shows itself once work has begun
  std::atomic<bool> cancelled_ = false;
};

}  // namespace trelvan::ui
