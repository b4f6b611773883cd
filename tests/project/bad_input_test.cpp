// Damaged and hostile project files: each gives a clean false with the reports the user needs,
// and leaves no half-read project behind.
#include <gtest/gtest.h>

#include <functional>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "exchange/project_file.h"
#include "project/hand_made_project.h"
#include "project/project_archive.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using namespace test;

// Writes an archive as p.tpx next to a valid game.rom, so that a failure comes from the project
// file and not from a missing ROM.
class BadInputTest : public testing::Test {
 protected:
  void SetUp() override { folder_.WriteFile("game.rom", HandMadeRom()); }

  /// Reads `archive` as p.tpx; the project must then be empty again.
  bool Read(const std::string& archive, bool console) {
    folder_.WriteFile("p.tpx", archive);
    TProject project;
    // The hooks choose where faults are reported: as console text or as entries in the message
    // list.
    const bool ok =
        ReadProjectFile(project, Path(), console ? ConsoleLoadHooks() : MessageListLoadHooks());
    // A failed read must undo what it had already loaded, including the ROM, since a caller may go
    // on using the same object.
    if (!ok) {
      EXPECT_EQ(project.tpTables.Count(), 0);
      EXPECT_EQ(project.tpGroups.Count(), 0);
      EXPECT_TRUE(project.tpROM.empty());
    }
    return ok;
  }
  std::u16string Path() const { return WidePath(folder_.path() / "p.tpx"); }
  // The last console line of a failed read. The path appears in full, while message list entries
  // carry just the file name.
  std::u16string UnableLine() const { return u"Unable to load file '" + Path() + u"'.\n"; }

  ProjectEnvironment environment_;
  TempFolder folder_;
};

// Control for the other tests: the unaltered project loads, so the failures below stem from the
// one thing each case changes.
TEST_F(BadInputTest, TheHandMadeProjectItselfLoads) {
  RecordingSinks sinks;
  folder_.WriteFile("p.tpx", HandMadeProject().Archive());
  TProject project;
  ASSERT_TRUE(ReadProjectFile(project, Path(), ConsoleLoadHooks())) << ToUtf8(sinks.console);
  const TPointerTable& list = *project.tpGroups.First()->grPtrTables.First();
  ASSERT_EQ(list.ptPointers.Count(), 2);
  EXPECT_EQ(list.ptPointers.First()->pnStrings.First()->stNew, u"Hallo");
  // The length is given because the second byte is zero and would otherwise be lost.
  EXPECT_EQ(list.ptPointers.First()->pnParamData, std::string("\x05\x00", 2));
  EXPECT_EQ(list.ptPointers.ItemAt(1)->pnStrings.First()->stNew, u"Ja");
  // stOriginal holds raw bytes, including the closing FF, whereas stNew is decoded text.
  EXPECT_EQ(list.ptPointers.ItemAt(1)->pnStrings.First()->stOriginal, "OK\xFF");
}

// One fault and its two reports. `archive` is a function so that the bytes are built when the case
// runs.
struct ReportCase {
  const char* name;
  std::function<std::string()> archive;
  std::u16string consoleLine;  // before the "Unable to load file" line; empty for none
  std::u16string message;      // the interactive report; empty for none
};

