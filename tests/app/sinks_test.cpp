/*
 * Checks that a reported message arrives unchanged at the installed receiver, that insertion
 * notices reach only the hooks that are set, and that the usage text keeps its layout. Receivers
 * are installed through free functions rather than passed along, so a test has to put the old ones
 * back before it ends.
 */
#include "support/sinks.h"

#include <gtest/gtest.h>

#include "app/usage.h"
#include "common/recording_sinks.h"

namespace trelvan {
namespace {

TEST(Sinks, ReportMessageReachesTheInstalledProcedureAndIsRestored) {
  {
    // The recorder lives only in this inner scope: its destructor must have run before the last
    // call of the test.
    test::RecordingSinks sinks;
    ReportMessage(mkError, u"a.tbl", 4, true, u"text");
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkError);
    EXPECT_EQ(sinks.messages[0].source, u"a.tbl");
    EXPECT_EQ(sinks.messages[0].line, 4);
    EXPECT_TRUE(sinks.messages[0].toList);
    EXPECT_EQ(sinks.messages[0].text, u"text");
  }
  // With the recorder gone the slot is empty again: reporting must still return.
  ReportMessage(mkError, u"", -1, false, u"dropped");
}

TEST(Sinks, InsertionHooksCallOnlyWhatIsSet) {
  std::u16string seen;
  int32_t missing = 0;
  TInsertionHooks hooks;
  hooks.groupStarted = [&](const std::u16string& name, int32_t) { seen = name; };
  hooks.notEnoughSpace = [&](const std::u16string&, int32_t n) { missing = n; };
  // The hooks hold references to seen and missing, so the old ones must be back before those
  // locals go out of scope.
  auto old = SetInsertionHooks(hooks);
  NotifyGroupStarted(u"Main", 3);
  NotifyPtrTableStarted(u"", 2);  // not set: ignored
  NotifyNotEnoughSpace(u"Main", 21);
  SetInsertionHooks(old);
  EXPECT_EQ(seen, u"Main");
  EXPECT_EQ(missing, 21);
}

TEST(Usage, SevenLinesWithTheVersionFirst) {
  const auto lines = UsageLines(u"7.0.0.0");
  // ASSERT stops the test on a wrong count, because the checks below index up to 6.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], u"Trelvan 7.0.0.0");
  EXPECT_EQ(lines[1], u"");
  EXPECT_EQ(lines[3], u"\ttrelvan7 ProjectFileName");
  EXPECT_EQ(lines[5], u"\ttrelvan7 -i ProjectFileName");
  EXPECT_EQ(lines[6],
            u"\ttrelvan7 -i ProjectFileName --patch PatchFileName.ips|.bps [--fewest-bytes]");
}

}  // namespace
}  // namespace trelvan
