/*
 * Checks how a project keeps its code page and how it is started, reset and released. The code
 * page is stored as an index into a program-wide list, so the fixture swaps that list for one of
 * the test's own. SetCodePage searches the list for a number, and GetCodePage turns the index back
 * into one, with the system ANSI page as the answer for an index outside the list.
 */
#include "model/project.h"

#include <gtest/gtest.h>

#include <utility>

#include "model/project_lifecycle.h"
#include "support/code_pages.h"

namespace trelvan {
namespace {

/// Puts a code-page list of the test's choosing in place of the program's, and back afterwards.
class ProjectCodePage : public ::testing::Test {
 protected:
  // The list is shared by the whole program, so leaving it changed would make later tests depend
  // on the order they run in.
  void SetUp() override { saved_ = std::exchange(ProgramCodePageList(), {}); }
  void TearDown() override { ProgramCodePageList() = std::move(saved_); }

  void UseList(std::initializer_list<uint16_t> numbers) {
    TCodePageList& list = ProgramCodePageList();
    list.clear();
    // The name is not empty, which makes the entry count as checked; an entry without a name is
    // accepted only if the system knows its page.
    for (uint16_t n : numbers) list.push_back({n, u"name"});
  }

 private:
  TCodePageList saved_;
};

TEST_F(ProjectCodePage, ANewProjectTakesTheIndexOfTheSystemAnsiPage) {
  const auto ansi = static_cast<uint16_t>(SystemAnsiCodePage());
  // The ANSI page stands last, so a plain default of 0 would not pass. If the system page is
  // itself 65001, the list holds it twice and the last match is still index 2.
  UseList({437, 65001, ansi});
  TProject project;
  EXPECT_EQ(project.tpCodePage, 2);
  EXPECT_EQ(project.GetCodePage(), ansi);
  EXPECT_EQ(project.tpFlags, 1);
  EXPECT_FALSE(project.tpHasFile);
  EXPECT_FALSE(project.tpSaved);
  EXPECT_EQ(project.tpROMSize(), 0);
}

TEST_F(ProjectCodePage, SettingByNumberStoresTheLastMatchingIndex) {
  UseList({1252, 65001, 437, 65001});
  TProject project;
  project.SetCodePage(437);
  EXPECT_EQ(project.tpCodePage, 2);
  // 65001 stands at indexes 1 and 3, and the later one wins.
  project.SetCodePage(65001);
  EXPECT_EQ(project.tpCodePage, 3);
  EXPECT_EQ(project.GetCodePage(), 65001u);
}

TEST_F(ProjectCodePage, AnUnknownNumberKeepsTheIndex) {
  UseList({1252, 65001, 437});
  TProject project;
  project.SetCodePage(437);
  project.SetCodePage(932);
  EXPECT_EQ(project.tpCodePage, 2);
  EXPECT_EQ(project.GetCodePage(), 437u);
}

TEST_F(ProjectCodePage, AnUncheckedEntryCountsOnlyForAPageTheSystemKnows) {
  // 12345 is no code page anywhere; unchecked entries have no names.
  ProgramCodePageList() = {{1252, u""}, {65001, u""}, {12345, u""}};
  TProject project;
  project.SetCodePage(65001);
  EXPECT_EQ(project.tpCodePage, 1);
  // 12345 is in the list at index 2, yet the entry does not count, so the index stays at 1.
  project.SetCodePage(12345);
  EXPECT_EQ(project.tpCodePage, 1);
  EXPECT_EQ(project.GetCodePage(), 65001u);
}

TEST_F(ProjectCodePage, AnIndexOutsideTheListReadsAsTheSystemAnsiPage) {
  UseList({437});
  TProject project;
  // The list has one entry, so 0 is the only valid index; 5 and -1 miss it on either side.
  project.tpCodePage = 5;
  EXPECT_EQ(project.GetCodePage(), SystemAnsiCodePage());
  project.tpCodePage = -1;
  EXPECT_EQ(project.GetCodePage(), SystemAnsiCodePage());
}

TEST_F(ProjectCodePage, ANewProjectIsSavedWithoutFileInUtf8) {
  UseList({1252, 65001});
  TProject project;
  // Unlike a bare TProject, the project counts as saved afterwards. Its page is UTF-8, so the list
  // has to contain 65001.
  InitNewProject(project, u"Project1");
  EXPECT_FALSE(project.tpHasFile);
  EXPECT_TRUE(project.tpSaved);
  EXPECT_EQ(project.tpFileName, u"Project1");
  EXPECT_EQ(project.GetCodePage(), 65001u);
}

TEST(ProjectLifecycle, CaptionIsTheFullPathOnlyWithAFile) {
  TProject project;
  // ProjectPath joins directory and name without adding a separator, so tpDirectory must end with
  // its own slash.
  project.tpDirectory = u"/data/";
  project.tpFileName = u"Quest.tpx";
  EXPECT_EQ(ProjectPath(project), u"/data/Quest.tpx");
  EXPECT_EQ(ProjectCaption(project), u"Quest.tpx");
  project.tpHasFile = true;
  EXPECT_EQ(ProjectCaption(project), u"/data/Quest.tpx");
}

TEST(ProjectLifecycle, ResetReleasesEverythingAndKeepsThePlaceInTheList) {
  TProjects projects;
  // An empty project goes in first, so the one under test has index 1 and a move to the front
  // would be noticed.
  projects.Add();
  TProject* project = projects.Add();
  project->tpFileName = u"Quest.tpx";
  project->tpHasFile = project->tpSaved = true;
  project->tpFlags = 6;
  project->tpTables.Add();
  project->tpGroups.Add()->AddPtrTable()->ptPointers.Add();
  project->tpROM.assign(10, 1);

  // The reset works in place: the address stays valid and the list position is kept, while the
  // flags go from 6 back to the starting value 1.
  ResetProject(*project);
  EXPECT_EQ(projects.IndexOf(project), 1);
  EXPECT_TRUE(project->tpFileName.empty());
  EXPECT_FALSE(project->tpHasFile);
  EXPECT_FALSE(project->tpSaved);
  EXPECT_EQ(project->tpFlags, 1);
  EXPECT_EQ(project->tpTables.Count(), 0);
  EXPECT_EQ(project->tpGroups.Count(), 0);
  EXPECT_EQ(project->tpROMSize(), 0);
}

TEST(ProjectLifecycle, ReleaseTakesTheProjectOutOfTheList) {
  TProjects projects;
  TProject* a = projects.Add();
  TProject* b = projects.Add();
  TProjects others;
  // Null and a project owned by a different list are both ignored, so the count stays at 2.
  ReleaseProject(projects, nullptr);
  ReleaseProject(others, a);
  EXPECT_EQ(projects.Count(), 2);
  ReleaseProject(projects, a);
  EXPECT_EQ(projects.Count(), 1);
  EXPECT_EQ(projects.First(), b);
}

}  // namespace
}  // namespace trelvan
