#pragma once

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

}  // namespace trelvan::test
