/*
 * Checks the calls that carry data between the program and its translation plug-ins.
 * CallSetVariables hands over the ROM and the string ends, CallGetStrings and CallGetData bring
 * back strings and bytes, and the fixture plug-ins echo their input, count what is given back,
 * return malformed data or throw. Variables are set before strings or data are asked for, because
 * the plug-in reads them in that later call. Those two calls answer with a value or a problem
 * text, whereas CallSetVariables reports failure by throwing EPluginError. Memory a plug-in hands
 * out has to be given back even when its contents are refused.
 */
#include "plugins/plugin_calls.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/environment_scope.h"
#include "plugin_test_support.h"
#include "plugins/plugin_host.h"
#include "tables/table.h"

namespace trelvan {
namespace {

using test::PluginFolderScope;
using test::ProbeCounter;

class PluginCalls : public ::testing::Test {
 protected:
  // Throws instead of using ASSERT_NE, because GoogleTest's fatal assertions work only in
  // functions that return void. The returned reference points into list_.
  TDLL& Load(const char16_t* name) {
    TDLL* dll = LoadPlugin(list_, name);
    if (!dll) throw std::runtime_error("fixture plug-in missing");
    return *dll;
  }

  // Declared before list_, so it is destroyed after it and the folder setting lasts as long as the
  // loaded plug-ins.
  PluginFolderScope folder_{TRELVAN_PLUGIN_FIXTURE_DIR};
  TDLLs list_;
};

// The codes are a std::string and may contain NUL bytes, so their length has to travel with them.
void AddEnd(TTableItems& ends, std::string codes, std::u16string text) {
  TTableItem* item = ends.Add();
  item->tiCodes = std::move(codes);
  item->tiString = std::move(text);
  item->tiState = isTerminate;
}

TEST_F(PluginCalls, SetVariablesPassesEverythingAndKeepsItsOwnChain) {
  TDLL& dll = Load(u"probe_none.tpl");
  const std::vector<uint8_t> rom(300, 0xAA);
  {
    TTableItems ends;
    // The explicit length keeps the single NUL byte; converting the bare literal would give an
    // empty string.
    AddEnd(ends, std::string("\0", 1), u"<e>");
    AddEnd(ends, "\xFF\xFE", u"<END>");
    CallSetVariables(dll, rom, &ends, 2, 4);
    // The table's items go away here; the plug-in reads the chain only on the next call.
  }
  // The first echoed line, "7 9 300 2 4", holds the two arguments of this call, the ROM size and
  // the last two arguments of CallSetVariables. The end "<e>" follows as its code, state 2 and
  // length 3, and "<END>" as its code, state 2 and length 5.
  const auto strings = CallGetStrings(dll, 7, 9).value;
  ASSERT_TRUE(strings.has_value());
  // Each code, then its state and the length of its text, as the probe echoes them.
  EXPECT_EQ(*strings, (TByteStrings{"7 9 300 2 4",
                                    std::string("\0"
                                                "23",
                                                3),
                                    "\xFF\xFE"
                                    "25"}));
  // The list the plug-in returned was given back once its strings had been copied out.
  EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), 1);

  // An empty ROM and no ends replace the earlier variables completely: the echo shows size 0 and
  // no lines for ends.
  CallSetVariables(dll, {}, nullptr, 0, 1);
  EXPECT_EQ(CallGetStrings(dll, 0, 0).value, (TByteStrings{"0 0 0 0 1"}));
  EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), 2);
}

