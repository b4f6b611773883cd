/*
 * Starts real shell processes to check the folder, arguments and signal settings a detached child
 * receives, and that a failed start returns false. The start call gives back only a bool, so the
 * test learns the rest from a file the child leaves in a temporary folder.
 */
#include "support/detached_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/temp_folder.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;

// Polls up to 250 times at 20 ms, about five seconds. A file that never appears reads as an empty
// string, which the caller notices by the missing bar.
std::string WaitForFile(const fs::path& file) {
  for (int i = 0; i < 250 && !fs::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DetachedProcess, RunsInItsFolderWithTheArgumentsAsGivenAndSigxfszAtItsDefault) {
  test::TempFolder folder;
  // An ignored signal stays ignored across exec, so without a reset the child would inherit this
  // setting.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // Written under another name and renamed, so the reader never sees half of it.
  const bool started = StartDetachedProcess(
      "/bin/sh",
      {"-c",
       "{ printf '%s|' \"$1\"; sed -n 's/^SigIgn:\\t//p' /proc/$$/status; } > part && "
       "mv part done",
       "sh", "a b; $(touch pwned)"},
      folder.path().string());
  std::signal(SIGXFSZ, previous);

  ASSERT_TRUE(started);
  const std::string record = WaitForFile(folder.path() / "done");
  const size_t bar = record.find('|');
  ASSERT_NE(bar, std::string::npos) << record;
  EXPECT_EQ(record.substr(0, bar), "a b; $(touch pwned)");
  // SigIgn is a hexadecimal mask in which signal n has bit n - 1; signal 25 would show as 1000000.
  EXPECT_EQ(std::stoull(record.substr(bar + 1), nullptr, 16) & (1ull << (SIGXFSZ - 1)), 0u)
      << record;
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
}

TEST(DetachedProcess, AProgramThatCannotStartIsReported) {
  test::TempFolder folder;
  EXPECT_FALSE(StartDetachedProcess((folder.path() / "missing").string(), {}, ""));
  // The program exists here, so only the missing folder can make the start fail.
  EXPECT_FALSE(StartDetachedProcess("/bin/sh", {"-c", "true"}, (folder.path() / "gone").string()));
}

}  // namespace
}  // namespace trelvan
