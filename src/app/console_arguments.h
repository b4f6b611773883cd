#pragma once

#include <optional>
#include <string>
#include <vector>

#include "insert/insert_engine.h"

namespace trelvan {

/// What a console insertion run ("-i") is asked to do.
struct TConsoleArguments {
  std::u16string projectFile;
  std::u16string patchFile;  ///< empty: no patch
  TInsertOptions insertOptions;
};

/// Reads the arguments after "-i": the project file (empty when there is none), then
/// "--patch FILE" (.ips or .bps) and "--fewest-bytes" in any order. An unknown argument, a
/// missing or unusable patch name, or a repeated switch gives nothing and the line that
/// explains it in `error`.
std::optional<TConsoleArguments> ParseConsoleArguments(const std::vector<std::u16string>& args,
                                                       std::u16string& error);

}  // namespace trelvan
