/*
 * Loads real plug-in libraries from the fixture folder and checks which files enter a TDLLs list
 * and in what order, what reason is kept for a refused one, and how the list is searched, emptied
 * and loaded again. Loading takes a bare file name, so each test first points the program folder
 * at a directory holding Lib/ and puts it back at the end. One test covers the process-wide
 * current list, which lives apart from the lists the other tests own. The last two call loaded
 * plug-ins, where CallSetVariables must come before the reads and writes that depend on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/environment_scope.h"
#include "common/temp_folder.h"
#include "plugin_test_support.h"
#include "plugins/plugin_calls.h"
#include "plugins/plugin_host.h"

namespace trelvan {
namespace {

using test::PluginFolderScope;

class PluginLoading : public ::testing::Test {
 protected:
  // Declared before list_, so the folder is set before the list exists and is put back only after
  // the list has been destroyed.
  PluginFolderScope folder_{TRELVAN_PLUGIN_FIXTURE_DIR};
  TDLLs list_;
};

TEST_F(PluginLoading, ScanLoadsEveryUsableLibraryInNameOrder) {
  LoadPlugins(list_);
  // breach.tpl is among the loaded names here, although the next test gets it refused by setting
  // the abi-3 mode in the environment.
  std::vector<std::u16string> names;
  for (const auto& dll : list_) names.push_back(dll.Name);
  // Left out: the bad_* libraries, junk.tpl (not a library), folder.tpl and .hidden.tpl.
  EXPECT_EQ(names, (std::vector<std::u16string>{
                       u"breach.tpl", u"example_plugin.tpl", u"nonsense.tpl", u"padded_records.tpl",
                       u"probe_m0a.tpl", u"probe_m0b.tpl", u"probe_m1_nodesc.tpl", u"probe_m3.tpl",
                       u"probe_none.tpl"}));
  for (const auto& dll : list_) EXPECT_NE(dll.Handle(), 0u) << ToUtf8(dll.Name);
}

TEST_F(PluginLoading, RejectedLibrariesLeaveTheListAloneAndKeepTheirReason) {
  struct Case {
    const char16_t* name;
    const char* mode;  // for breach.tpl
    std::u16string reason;
  };
  const std::u16string lib = FromUtf8(TRELVAN_PLUGIN_FIXTURE_DIR "Lib/");
  const Case cases[] = {
      {u"bad_no_needend.tpl", "", u"exports missing: NeedEnd"},
      {u"bad_no_release.tpl", "", u"exports missing: ReleaseBytes"},
      {u"bad_no_abi.tpl", "", u"exports missing: PluginAbiVersion"},
      {u"bad_abi2.tpl", "", u"ABI version 2, this program needs 1"},
      {u"breach.tpl", "abi-3", u"ABI version 3, this program needs 1"},
      // The system loader's own words; they start with the file.
      {u"junk.tpl", "", lib + u"junk.tpl: "},
      {u"folder.tpl", "", u""},
      {u"absent.tpl", "", u""},
  };
  // One plug-in is loaded beforehand, so a count that stays at 1 shows that a refusal neither adds
  // an entry nor drops an existing one.
  LoadPlugin(list_, u"probe_none.tpl");
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    // The scope object ends with each iteration; the load of breach.tpl after the loop expects
    // abi-3 to be gone by then.
    const test::EnvironmentScope mode("TRELVAN_TEST_PLUGIN_MODE", c.mode);
    EXPECT_EQ(LoadPlugin(list_, c.name), nullptr);
    EXPECT_EQ(list_.Count(), 1);
    // Only the start is compared, because the rest of the system loader's message is not fixed. An
    // empty expected reason would match any text this way, so the next check also requires that
    // both are empty or neither is.
    EXPECT_EQ(PluginRefusal(c.name).substr(0, c.reason.size()), c.reason);
    EXPECT_EQ(PluginRefusal(c.name).empty(), c.reason.empty());
  }
  // A recorded reason is worked into the message; a file without one, such as absent.tpl, is
  // reported as not found.
  EXPECT_EQ(MissingPluginText(u"bad_abi2.tpl"),
            u"Plugin 'bad_abi2.tpl' could not be loaded: ABI version 2, this program needs 1.");
  EXPECT_EQ(MissingPluginText(u"absent.tpl"), u"Plugin 'absent.tpl' not found.");
  // A library that loads forgets its earlier refusal; a new list forgets them all.
  ASSERT_NE(LoadPlugin(list_, u"breach.tpl"), nullptr);
  EXPECT_EQ(PluginRefusal(u"breach.tpl"), u"");
  // The refusals were recorded while loading into list_, which is not the current list. They are
  // therefore not held per list, and replacing the current list clears them as well.
  NewCurrentPlugins();
  ReleaseCurrentPlugins();
  EXPECT_EQ(PluginRefusal(u"bad_abi2.tpl"), u"");
}

TEST_F(PluginLoading, DescriptionIsOptional) {
  TDLL* dll = LoadPlugin(list_, u"probe_m1_nodesc.tpl");
  ASSERT_NE(dll, nullptr);
  // The missing export leaves a null function pointer, which CallDescription turns into nullopt;
  // the other calls still work on the same library.
  EXPECT_EQ(dll->Description, nullptr);
  EXPECT_EQ(CallDescription(*dll), std::nullopt);
  EXPECT_EQ(CallGetMethod(*dll), tmL1T);
}

TEST_F(PluginLoading, FreePluginsEmptiesTheList) {
  LoadPlugins(list_);
  // Without this guard an empty scan would make the checks after FreePlugins pass without proving
  // anything.
  ASSERT_GT(list_.Count(), 0);
  FreePlugins(list_);
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_EQ(list_.First(), nullptr);
  EXPECT_EQ(list_.Last(), nullptr);
  // Loading again after a release works: the libraries were really closed and reopened.
  LoadPlugins(list_);
  ASSERT_NE(FindPlugin(list_, u"probe_m3.tpl"), nullptr);
  EXPECT_EQ(CallGetMethod(*FindPlugin(list_, u"probe_m3.tpl")), tmL1TL1T);
}

TEST_F(PluginLoading, FindPluginIsExactAndCaseSensitive) {
  LoadPlugins(list_);
  TDLL* dll = FindPlugin(list_, u"probe_m3.tpl");
  ASSERT_NE(dll, nullptr);
  EXPECT_EQ(dll->Name, u"probe_m3.tpl");
  // The spellings differ from the loaded name in letter case, a missing extension, a trailing
  // space or a folder prefix, and the last one is empty. None may be normalised into a match.
  for (const char16_t* other :
       {u"Probe_m3.tpl", u"PROBE_M3.TPL", u"probe_m3", u"probe_m3.tpl ", u"Lib/probe_m3.tpl", u""})
    EXPECT_EQ(FindPlugin(list_, other), nullptr) << ToUtf8(other);
}

TEST_F(PluginLoading, FindPluginTakesTheFirstOfTwoEqualNames) {
  // Loading the same file twice gives two entries, not one. The pointer from the first load is
  // compared after the second, so entries must keep their address while the list grows.
  TDLL* first = LoadPlugin(list_, u"probe_m0a.tpl");
  LoadPlugin(list_, u"probe_m0a.tpl");
  ASSERT_EQ(list_.Count(), 2);
  EXPECT_EQ(FindPlugin(list_, u"probe_m0a.tpl"), first);
}

TEST_F(PluginLoading, ListingPutsTheFirstPluginOfEachMethodFirst) {
  struct Case {
    std::vector<std::u16string> loadOrder;
    std::vector<std::u16string> listed;
  };
  // The leaders stand in method order, not load order. In the second case m3 is loaded before m1
  // and m0a, yet the listing runs m0a, m1, m3, and nonsense.tpl follows as the remainder.
  const Case cases[] = {
      // Method 0 twice: the first loaded leads, the second goes with the rest.
      {{u"probe_none.tpl", u"probe_m3.tpl", u"probe_m0b.tpl", u"probe_m0a.tpl"},
       {u"probe_m0b.tpl", u"probe_m3.tpl", u"probe_none.tpl", u"probe_m0a.tpl"}},
      {{u"probe_m3.tpl", u"probe_m1_nodesc.tpl", u"nonsense.tpl", u"probe_m0a.tpl"},
       {u"probe_m0a.tpl", u"probe_m1_nodesc.tpl", u"probe_m3.tpl", u"nonsense.tpl"}},
      // Only tmNone plug-ins: list order.
      {{u"probe_none.tpl", u"example_plugin.tpl", u"nonsense.tpl"},
       {u"probe_none.tpl", u"example_plugin.tpl", u"nonsense.tpl"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    TDLLs list;
    for (const auto& name : c.loadOrder) ASSERT_NE(LoadPlugin(list, name), nullptr);
    EXPECT_EQ(ListPluginNames(list), c.listed);
  }
}

TEST_F(PluginLoading, FindPluginByMethodTakesTheFirstInListOrder) {
  // m0b goes in before m0a, so a search by name order instead of list order would return the wrong
  // one.
  LoadPlugin(list_, u"probe_m0b.tpl");
  LoadPlugin(list_, u"probe_m0a.tpl");
  LoadPlugin(list_, u"probe_m3.tpl");
  EXPECT_EQ(FindPluginByMethod(list_, tmNormal), list_.First());
  EXPECT_EQ(FindPluginByMethod(list_, tmL1TL1T), list_.Last());
  EXPECT_EQ(FindPluginByMethod(list_, tmL1T), nullptr);
}

TEST(PluginFolder, NoLibFolderLeavesTheListEmpty) {
  test::TempFolder folder;
  // The slash matches the form of the fixture macro, to which "Lib/" is appended directly
  // elsewhere.
  PluginFolderScope scope(folder.path().string() + "/");
  TDLLs list;
  LoadPlugins(list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(PluginFolder, OnlyTplFilesAreTriedWhateverTheirLetterCase) {
  test::TempFolder folder;
  const auto lib = folder.path() / "Lib";
  std::filesystem::create_directory(lib);
  // Every copy has the same loadable content, so the file name alone decides which one is tried.
  const std::filesystem::path probe = TRELVAN_PLUGIN_FIXTURE_DIR "Lib/probe_none.tpl";
  for (const char* name : {"Upper.TPL", "probe.tpl.bak", "probe.so", "tpl"})
    std::filesystem::copy_file(probe, lib / name);
  PluginFolderScope scope(folder.path().string() + "/");
  TDLLs list;
  LoadPlugins(list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.First()->Name, u"Upper.TPL");
}

TEST(PluginFolder, CurrentListIsMadeByLoadingAndGoneAfterRelease) {
  PluginFolderScope scope(TRELVAN_PLUGIN_FIXTURE_DIR);
  // The current list is shared by the whole process, so one left by an earlier test has to go
  // before the null check.
  ReleaseCurrentPlugins();
  ASSERT_EQ(CurrentPlugins(), nullptr);
  LoadPlugins();
  ASSERT_NE(CurrentPlugins(), nullptr);
  EXPECT_NE(FindPlugin(*CurrentPlugins(), u"probe_none.tpl"), nullptr);
  // A fresh list replaces the old one empty, as a rescan needs.
  EXPECT_EQ(NewCurrentPlugins().Count(), 0);
  EXPECT_EQ(CurrentPlugins()->Count(), 0);
  ReleaseCurrentPlugins();
  EXPECT_EQ(CurrentPlugins(), nullptr);
}

TEST(ExamplePlugin, BuildsLoadsAndReadsZeroTerminatedStrings) {
  PluginFolderScope scope(TRELVAN_PLUGIN_FIXTURE_DIR);
  TDLLs list;
  TDLL* dll = LoadPlugin(list, u"example_plugin.tpl");
  ASSERT_NE(dll, nullptr);
  EXPECT_EQ(CallGetMethod(*dll), tmNone);
  // Offset 0 reads up to and including the zero, offset 3 runs to the image end, and offset 5
  // equals the image size, so nothing can be read there.
  const std::vector<uint8_t> rom = {'H', 'i', 0, 'Y', 'o'};
  CallSetVariables(*dll, rom, nullptr, 0, 1);
  EXPECT_EQ(CallGetStrings(*dll, 0, 0).value, (TByteStrings{std::string("Hi\0", 3)}));
  EXPECT_EQ(CallGetStrings(*dll, 3, 0).value, (TByteStrings{"Yo"}));
  EXPECT_EQ(CallGetStrings(*dll, 5, 0).value, std::nullopt);
  // The fourth argument now limits the output: "Hel" and "lo" join to five bytes and are cut to
  // four.
  CallSetVariables(*dll, rom, nullptr, 4, 1);
  EXPECT_EQ(CallGetData(*dll, {"Hel", "lo"}).value, "Hell");
  const auto description = CallDescription(*dll);
  ASSERT_TRUE(description.has_value());
  EXPECT_EQ(description->substr(0, 3), "\xEF\xBB\xBF");
}

TEST(ExamplePlugin, PaddedRecordsDropTheFillOnReadingAndPadToTheSlotOnWriting) {
  PluginFolderScope scope(TRELVAN_PLUGIN_FIXTURE_DIR);
  TDLLs list;
  TDLL* dll = LoadPlugin(list, u"padded_records.tpl");
  ASSERT_NE(dll, nullptr);
  EXPECT_EQ(CallGetMethod(*dll), tmNone);
  // Two 4-byte records, then a run of texts each ended by one fill byte.
  const std::string bytes =
      "AB\xFF\xFF"
      "CDEF"
      "xy\xFFz";
  const std::vector<uint8_t> rom(bytes.begin(), bytes.end());
  CallSetVariables(*dll, rom, nullptr, 0, 1);
  struct Read {
    int32_t x, size;
    std::optional<TByteStrings> strings;
    int32_t taken;
  };
  // The image has 12 bytes. At 8 the text "xy" takes 3 bytes with its fill byte, while "z" at 11
  // takes 1 because the image ends first. A 4-byte record at 10 would need bytes up to 13, so it
  // yields nothing and takes 0.
  const Read reads[] = {
      {0, 4, TByteStrings{"AB"}, 4}, {4, 4, TByteStrings{"CDEF"}, 4}, {8, 0, TByteStrings{"xy"}, 3},
      {11, 0, TByteStrings{"z"}, 1}, {10, 4, std::nullopt, 0},  // cut by the image end
      {12, 4, std::nullopt, 0},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.x);
    EXPECT_EQ(CallGetStrings(*dll, r.x, r.size).value, r.strings);
    // CallNeedEnd reports on the latest read, so it must follow CallGetStrings.
    EXPECT_EQ(CallNeedEnd(*dll), r.taken);
  }
  CallSetVariables(*dll, rom, nullptr, 4, 1);
  EXPECT_EQ(CallGetData(*dll, {"A"}).value, "A\xFF\xFF\xFF");
  EXPECT_EQ(CallGetData(*dll, {"ABC", "DEF"}).value, "ABCD") << "exactly MaxCodes bytes";
  EXPECT_EQ(CallGetData(*dll, {}).value, "\xFF\xFF\xFF\xFF");
  // With a limit of 0 there is no slot to fill, so the text gets a single fill byte as its end.
  CallSetVariables(*dll, rom, nullptr, 0, 1);
  EXPECT_EQ(CallGetData(*dll, {"xy"}).value, "xy\xFF");
}

}  // namespace
}  // namespace trelvan
