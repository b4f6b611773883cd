#pragma once

#include <filesystem>

namespace trelvan::test {

/// Writes a fresh demo project (demo.rom, demo_translated.rom, demo.tbl, demo.tpx) into
/// `folder`, so a test never reads what an earlier run wrote into the build's demo folder.
/// Fails the running test when the generator cannot be run.
void WriteDemoProject(const std::filesystem::path& folder);

}  // namespace trelvan::test
