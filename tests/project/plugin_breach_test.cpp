// Opening a project whose plug-in breaks its contract: each pointer it cannot read is reported
// with the plug-in, the export and the list, and keeps its translation through the next save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/breach_project.h"
#include "common/environment_scope.h"
#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "exchange/project_file.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "project/project_archive.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using test::EnvironmentScope;
using test::RecordingSinks;

/// The fixture plug-ins, refused ones included, as the program's current list.
class FixturePlugins final {
 public:
  // The initializer switches the plug-in folder before the body runs, so LoadPlugins works with
  // the fixture folder, and it keeps the folder that was set until then. The code page list
  // belongs to the program and outlives this object, so it is filled only when still empty.
  FixturePlugins() : previous_(SetPluginProgramFolder(FromUtf8(TRELVAN_PLUGIN_FIXTURE_DIR))) {
    if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
    LoadPlugins(NewCurrentPlugins());
  }
  // Releases the plug-ins first and only then puts the former folder back, the reverse of the
  // constructor.
  ~FixturePlugins() {
    ReleaseCurrentPlugins();
    SetPluginProgramFolder(previous_);
  }
  FixturePlugins(const FixturePlugins&) = delete;
  FixturePlugins& operator=(const FixturePlugins&) = delete;

 private:
  std::u16string previous_;
};

// The plug-ins are loaded once per test, while the faulty mode is chosen by an environment
// variable around a read. One loaded library can therefore misbehave and then behave within the
// same test.
class PluginBreachOpening : public testing::Test {
 protected:
  std::u16string Path() const { return FromUtf8((folder_.path() / "p.tpx").string()); }
  // Lays down the ROM and a project that names the given plug-in, replacing what an earlier loop
  // pass left in the same folder.
  void Write(const std::u16string& plugin) {
    folder_.WriteFile("out.rom", test::RecordsRom());
    test::WriteRecordsProject(folder_.path(), plugin, folder_.path() / "out.rom");
  }
  // The third pointer, the one at $18 that the expected reports name.
  static const TPointer& Last(const TProject& project) {
    return *project.tpGroups.First()->grPtrTables.First()->ptPointers.ItemAt(2);
  }

  FixturePlugins plugins_;
  test::TempFolder folder_;
};

TEST_F(PluginBreachOpening, UnreadablePointerIsReportedAndKeepsItsTranslationThroughASave) {
  // Each breach is opened twice with the fault on, once with console hooks and once with
  // message-list hooks, then saved and opened again with the fault off.
  for (const auto& [mode, problem, gave] : test::GetStringsBreaches()) {
    SCOPED_TRACE(mode);
    // Both kinds of hooks have to deliver this same text; the console only adds a line end.
    const std::u16string report = u"Plugin 'breach.tpl' " + FromUtf8(gave) +
                                  u" for the entry at $18 of 'Records' (text at $18): " +
                                  FromUtf8(problem) + u". Its 1 translation is kept.";
    Write(u"breach.tpl");
    {
      RecordingSinks sinks;
      // Ends with the enclosing block, so this scope does not reach the later reads.
      const EnvironmentScope breach("TRELVAN_TEST_PLUGIN_MODE", mode);
      TProject project;
      // The read succeeds although one pointer failed: a breach costs the original of that
      // pointer, not the whole project.
      ASSERT_TRUE(ReadProjectFile(project, Path(), ConsoleLoadHooks()));
      EXPECT_EQ(sinks.console, report + u"\n");
      EXPECT_TRUE(sinks.messages.empty());
      EXPECT_EQ(project.tpUnreadPointers, 1);
    }
    {
      RecordingSinks sinks;
      const EnvironmentScope breach("TRELVAN_TEST_PLUGIN_MODE", mode);
      TProject project;
      ASSERT_TRUE(ReadProjectFile(project, Path(), MessageListLoadHooks()));
      EXPECT_EQ(sinks.console, u"");
      ASSERT_EQ(sinks.messages.size(), 1u);
      EXPECT_EQ(sinks.messages[0].kind, mkWarning);
      EXPECT_EQ(sinks.messages[0].source, u"p.tpx");
      EXPECT_EQ(sinks.messages[0].line, -1);
      EXPECT_TRUE(sinks.messages[0].toList);
      EXPECT_EQ(sinks.messages[0].text, report);
      EXPECT_EQ(project.tpUnreadPointers, 1);
      const TPointer& last = Last(project);
      ASSERT_EQ(last.pnStrings.Count(), 1);
      // No original could be read, so the bytes stay empty while the stored translation is still
      // attached to a string.
      EXPECT_EQ(last.pnStrings.First()->stOriginal, "");
      EXPECT_EQ(last.pnStrings.First()->stNew, u"!Z");
      // Saved while the pointer still has no original, the state in which a translation could get
      // lost.
      ASSERT_TRUE(WriteProjectArchive(project));
    }
    // Read again by a plug-in that behaves: the translation survived the save.
    RecordingSinks sinks;
    TProject project;
    ASSERT_TRUE(ReadProjectFile(project, Path(), MessageListLoadHooks()));
    EXPECT_TRUE(sinks.messages.empty());
    EXPECT_EQ(project.tpUnreadPointers, 0);
    EXPECT_EQ(Last(project).pnStrings.First()->stOriginal, "!C\xFF\xFF");
    EXPECT_EQ(Last(project).pnStrings.First()->stNew, u"!Z");
  }
}

