/*
 * Turns the worker's callbacks into stored values that ShowIn later copies into the dialog. Steps
 * add up in relaxed atomics, while names, totals, reports and message lines change under mutex_. A
 * serial for the started group and pointer list tells ShowIn whether a start is new to the dialog.
 * The project count, the cancel flag and the collected results are not reset, so a relay carries
 * one run.
 */
#include "ui/dialogs/progress_relay.h"

#include "jobs/group_insertion.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

TInsertionHooks TProgressRelay::Hooks() {
  TInsertionHooks hooks;
  hooks.groupStarted = [this](const std::u16string& name, int32_t total) {
    const std::lock_guard lock(mutex_);
    // The serial marks a new start even when name and total repeat. If two groups start between
    // two ShowIn calls, say serial 3 to 5, the dialog hears only of the later one.
    group_ = {name, total, group_.serial + 1};
    groupValue_ = 0;
  };
  hooks.ptrTableStarted = [this](const std::u16string& name, int32_t total) {
    const std::lock_guard lock(mutex_);
    ptrTable_ = {name, total, ptrTable_.serial + 1};
    // Both names are set, so the strings of this list compare equal in ShowPtrTable and take no
    // lock.
    ptrTableName_ = lastPtrTableName_ = name;
    ptrTableValue_ = 0;
  };
  // Called for every string: no lock, no allocation.
  hooks.ptrTableProgress = [this](int32_t step) {
    ptrTableValue_.fetch_add(step, std::memory_order_relaxed);
    stepped_.store(true, std::memory_order_relaxed);
  };
  hooks.groupProgress = [this](int32_t step) {
    groupValue_.fetch_add(step, std::memory_order_relaxed);
    stepped_.store(true, std::memory_order_relaxed);
  };
  hooks.notEnoughSpace = [this](const std::u16string& name, int32_t missingBytes) {
    // Built before the lock, which then covers only the append.
    std::u16string line = NotEnoughSpaceMessage(name, missingBytes);
    const std::lock_guard lock(mutex_);
    resultLines_.push_back(std::move(line));
  };
  return hooks;
}

TShowPtrTableProc TProgressRelay::ShowPtrTable() {
  // Called for every string placed: the lock is taken only when the name changes.
  return [this](const std::u16string& name) {
    // Read without the lock because only the worker's hooks touch this copy; ShowIn reads
    // ptrTableName_.
    if (name == lastPtrTableName_) return;
    lastPtrTableName_ = name;
    const std::lock_guard lock(mutex_);
    ptrTableName_ = name;
  };
}

std::function<void()> TProgressRelay::GroupDone() {
  return [this] {
    projectValue_.fetch_add(1, std::memory_order_relaxed);
    stepped_.store(true, std::memory_order_relaxed);
  };
}

std::function<void(const TGroupInsertReport& report)> TProgressRelay::GroupReport() {
  return [this](const TGroupInsertReport& report) {
    const std::lock_guard lock(mutex_);
    reports_.push_back(report);
  };
}

std::function<bool()> TProgressRelay::Cancelled() {
  return [this] { return cancelled_.load(std::memory_order_relaxed); };
}

std::vector<TGroupInsertReport> TProgressRelay::Reports() {
  // The copy is complete before the lock is released.
  const std::lock_guard lock(mutex_);
  return reports_;
}

void TProgressRelay::ShowIn(TMyProgressDialog& dialog) {
  TStarted group, ptrTable;
  QString ptrTableName;
  {
    // Copied in a short scope, so the worker does not wait on the lock during the dialog calls
    // below.
    const std::lock_guard lock(mutex_);
    group = group_;
    ptrTable = ptrTable_;
    ptrTableName = ToQString(ptrTableName_);
  }
  if (group.serial != shownGroup_) {
    shownGroup_ = group.serial;
    dialog.GroupStarted(ToQString(group.name), group.total);
  }
  if (ptrTable.serial != shownPtrTable_) {
    shownPtrTable_ = ptrTable.serial;
    dialog.PtrTableStarted(ToQString(ptrTable.name), ptrTable.total);
  }
  // Passed on at each call, because ShowPtrTable changes the name without raising a serial.
  dialog.ShowPtrTableName(ptrTableName);
  dialog.SetGroupProgress(groupValue_.load(std::memory_order_relaxed));
  dialog.SetPtrTableProgress(ptrTableValue_.load(std::memory_order_relaxed));
  dialog.SetProjectProgress(projectValue_.load(std::memory_order_relaxed));
  // The flag stays set after the first step, so a dialog hidden later comes back at the next call.
  if (stepped_.load(std::memory_order_relaxed)) dialog.ShowWhenHidden();
  dialog.ShowValues();
}

QStringList TProgressRelay::ResultLines() {
  const std::lock_guard lock(mutex_);
  QStringList lines;
  for (const std::u16string& line : resultLines_) lines << ToQString(line);
  return lines;
}

}  // namespace trelvan::ui
