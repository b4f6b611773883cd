// A save killed at any moment, or cut short by a full disk, leaves the old file or the new
// one, byte for byte, and nothing beside it that breaks the next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/atomic_file.h"
#include "project/project_archive.h"
#include "project/project_test_support.h"
#include "project/sample_project.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using namespace test;
namespace fs = std::filesystem;

/// Bytes that differ from `seed` to `seed` and barely compress.
std::string Noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

/// The sample project with one more table of many entries, so saving it takes a while.
void MakeBig(TProject& project, uint32_t seed) {
  std::mt19937 random(seed);
  TTable& big = *project.tpTables.Add();
  big.tbName = u"Big";
  for (int i = 0; i < 20000; ++i) {
    TTableItem* item = AddCharItem(big);
    item->tiCodes = {static_cast<char>(0xE0 | (i >> 16)), static_cast<char>(i >> 8),
                     static_cast<char>(i)};
    for (int n = 0; n < 12; ++n) item->tiString += static_cast<char16_t>(0x4E00 + random() % 5000);
  }
}

/// Runs `save` in a child, which is killed with SIGKILL after `delay`; true when the kill
/// came before the child was done.
template <typename Save>
bool KillDuring(Save save, std::chrono::microseconds delay) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(save() ? 0 : 1);
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

/// How long one save takes here, so the kills spread over all of it.
template <typename Save>
std::chrono::microseconds Duration(Save save) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(save());
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

/// Kills `save` at random moments over `rounds` rounds, putting `old` back before each; after
/// every kill the file must be `old` or pass `isNew`. Returns how many kills came mid-save.
template <typename Save, typename IsNew>
int KillManyTimes(const fs::path& file, const std::string& old, Save save, IsNew isNew,
                  int rounds) {
  const auto duration = Duration(save);
  std::mt19937 random(20261216);
  int killed = 0;
  for (int round = 0; round < rounds; ++round) {
    EXPECT_TRUE(WriteFileAtomically(file, old));
    const auto delay =
        std::chrono::microseconds(random() % static_cast<uint64_t>(duration.count() + 1));
    killed += KillDuring(save, delay);
    const std::string now = ReadWholeFile(file);
    if (now != old && !isNew(now)) {
      ADD_FAILURE() << "round " << round << ": a torn file of " << now.size() << " bytes";
      break;
    }
  }
  // Whatever the kills left beside the file, the next save goes through.
  EXPECT_TRUE(save());
  EXPECT_TRUE(isNew(ReadWholeFile(file)));
  return killed;
}

class SaveDurabilityTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("game.rom", SampleRomBytes());
    BuildSampleProject(project_, folder_.path(), 65001);
    MakeBig(project_, 7);
  }

  ProjectEnvironment environment_;
  TempFolder folder_;
  TProject project_;
};

TEST_F(SaveDurabilityTest, KilledProjectSaveLeavesTheOldOrTheNewFile) {
  const std::string old = Noise(200000, 1);
  const fs::path file = folder_.WriteFile("sample.tpx", old);
  RecordingSinks sinks;
  const auto save = [&] { return WriteProjectArchive(project_); };
  // The archive holds the time of saving, so a new file is one with the same members.
  ASSERT_TRUE(save());
  TempFolder elsewhere;
  const fs::path reference = elsewhere.WriteFile("reference.tpx", ReadWholeFile(file));
  const auto members = ReadZipMembers(reference);
  ASSERT_FALSE(members.empty());
  const auto isNew = [&](const std::string& bytes) {
    return ReadZipMembers(elsewhere.WriteFile("now.tpx", bytes)) == members;
  };
  const int killed = KillManyTimes(file, old, save, isNew, 40);
  EXPECT_GT(killed, 10) << "most kills must land inside a save";
  std::printf("project saves killed mid-way: %d of 40\n", killed);
}

TEST_F(SaveDurabilityTest, KilledRomWriteLeavesTheOldOrTheNewFile) {
  const std::string old = Noise(4 << 20, 2);
  const std::string rom = Noise(6 << 20, 3);
  const fs::path file = folder_.WriteFile("out.rom", old);
  const int killed = KillManyTimes(
      file, old, [&] { return WriteFileAtomically(file, rom); },
      [&](const std::string& bytes) { return bytes == rom; }, 40);
  EXPECT_GT(killed, 10);
  std::printf("ROM writes killed mid-way: %d of 40\n", killed);
}

TEST_F(SaveDurabilityTest, FullDiskSaveFailsClearlyAndKeepsTheOldFile) {
  const std::string old = Noise(1000, 4);
  const fs::path file = folder_.WriteFile("sample.tpx", old);
  const pid_t child = ::fork();
  if (child == 0) {
    // Writes past the limit fail with EFBIG, as on a full disk, instead of killing us.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RecordingSinks sinks;
    const bool saved = WriteProjectArchive(project_);
    const bool told = sinks.messages.size() == 1 && sinks.messages[0].kind == mkError &&
                      sinks.messages[0].text == u"Unable to save file '" + WidePath(file) + u"'.";
    ::_exit(saved ? 1 : told ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: no clear message";
  EXPECT_EQ(ReadWholeFile(file), old);
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2u) << "game.rom and sample.tpx, no temporary file";
}

}  // namespace
}  // namespace trelvan