// The window edits a table between two reads; the plug-in must see the ends as they are now,
// also when the same table comes again.
TEST_F(PluginCalls, SetVariablesFollowsEveryChangeOfTheSameEnds) {
  TDLL& dll = Load(u"probe_none.tpl");
  TTableItems ends;
  AddEnd(ends, "\xFF", u"<e>");
  struct Step {
    const char* what;
    std::function<void()> change;
    TByteStrings expected;  // after the line of parameters
  };
  // The changes add up from step to step. After "longer text" the end reads 25, for state 2 and
  // five characters; the new code keeps the 25, and the new state turns it into 15.
  const Step steps[] = {
      {"first call", [] {}, {"\xFF" "23"}},
      {"same ends again", [] {}, {"\xFF" "23"}},
      {"longer text", [&] { ends.First()->tiString = u"<end>"; }, {"\xFF" "25"}},
      {"other code", [&] { ends.First()->tiCodes = "\xFE"; }, {"\xFE" "25"}},
      {"other state", [&] { ends.First()->tiState = isBreak; }, {"\xFE" "15"}},
      {"one more end", [&] { AddEnd(ends, "\xFD\xFC", u"<x>"); }, {"\xFE" "15", "\xFD\xFC" "23"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The same address is passed on each pass, so a chain reused on the strength of the address
    // alone would echo the previous step.
    CallSetVariables(dll, {}, &ends, 2, 1);
    TByteStrings expected{"0 0 0 2 1"};
    expected.insert(expected.end(), step.expected.begin(), step.expected.end());
    EXPECT_EQ(CallGetStrings(dll, 0, 0).value, expected);
  }
  CallSetVariables(dll, {}, nullptr, 0, 1);
  EXPECT_EQ(CallGetStrings(dll, 0, 0).value, (TByteStrings{"0 0 0 0 1"}));
}

TEST_F(PluginCalls, GetDataGetsAWellFormedListAndItsBytesAreReleased) {
  TDLL& dll = Load(u"probe_none.tpl");
  CallSetVariables(dll, {}, nullptr, 0, 1);
  struct Case {
    TByteStrings strings;
    std::string expected;
  };
  // The plug-in joins the strings with "|". In the second case "a", an empty string and a NUL
  // followed by "b" make five bytes, which shows that lengths are used and not terminators.
  const Case cases[] = {
      {{"one"}, "one"},
      {{"a", "", std::string("\0b", 2)}, std::string("a||\0b", 5)},
      {{}, ""},
      // Up to four strings are listed in place, more in a heap block.
      {{"1", "2", "3", "4"}, "1|2|3|4"},
      {{"1", "2", "3", "4", "5"}, "1|2|3|4|5"},
  };
  int32_t released = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(CallGetData(dll, c.strings).value, c.expected);
    // The empty result adds nothing to the count of released blocks; the other cases add one each.
    if (!c.expected.empty()) ++released;
    EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), released);
  }
}

TEST_F(PluginCalls, NeedEndAndDescriptionArePassedThrough) {
  TDLL& dll = Load(u"probe_m0a.tpl");
  EXPECT_EQ(CallNeedEnd(dll), 42);
  EXPECT_EQ(CallGetMethod(dll), tmNormal);
  EXPECT_EQ(CallDescription(dll), "probe");
  // The description comes in memory of the plug-in, so it has to be released after copying.
  EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), 1);
}

TEST_F(PluginCalls, MalformedListsAreRefusedWithTheirReasonAndStillGivenBack) {
  TDLL& dll = Load(u"nonsense.tpl");
  CallSetVariables(dll, {}, nullptr, 0, 1);
  struct Case {
    int32_t x;
    bool returnsList;
    std::string problem;  // after "GetStrings returned a malformed list: "
  };
  // x selects which malformed list the plug-in builds. The walk has to stop at the announced
  // count: the cycle under 7 is refused after two strings instead of being followed without end.
  // 1073741824 is positive but still refused as a length.
  const Case cases[] = {
      {1, true, "the chain ends after 2 of 3 strings"},
      {2, true, "string 1 has the length -4"},
      {3, true, "the count -1"},
      {4, true, "string 1 has the length 1073741824"},
      {5, true, "string 1 has no bytes for the length 2"},
      {6, true, "last is not the end of the chain"},
      {7, true, "the chain goes on after the count 2"},  // a cycle
      {8, true, "first or last is set with the count 0"},
      {10, true, "the chain goes on after the count 1"},
      {11, true, "the count 2147483647"},
  };
  int32_t disposed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const auto answer = CallGetStrings(dll, c.x, 0);
    EXPECT_EQ(answer.value, std::nullopt);
    EXPECT_EQ(answer.problem, "GetStrings returned a malformed list: " + c.problem);
    // Refusing a list does not free it, so the plug-in must get it back and its counter goes up by
    // one.
    if (c.returnsList) ++disposed;
    EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), disposed);
  }
  // No list at all leaves nothing to dispose of, so the total below rises by one for the good list
  // alone.
  const auto none = CallGetStrings(dll, 0, 0);
  EXPECT_EQ(none.value, std::nullopt);
  EXPECT_EQ(none.problem, "GetStrings returned no list");
  const auto good = CallGetStrings(dll, 9, 0);
  EXPECT_EQ(good.value, (TByteStrings{"ab", ""}));
  EXPECT_EQ(good.problem, "");
  EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), disposed + 1);
}

