#include "support/detached_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace trelvan {

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
  // Everything the child needs is built before fork: only async-signal-safe calls after it.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The write end closes on a successful exec; anything read from it is the exec's errno.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;

  const pid_t middle = ::fork();
  if (middle < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (middle == 0) {
    ::close(report[0]);
    ::setsid();
    // The grandchild is adopted by init when the middle process ends, so nobody waits for it.
    if (::fork() != 0) ::_exit(0);
    std::signal(SIGXFSZ, SIG_DFL);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
      const int error = errno;
      (void)!::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::execv(program.c_str(), argv.data());
    const int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return got == 0;
}

}  // namespace trelvan
