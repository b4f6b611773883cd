#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "insert/insert_engine.h"
#include "insert/string_copies.h"
#include "support/sinks.h"

namespace trelvan {

/// The insertion hooks as one engine run calls them: silent for a quiet run, and the place
/// where a run asked to stop ends.
class TEngineProgress final {
 public:
  explicit TEngineProgress(const TInsertOptions& options)
      : quiet_(options.quiet), stop_(options.stop) {}

  void CheckStop() const {
    if (stop_ && stop_->load(std::memory_order_relaxed)) throw EInsertStopped();
  }
  void GroupStarted(const std::u16string& name, int32_t total) const {
    if (!quiet_) NotifyGroupStarted(name, total);
  }
  void PtrTableStarted(const std::u16string& name, int32_t total) const {
    if (!quiet_) NotifyPtrTableStarted(name, total);
  }
  void PtrTableProgress(int32_t step) const {
    if (!quiet_) NotifyPtrTableProgress(step);
  }
  void GroupProgress(int32_t step) const {
    if (!quiet_) NotifyGroupProgress(step);
  }
  void ProgressSteps(int64_t count) const {
    if (!quiet_) NotifyProgressSteps(count);
  }
  void NotEnoughSpace(const std::u16string& name, int32_t missingBytes) const {
    if (!quiet_) NotifyNotEnoughSpace(name, missingBytes);
  }

 private:
  const bool quiet_;
  const std::atomic<bool>* const stop_;
};

}  // namespace trelvan
