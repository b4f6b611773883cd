#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/sinks.h"

namespace trelvan::test {

struct RecordedMessage {
  int32_t kind;
  std::u16string source;
  int32_t line;
  bool toList;
  std::u16string text;
};

/// Points the message sink and the console slots at in-memory records for the lifetime of
/// the object, and puts the previous procedures back afterwards.
class RecordingSinks final {
 public:
  RecordingSinks();
  ~RecordingSinks();
  RecordingSinks(const RecordingSinks&) = delete;
  RecordingSinks& operator=(const RecordingSinks&) = delete;

  std::vector<RecordedMessage> messages;
  /// Console output: ConsoleWrite appends, ConsoleWriteLn appends and ends the line.
  std::u16string console;

 private:
  TReportMessageProc oldReport_;
  TConsoleWriteProc oldWrite_;
  TConsoleWriteProc oldWriteLn_;
};

}  // namespace trelvan::test
