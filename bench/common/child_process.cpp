/*
 * Runs a program through posix_spawn, waits for it with wait4 and turns its exit status and
 * resource usage into a ChildRun.
 */
#include "common/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace trelvan::bench {

ChildRun RunChild(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which must not be empty: args[0] is used as the path,
  // and posix_spawn does not search PATH.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const std::string out = output.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn returns the default result, with ok false and all figures zero.
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  // Microseconds are summed before scaling, so 700,000 and 600,000 simply add 1.3 seconds.
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

std::string ProgramFromEnvironment(const char* variable, const std::string& fallback) {
  const char* chosen = std::getenv(variable);
  // A variable that is set but empty also selects the fallback.
  return chosen && *chosen ? chosen : fallback;
}

}  // namespace trelvan::bench