TEST_F(BadInputTest, EachFaultGivesItsReport) {
  // For faults in the archive itself: takes the intact members, lets `change` edit the list and
  // zips the result. The order matters to the cases: the table is first, the group text second and
  // the data file last.
  auto withMembers = [](std::function<void(std::vector<ZipEntry>&)> change) {
    // Captured by value, because the returned function runs after the parameter is gone.
    return [change] {
      auto members = HandMadeProject().Members();
      change(members);
      return BuildZip(members, "[Project]\r\nDOS_FNames=0\r\n");
    };
  };
  // For faults inside the data file: alters fields of the project before it is turned into bytes,
  // so the archive around them stays well formed.
  auto with = [](std::function<void(HandMadeProject&)> change) {
    return [change] {
      HandMadeProject project;
      change(project);
      return project.Archive();
    };
  };
  // A missing member or plug-in is named in both reports. Damaged contents have no line of their
  // own, so both texts are empty and the console shows just the closing line.
  const ReportCase cases[] = {
      {"bad magic", with([](auto& p) { p.magic = "TRELVAN6"; }), u"", u""},
      {"missing table member", withMembers([](auto& m) { m.erase(m.begin()); }),
       u"File \"Main.tbl\" not found in project",
       u"File 'Main.tbl' not found in the project file."},
      // A table named A is never read from a member that merely ends in A.tbl.
      {"only a longer member name", withMembers([](auto& m) {
         // Makes the data file ask for A.tbl while the archive offers BA.tbl, so a lookup that
         // compares just the end of a name would wrongly succeed.
         HandMadeProject p;
         p.tableName = "A";
         m = p.Members();
         m[0].rawName = "BA.tbl";
       }),
       u"File \"A.tbl\" not found in project", u"File 'A.tbl' not found in the project file."},
      {"table name with a folder", withMembers([](auto& m) {
         // The folder part stays in the name that is looked up and reported; it is not cut down to
         // Main.tbl.
         HandMadeProject p;
         p.tableName = "../Main";
         m = p.Members();
       }),
       u"File \"../Main.tbl\" not found in project",
       u"File '../Main.tbl' not found in the project file."},
      {"missing group text", withMembers([](auto& m) { m.erase(m.begin() + 1); }),
       u"File \"Text.txt\" not found in project",
       u"File 'Text.txt' not found in the project file."},
      {"no data file", withMembers([](auto& m) { m.pop_back(); }),
       u"File *.tdt not found in project.", u"File '*.tdt' not found in the project file."},
      {"plug-in not loaded", with([](auto& p) { p.plugin = "nosuch.tpl"; }),
       u"Library \"nosuch.tpl\" not found.", u"Plugin 'nosuch.tpl' not found."},
      {"plug-in name in another case", with([](auto& p) { p.plugin = "Standard.tpl"; }),
       u"Library \"Standard.tpl\" not found; Lib holds \"standard.tpl\", whose name differs "
       u"only in letter case.",
       u"Plugin 'Standard.tpl' not found; Lib holds 'standard.tpl', whose name differs only in "
       u"letter case."},
      {"setter refuses a value", with([](auto& p) { p.charSize = 3; }), u"", u""},
      {"variable type out of range", with([](auto& p) { p.variableType = 9; }), u"", u""},
      {"dictionary code size 0", with([](auto& p) { p.dictionaryCodeSize = 0; }), u"", u""},
      {"table count beyond the file", with([](auto& p) { p.tableCount = 0x7FFFFFFF; }), u"", u""},
      {"negative table count", with([](auto& p) { p.tableCount = -1; }), u"", u""},
      {"not a ZIP archive", [] { return std::string("TRELVAN7 but no archive"); }, u"", u""},
      {"empty file", [] { return std::string(); }, u"", u""},
      // The data file claims 300 MiB: refused before anything is inflated.
      {"member beyond the size bound",
       withMembers([](auto& m) { m.back().forgedSize = 300u << 20; }), u"", u""},
      // A member that inflates to more than its header says.
      {"member larger than declared", withMembers([](auto& m) { m.back().forgedSize = 10; }), u"",
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = c.archive();
    {
      // Each pass has its own sinks in its own block, so the reports of one cannot be counted in
      // the other.
      RecordingSinks sinks;
      EXPECT_FALSE(Read(archive, true));
      // The specific line, if there is one, comes before the general one. Comparing the whole text
      // also catches extra or repeated lines.
      const std::u16string expected =
          (c.consoleLine.empty() ? u"" : c.consoleLine + u"\n") + UnableLine();
      EXPECT_EQ(sinks.console, expected);
      EXPECT_TRUE(sinks.messages.empty());
    }
    {
      RecordingSinks sinks;
      EXPECT_FALSE(Read(archive, false));
      EXPECT_EQ(sinks.console, u"");
      // With the message list, a fault without a text of its own is reported by the false result
      // alone, without even the general line.
      if (c.message.empty()) {
        EXPECT_TRUE(sinks.messages.empty());
      } else {
        // Guards the access to messages[0] below.
        ASSERT_EQ(sinks.messages.size(), 1u);
        EXPECT_EQ(sinks.messages[0].kind, mkError);
        EXPECT_EQ(sinks.messages[0].source, u"p.tpx");
        // The fault concerns the project file as a whole and not a line of text, so the entry has
        // no line number.
        EXPECT_EQ(sinks.messages[0].line, -1);
        EXPECT_TRUE(sinks.messages[0].toList);
        EXPECT_EQ(sinks.messages[0].text, c.message);
      }
    }
  }
}

TEST_F(BadInputTest, EveryTruncationOfTheDataFileFailsCleanly) {
  const HandMadeProject project;
  const std::string data = project.Data();
  RecordingSinks sinks;
  // Covers each length from 0 to one byte short of the full data. The full length is left out
  // because that file loads.
  for (size_t length = 0; length < data.size(); ++length) {
    auto members = project.Members();
    // The archive is rebuilt around the shortened data, so the ZIP layer has nothing to object to
    // and the data file parser has to notice the end itself.
    members.back().data = data.substr(0, length);
    EXPECT_FALSE(Read(BuildZip(members, "[Project]\r\nDOS_FNames=0\r\n"), true)) << length;
  }
}

TEST_F(BadInputTest, MissingFileFails) {
  RecordingSinks sinks;
  TProject project;
  EXPECT_FALSE(ReadProjectFile(project, WidePath(folder_.path() / "none.tpx"), ConsoleLoadHooks()));
  // A file that cannot be opened gives the general line alone.
  EXPECT_EQ(sinks.console,
            u"Unable to load file '" + WidePath(folder_.path() / "none.tpx") + u"'.\n");
}

TEST_F(BadInputTest, FailedOpenLeavesNoProjectInTheList) {
  RecordingSinks sinks;
  HandMadeProject broken;
  broken.plugin = "nosuch.tpl";
  folder_.WriteFile("p.tpx", broken.Archive());
  TProjects projects;
  // A new project must not stay in the list when its file fails to load, or the caller would be
  // left with an empty entry.
  EXPECT_EQ(OpenProjectFile(projects, Path(), MessageListLoadHooks()), nullptr);
  EXPECT_EQ(projects.Count(), 0);

  folder_.WriteFile("p.tpx", HandMadeProject().Archive());
  // The same list is used again to show that the failure did not disturb it.
  TProject* opened = OpenProjectFile(projects, Path(), MessageListLoadHooks());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(projects.Count(), 1);
  // The returned pointer is the list's own entry and not a separate project.
  EXPECT_EQ(projects.First(), opened);
}

TEST_F(BadInputTest, LegacyExtensionInAnyCaseGoesToTheImporter) {
  // A valid archive named .TpJ is handed to the legacy importer, which does not take it.
  folder_.WriteFile("old.TpJ", HandMadeProject().Archive());
  RecordingSinks sinks;
  TProject project;
  // The extension picks the reader before the contents are looked at, so even an archive that
  // loads as p.tpx fails under this name.
  EXPECT_FALSE(ReadProjectFile(project, WidePath(folder_.path() / "old.TpJ"), ConsoleLoadHooks()));
  EXPECT_EQ(project.tpGroups.Count(), 0);
  // Checks for the absence of this one line instead of an empty console, so other output of the
  // importer does not matter.
  EXPECT_EQ(sinks.console.find(u"Unable to load file"), std::u16string::npos)
      << "the archive reader's failure line is not written for legacy files";
}

}  // namespace
}  // namespace trelvan
