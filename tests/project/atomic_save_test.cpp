/*
 * Checks that saving a project either replaces the whole file or leaves the old one as it was,
 * with no temporary file left in the folder. The fixture builds a sample project in a temporary
 * folder, and WriteProjectArchive saves it as sample.tpx there while RecordingSinks collects the
 * messages. The last two tests call WriteFileAtomically directly, without a project. Contents,
 * permissions and the number of folder entries are compared after the write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/atomic_file.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"
#include "project/sample_project.h"

namespace trelvan {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Counts direct entries of whatever name, so a leftover temporary file shows up without the test
// knowing what it is called. The contents of subfolders are not counted.
size_t EntryCount(const fs::path& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class AtomicSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("game.rom", SampleRomBytes());
    BuildSampleProject(project_, folder_.path(), 65001);
  }
  void ExpectSaveFileError(const RecordingSinks& sinks, const std::u16string& path) {
    // Must hold before messages[0] is read. An ASSERT leaves this helper but not the calling test,
    // so the caller's own checks still run.
    ASSERT_EQ(sinks.messages.size(), 1u);
    EXPECT_EQ(sinks.messages[0].kind, mkError);
    EXPECT_FALSE(sinks.messages[0].toList) << "an error box";
    EXPECT_EQ(sinks.messages[0].text, u"Unable to save file '" + path + u"'.");
  }

  ProjectEnvironment environment_;
  TempFolder folder_;
  TProject project_;
};

TEST_F(AtomicSaveTest, SavingReplacesTheFileAndLeavesNoTemporaryFile) {
  const fs::path file = folder_.WriteFile("sample.tpx", "old bytes");
  ::chmod(file.c_str(), 0640);
  RecordingSinks sinks;
  ASSERT_TRUE(WriteProjectArchive(project_));
  EXPECT_TRUE(sinks.messages.empty());
  // ZIP archives begin with the letters PK, which tells the new contents from the old bytes.
  EXPECT_EQ(ReadWholeFile(file).substr(0, 2), "PK");
  EXPECT_EQ(EntryCount(folder_.path()), 2u) << "game.rom and sample.tpx only";
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask removes the file type bits from st_mode and keeps the permission bits. A file newly
  // created and moved into place would not have 0640 by itself, so the save has to carry the mode
  // over.
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";
}

TEST_F(AtomicSaveTest, FailedSaveKeepsTheOldFileByteForByte) {
  const std::string old = "an older project, byte for byte";
  const fs::path file = folder_.WriteFile("sample.tpx", old);
  struct Case {
    const char* name;
    // Changes an intact project so that its archive cannot be built. The lambdas capture nothing,
    // which lets them convert to this plain function pointer.
    void (*spoil)(TProject&);
  } const cases[] = {
      // Archive comments hold at most 65535 bytes.
      {"comment too long", [](TProject& p) { p.tpEmulator = std::u16string(70000, u'x'); }},
      // Two members of the same name cannot both be stored.
      {"duplicate table name", [](TProject& p) { p.tpTables.ItemAt(1)->tbName = u"Main"; }},
  };
  for (const auto& c : cases) {
    TProject project;
    // Rebuilt for each case, so the damage of one cannot cause the failure of the next.
    BuildSampleProject(project, folder_.path(), 65001);
    c.spoil(project);
    RecordingSinks sinks;
    EXPECT_FALSE(WriteProjectArchive(project)) << c.name;
    ExpectSaveFileError(sinks, project.tpDirectory + project.tpFileName);
    EXPECT_EQ(ReadWholeFile(file), old) << c.name;
    // The count stays at game.rom and the old sample.tpx, so a failed save must also remove
    // whatever it had begun to write.
    EXPECT_EQ(EntryCount(folder_.path()), 2u) << c.name;
  }
}

TEST_F(AtomicSaveTest, SaveOverAFolderOrIntoAMissingFolderFails) {
  fs::create_directory(folder_.path() / "sample.tpx");
  // Gives the folder some content, so the test can tell that it was neither emptied nor replaced.
  folder_.WriteFile("sample.tpx/inside", "kept");
  {
    RecordingSinks sinks;
    EXPECT_FALSE(WriteProjectArchive(project_));
    ExpectSaveFileError(sinks, project_.tpDirectory + project_.tpFileName);
    EXPECT_EQ(ReadWholeFile(folder_.path() / "sample.tpx" / "inside"), "kept");
    EXPECT_EQ(EntryCount(folder_.path()), 2u);
  }
  {
    project_.tpDirectory = WideFolder(folder_.path() / "missing");
    RecordingSinks sinks;
    EXPECT_FALSE(WriteProjectArchive(project_));
    ExpectSaveFileError(sinks, project_.tpDirectory + project_.tpFileName);
    // Saving does not create the project's folder; a missing one is an error.
    EXPECT_FALSE(fs::exists(folder_.path() / "missing"));
  }
}

TEST_F(AtomicSaveTest, SavingThroughALinkReplacesTheFileItLeadsTo) {
  const fs::path target = folder_.WriteFile("real.tpx", "old");
  fs::create_symlink(target, folder_.path() / "sample.tpx");
  RecordingSinks sinks;
  ASSERT_TRUE(WriteProjectArchive(project_));
  // Renaming a new file onto the link's own path would replace the link, so the save has to find
  // the target first and write there.
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "sample.tpx"));
  EXPECT_EQ(ReadWholeFile(target).substr(0, 2), "PK");
}

TEST(AtomicFileTest, WritesNewFilesWhole) {
  TempFolder folder;
  const fs::path file = folder.path() / "new.bin";
  // The explicit length keeps the zero byte and the b behind it; without it the string would end
  // after a.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("a\0b", 3)));
  EXPECT_EQ(ReadWholeFile(file), std::string("a\0b", 3));
  ASSERT_TRUE(WriteFileAtomically(file, ""));
  EXPECT_EQ(ReadWholeFile(file), "");
  EXPECT_EQ(EntryCount(folder.path()), 1u);
}

TEST(AtomicFileTest, AFileWithoutWritePermissionIsKept) {
  TempFolder folder;
  const fs::path file = folder.WriteFile("game.rom", "old");
  struct Case {
    mode_t mode;
    bool replaced;
  } const cases[] = {{0444, false}, {0400, false}, {0644, true}, {0200, true}};
  // The write permission decides, not the read permission: 0200 is replaced although it cannot be
  // read. Renaming over a file needs rights on the folder and not on the file, so a read-only file
  // is kept only because its mode is looked at.
  for (const Case& c : cases) {
    folder.WriteFile("game.rom", "old");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ(WriteFileAtomically(file, "new"), c.replaced) << std::oct << c.mode;
    ::chmod(file.c_str(), 0644);
    // Reading works for 0200 and 0400 alike because the mode has been set back to 0644 just
    // before.
    EXPECT_EQ(ReadWholeFile(file), c.replaced ? "new" : "old") << std::oct << c.mode;
    EXPECT_EQ(EntryCount(folder.path()), 1u) << std::oct << c.mode;
  }
}

}  // namespace
}  // namespace trelvan