TEST_F(PluginCalls, MalformedDataIsRefusedWithItsReasonAndStillReleased) {
  TDLL& dll = Load(u"nonsense.tpl");
  CallSetVariables(dll, {}, nullptr, 0, 1);
  struct Case {
    const char* first;
    bool handsOutBytes;
    std::optional<std::string> expected;
    std::string problem;
  };
  // The first string selects the answer. A bad length that comes with bytes still needs a release,
  // as with "n" and "h"; for "z" and "1" no bytes were handed out, so the counter must stand
  // still.
  const Case cases[] = {
      {"n", true, std::nullopt, "GetData returned the length -5"},
      {"z", false, std::nullopt, "GetData returned no bytes for the length 10"},
      {"1", false, std::nullopt, "GetData returned no bytes for the length 1"},
      {"h", true, std::nullopt, "GetData returned the length 1073741824"},
      {"v", true, "ok", ""},
  };
  int32_t released = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const auto answer = CallGetData(dll, {c.first});
    EXPECT_EQ(answer.value, c.expected);
    EXPECT_EQ(answer.problem, c.problem);
    if (c.handsOutBytes) ++released;
    EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), released);
  }
  // The description is refused as well, and its bytes are released all the same.
  EXPECT_EQ(CallDescription(dll), std::nullopt);
  EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), released + 1);
  // The number is handed on unchecked, even a negative one.
  EXPECT_EQ(CallNeedEnd(dll), -7);
}

// Nothing a plug-in throws gets past the checked calls without the export's name.
TEST_F(PluginCalls, ExceptionsBecomeProblemsThatNameTheExport) {
  TDLL& dll = Load(u"breach.tpl");
  const std::vector<uint8_t> rom = {'!', 'a', 0xFF};
  struct Case {
    const char* mode;
    std::string stringsProblem;
    std::string dataProblem;
  };
  // An empty problem means that the call must succeed: when GetStrings throws, the GetData call
  // after it still works.
  const Case cases[] = {
      {"throw", "GetStrings raised an exception: test plug-in failure", ""},
      {"throw-other", "GetStrings raised an exception that is not a std::exception", ""},
      {"data-throw", "", "GetData raised an exception: test plug-in failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The variable lasts for one pass of the loop, so a mode cannot leak into the next case.
    const test::EnvironmentScope mode("TRELVAN_TEST_PLUGIN_MODE", c.mode);
    CallSetVariables(dll, rom, nullptr, 0, 1);
    const auto strings = CallGetStrings(dll, 0, 0);
    EXPECT_EQ(strings.problem, c.stringsProblem);
    // A value is present exactly when there is no problem text.
    EXPECT_EQ(strings.value.has_value(), c.stringsProblem.empty());
    const auto data = CallGetData(dll, {"!x"});
    EXPECT_EQ(data.problem, c.dataProblem);
    EXPECT_EQ(data.value.has_value(), c.dataProblem.empty());
  }
  const test::EnvironmentScope mode("TRELVAN_TEST_PLUGIN_MODE", "set-variables-throw");
  // Caught by hand because two texts are compared: what() wraps the problem with the plug-in's
  // name and a full stop, while Problem() gives it bare.
  try {
    CallSetVariables(dll, rom, nullptr, 0, 1);
    ADD_FAILURE() << "no exception";
  } catch (const EPluginError& error) {
    EXPECT_STREQ(error.what(),
                 "Plugin 'breach.tpl' failed: SetVariables raised an exception: no variables "
                 "today.");
    EXPECT_EQ(error.Problem(), "SetVariables raised an exception: no variables today");
  }
}

}  // namespace
}  // namespace trelvan
