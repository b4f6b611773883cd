/*
 * Passes messages, console text and insertion progress on to procedures held in program-wide
 * slots. The setters fill the slots, and the reporting functions call whatever is there at that
 * moment. Output sent before a slot is filled is dropped and not kept for later.
 */
#include "support/sinks.h"

#include <utility>

namespace trelvan {
namespace {

// The program-wide slots: one procedure each, filled by the front end that runs.
TReportMessageProc reportMessageSlot;
TConsoleWriteProc consoleWriteSlot;
TConsoleWriteProc consoleWriteLnSlot;
TInsertionHooks insertionHooksSlot;

// Calling an empty `std::function` throws `std::bad_function_call`, so the test here is what makes
// an unfilled slot harmless to callers.
template <typename Proc, typename... Args>
void CallIfSet(const Proc& proc, Args&&... args) {
  if (proc) proc(std::forward<Args>(args)...);
}

}  // namespace

void ReportMessage(int32_t kind, const std::u16string& source, int32_t line, bool toList,
                   const std::u16string& text) {
  CallIfSet(reportMessageSlot, kind, source, line, toList, text);
}

void ConsoleWrite(const std::u16string& text) {
  CallIfSet(consoleWriteSlot, text);
}
void ConsoleWriteLn(const std::u16string& text) {
  CallIfSet(consoleWriteLnSlot, text);
}

// Refers to the slot itself, so a later `SetInsertionHooks` changes what the caller sees.
const TInsertionHooks& InsertionHooks() {
  return insertionHooksSlot;
}

void NotifyGroupStarted(const std::u16string& groupName, int32_t total) {
  CallIfSet(insertionHooksSlot.groupStarted, groupName, total);
}
void NotifyPtrTableStarted(const std::u16string& ptrTableName, int32_t total) {
  CallIfSet(insertionHooksSlot.ptrTableStarted, ptrTableName, total);
}
void NotifyPtrTableProgress(int32_t step) {
  CallIfSet(insertionHooksSlot.ptrTableProgress, step);
}
void NotifyGroupProgress(int32_t step) {
  CallIfSet(insertionHooksSlot.groupProgress, step);
}
void NotifyNotEnoughSpace(const std::u16string& groupName, int32_t missingBytes) {
  CallIfSet(insertionHooksSlot.notEnoughSpace, groupName, missingBytes);
}

// Passing an empty procedure silences the slot.
TReportMessageProc SetReportMessage(TReportMessageProc proc) {
  return std::exchange(reportMessageSlot, std::move(proc));
}
TConsoleWriteProc SetConsoleWrite(TConsoleWriteProc proc) {
  return std::exchange(consoleWriteSlot, std::move(proc));
}
TConsoleWriteProc SetConsoleWriteLn(TConsoleWriteProc proc) {
  return std::exchange(consoleWriteLnSlot, std::move(proc));
}
// Replaces all five hooks together: a member left empty in `hooks` goes silent and does not keep
// its former procedure.
TInsertionHooks SetInsertionHooks(TInsertionHooks hooks) {
  return std::exchange(insertionHooksSlot, std::move(hooks));
}

}  // namespace trelvan