TEST_F(PluginBreachOpening, FailingSetVariablesIsReportedForEveryPointer) {
  Write(u"breach.tpl");
  RecordingSinks sinks;
  const EnvironmentScope breach("TRELVAN_TEST_PLUGIN_MODE", "set-variables-throw");
  TProject project;
  ASSERT_TRUE(ReadProjectFile(project, Path(), MessageListLoadHooks()));
  // SetVariables fails for each of the three pointers, so there is one message per pointer, the
  // first for the entry at $10.
  ASSERT_EQ(sinks.messages.size(), 3u);
  EXPECT_EQ(sinks.messages[0].text,
            u"Plugin 'breach.tpl' gave no strings for the entry at $10 of 'Records' (text at "
            u"$10): SetVariables raised an exception: no variables today. Its 1 translation is "
            u"kept.");
  EXPECT_EQ(project.tpUnreadPointers, 3);
  EXPECT_EQ(Last(project).pnStrings.First()->stNew, u"!Z");
}

TEST_F(PluginBreachOpening, RefusedLibraryIsReportedWithItsReason) {
  struct Case {
    const char16_t* plugin;
    std::u16string console;
    std::u16string message;
  };
  const Case cases[] = {
      {u"bad_no_needend.tpl",
       u"Library \"bad_no_needend.tpl\" could not be loaded: exports missing: NeedEnd.",
       u"Plugin 'bad_no_needend.tpl' could not be loaded: exports missing: NeedEnd."},
      {u"bad_abi2.tpl",
       u"Library \"bad_abi2.tpl\" could not be loaded: ABI version 2, this program needs 1.",
       u"Plugin 'bad_abi2.tpl' could not be loaded: ABI version 2, this program needs 1."},
      {u"absent.tpl", u"Library \"absent.tpl\" not found.", u"Plugin 'absent.tpl' not found."},
      {u"BREACH.tpl",
       u"Library \"BREACH.tpl\" not found; Lib holds \"breach.tpl\", whose name differs only in "
       u"letter case.",
       u"Plugin 'BREACH.tpl' not found; Lib holds 'breach.tpl', whose name differs only in letter "
       u"case."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.plugin));
    Write(c.plugin);
    {
      RecordingSinks sinks;
      TProject project;
      // Unlike a breach while strings are read, a library that cannot be loaded makes the whole
      // read fail, and the console gets a second line with the path.
      EXPECT_FALSE(ReadProjectFile(project, Path(), ConsoleLoadHooks()));
      EXPECT_EQ(sinks.console, c.console + u"\nUnable to load file '" + Path() + u"'.\n");
    }
    RecordingSinks sinks;
    TProject project;
    EXPECT_FALSE(ReadProjectFile(project, Path(), MessageListLoadHooks()));
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkError);
    EXPECT_EQ(sinks.messages[0].text, c.message);
  }
}

}  // namespace
}  // namespace trelvan
