#include "plugins/plugin_calls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/plugin_host.h"
#include "tables/table.h"

namespace trelvan {
namespace {

using test::PluginFolderScope;
using test::ProbeCounter;

class PluginCalls : public ::testing::Test {
 protected:
  TDLL& Load(const char16_t* name) {
    TDLL* dll = LoadPlugin(list_, name);
    if (!dll) throw std::runtime_error("fixture plug-in missing");
    return *dll;
  }

  PluginFolderScope folder_{TRELVAN_PLUGIN_FIXTURE_DIR};
  TDLLs list_;
};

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
    AddEnd(ends, std::string("\0", 1), u"<e>");
    AddEnd(ends, "\xFF\xFE", u"<END>");
    CallSetVariables(dll, rom, &ends, 2, 4);
    // The table's items go away here; the plug-in reads the chain only on the next call.
  }
  const auto strings = CallGetStrings(dll, 7, 9);
  ASSERT_TRUE(strings.has_value());
  // Each code, then its state and the length of its text, as the probe echoes them.
  EXPECT_EQ(*strings, (TByteStrings{"7 9 300 2 4",
                                    std::string("\0"
                                                "23",
                                                3),
                                    "\xFF\xFE"
                                    "25"}));
  EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), 1);

  CallSetVariables(dll, {}, nullptr, 0, 1);
  EXPECT_EQ(CallGetStrings(dll, 0, 0), (TByteStrings{"0 0 0 0 1"}));
  EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), 2);
}

TEST_F(PluginCalls, GetDataGetsAWellFormedListAndItsBytesAreReleased) {
  TDLL& dll = Load(u"probe_none.tpl");
  CallSetVariables(dll, {}, nullptr, 0, 1);
  struct Case {
    TByteStrings strings;
    std::string expected;
  };
  const Case cases[] = {
      {{"one"}, "one"},
      {{"a", "", std::string("\0b", 2)}, std::string("a||\0b", 5)},
      {{}, ""},
  };
  int32_t released = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(CallGetData(dll, c.strings), c.expected);
    if (!c.expected.empty()) ++released;
    EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), released);
  }
}

TEST_F(PluginCalls, NeedEndAndDescriptionArePassedThrough) {
  TDLL& dll = Load(u"probe_m0a.tpl");
  EXPECT_EQ(CallNeedEnd(dll), 42);
  EXPECT_EQ(CallGetMethod(dll), tmNormal);
  EXPECT_EQ(CallDescription(dll), "probe");
  EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), 1);
}

TEST_F(PluginCalls, MalformedListsAreRefusedAndStillGivenBack) {
  TDLL& dll = Load(u"nonsense.tpl");
  CallSetVariables(dll, {}, nullptr, 0, 1);
  struct Case {
    int32_t x;
    const char* fault;
    bool returnsList;
    std::optional<TByteStrings> expected;
  };
  const Case cases[] = {
      {0, "no list", false, std::nullopt},
      {1, "count larger than the chain", true, std::nullopt},
      {2, "negative length", true, std::nullopt},
      {3, "negative count", true, std::nullopt},
      {4, "length beyond the bytes", true, std::nullopt},
      {5, "bytes missing", true, std::nullopt},
      {6, "last not at the end", true, std::nullopt},
      {7, "a cycle", true, std::nullopt},
      {8, "count 0 with a chain", true, std::nullopt},
      {10, "count smaller than the chain", true, std::nullopt},
      {11, "absurd count", true, std::nullopt},
      {9, "well formed", true, TByteStrings{"ab", ""}},
  };
  int32_t disposed = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(CallGetStrings(dll, c.x, 0), c.expected) << c.fault;
    if (c.returnsList) ++disposed;
    EXPECT_EQ(ProbeCounter(dll, "ProbeDisposed"), disposed) << c.fault;
  }
}

TEST_F(PluginCalls, MalformedDataIsRefusedAndStillReleased) {
  TDLL& dll = Load(u"nonsense.tpl");
  CallSetVariables(dll, {}, nullptr, 0, 1);
  struct Case {
    const char* first;
    const char* fault;
    bool handsOutBytes;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"n", "negative length", true, std::nullopt},
      {"z", "length without bytes", false, std::nullopt},
      {"h", "length beyond the bytes", true, std::nullopt},
      {"v", "well formed", true, "ok"},
  };
  int32_t released = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(CallGetData(dll, {c.first}), c.expected) << c.fault;
    if (c.handsOutBytes) ++released;
    EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), released) << c.fault;
  }
  EXPECT_EQ(CallDescription(dll), std::nullopt);
  EXPECT_EQ(ProbeCounter(dll, "ProbeReleased"), released + 1);
  EXPECT_EQ(CallNeedEnd(dll), -7);
}

}  // namespace
}  // namespace trelvan
