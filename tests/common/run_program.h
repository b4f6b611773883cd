#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trelvan::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  ///< standard output and standard error, interleaved
};

/// Runs a program with the given arguments, standard input from `input` and the environment
/// changed as given ("NAME=value" sets, "NAME" alone removes); waits for it to end.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {},
                         const std::vector<std::string>& environment = {});

/// RunProgram under a shell's "ulimit -f": the program may write files of at most `maxBytes`
/// bytes, and SIGXFSZ is at its default disposition (it ends the program) whatever this
/// process does with it, so that only the program itself can make such writes fail instead.
ProgramResult RunProgramWithFileSizeLimit(uint64_t maxBytes, const std::string& program,
                                          const std::vector<std::string>& args,
                                          const std::vector<std::string>& environment = {});

}  // namespace trelvan::test
