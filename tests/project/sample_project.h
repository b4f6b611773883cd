#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "model/project.h"

namespace trelvan::test {

/// The source ROM of the sample project: pointers at 100h, strings behind them ended by FF
/// (FE breaks a line), fixed-length entries at 600h and a run of strings for the multi-string
/// plug-in at 700h.
std::string SampleRomBytes();

/// Fills a fresh project with two tables, a text group read by standard.tpl (three pointer
/// tables: plain pointers with insertion fields and variables, text without pointers, strings
/// not in the source) and a dictionary group read by multiterm.tpl. The originals are those
/// the plug-ins cut out of SampleRomBytes; the translations use characters of `codePage`.
/// The project file is `folder`/sample.tpx and its source ROM `folder`/game.rom.
void BuildSampleProject(TProject& project, const std::filesystem::path& folder, uint32_t codePage);

/// Compares two projects field by field, everything that a project file keeps.
void ExpectSameProject(const TProject& expected, const TProject& actual);

}  // namespace trelvan::test
