/*
 * Swaps the three output slots for lambdas that write into the object's own records, and keeps
 * what was installed before.
 */
#include "common/recording_sinks.h"

namespace trelvan::test {

RecordingSinks::RecordingSinks() {
  oldReport_ = SetReportMessage([this](int32_t kind, const std::u16string& source, int32_t line,
                                       bool toList, const std::u16string& text) {
    messages.push_back({kind, source, line, toList, text});
  });
  oldWrite_ = SetConsoleWrite([this](const std::u16string& text) { console += text; });
  oldWriteLn_ = SetConsoleWriteLn([this](const std::u16string& text) { console += text + u"\n"; });
}

// The lambdas hold this, so the slots must be restored before the records are destroyed. Nested
// recorders have to end in reverse order of creation, or an outer one's lambdas would be
// reinstalled after its death.
RecordingSinks::~RecordingSinks() {
  SetReportMessage(std::move(oldReport_));
  SetConsoleWrite(std::move(oldWrite_));
  SetConsoleWriteLn(std::move(oldWriteLn_));
}

}  // namespace trelvan::test
