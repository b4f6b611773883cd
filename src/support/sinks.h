#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace trelvan {

/// Kinds of a reported message, as shown in the message area.
enum TMessageKind : int32_t {
  mkNone = 0,
  mkInformation = 1,
  mkWarning = 2,
  mkError = 3,
  mkFatalError = 4,
};

/// kind, source name (empty for none), zero-based line (-1 for none), to-list flag, text.
using TReportMessageProc =
    std::function<void(int32_t kind, const std::u16string& source, int32_t line, bool toList,
                       const std::u16string& text)>;
using TConsoleWriteProc = std::function<void(const std::u16string& text)>;

/// The five hooks through which the insertion engine reports its progress.
struct TInsertionHooks {
  std::function<void(const std::u16string& groupName, int32_t total)> groupStarted;
  std::function<void(const std::u16string& ptrTableName, int32_t total)> ptrTableStarted;
  std::function<void(int32_t step)> ptrTableProgress;
  std::function<void(int32_t step)> groupProgress;
  std::function<void(const std::u16string& groupName, int32_t missingBytes)> notEnoughSpace;
};

/// Sends a message to whatever the front end installed; an empty slot drops it.
void ReportMessage(int32_t kind, const std::u16string& source, int32_t line, bool toList,
                   const std::u16string& text);
/// Console output, used only by code that knows it runs in console mode.
void ConsoleWrite(const std::u16string& text);
void ConsoleWriteLn(const std::u16string& text);

/// The current insertion hooks; empty members are skipped by the callers of the Notify functions.
const TInsertionHooks& InsertionHooks();
void NotifyGroupStarted(const std::u16string& groupName, int32_t total);
void NotifyPtrTableStarted(const std::u16string& ptrTableName, int32_t total);
void NotifyPtrTableProgress(int32_t step);
void NotifyGroupProgress(int32_t step);
void NotifyNotEnoughSpace(const std::u16string& groupName, int32_t missingBytes);

/// Each setter returns the procedure it replaces, so a caller can put it back.
TReportMessageProc SetReportMessage(TReportMessageProc proc);
TConsoleWriteProc SetConsoleWrite(TConsoleWriteProc proc);
TConsoleWriteProc SetConsoleWriteLn(TConsoleWriteProc proc);
TInsertionHooks SetInsertionHooks(TInsertionHooks hooks);

}  // namespace trelvan
