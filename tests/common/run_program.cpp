/*
 * Starts a program as a child process with its standard streams on pipes, then collects its output
 * and exit code. Both public functions go through Run; the variant with a size limit only adds a
 * step that runs in the child just before the program replaces it, so limits and environment
 * changes never touch the test process.
 */
#include "common/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace trelvan::test {
namespace {

void ApplyEnvironment(const std::vector<std::string>& environment) {
  for (const auto& entry : environment) {
    // Only the first equals sign splits: A=b=c sets A to b=c, and A= sets it to an empty value.
    const auto equals = entry.find('=');
    if (equals == std::string::npos)
      ::unsetenv(entry.c_str());
    else
      ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
}

ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input, const std::vector<std::string>& environment,
                  const std::function<void()>& inChild) {
  int inPipe[2], outPipe[2];
  if (::pipe(inPipe) != 0 || ::pipe(outPipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(inPipe[0], STDIN_FILENO);
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(outPipe[1], STDERR_FILENO);
    ::close(inPipe[0]), ::close(inPipe[1]), ::close(outPipe[0]), ::close(outPipe[1]);
    ApplyEnvironment(environment);
    if (inChild) inChild();
    // execv wants non-const pointers; the strings belong to the caller and outlive the call. The
    // first argument is by convention the program itself.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  if (!input.empty()) (void)!::write(inPipe[1], input.data(), input.size());
  ::close(inPipe[1]);
  ProgramResult result;
  char buffer[4096];
  // The loop ends when the last copy of the write end is closed, which is why the parent gave up
  // its own copy above. Reading comes before waitpid, since a child with much output would block
  // on a full pipe and never exit.
  for (ssize_t n; (n = ::read(outPipe[0], buffer, sizeof buffer)) > 0;)
    result.output.append(buffer, n);
  ::close(outPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal gives -1. Code 127 can mean that it could not be started, and 126
  // that the size limit could not be set.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::vector<std::string>& environment) {
  return Run(program, args, input, environment, {});
}

ProgramResult RunProgramWithFileSizeLimit(uint64_t maxBytes, const std::string& program,
                                          const std::vector<std::string>& args,
                                          const std::vector<std::string>& environment) {
  return Run(program, args, {}, environment, [maxBytes] {
    // An ignored signal stays ignored across execv, so the default has to be restored here.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the hard one keeps the value just read. A request above the
    // hard limit makes setrlimit fail.
    limit.rlim_cur = static_cast<rlim_t>(maxBytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  });
}

}  // namespace trelvan::test
