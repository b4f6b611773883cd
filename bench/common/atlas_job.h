#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace trelvan::bench {

/// One insertion job in two forms: our project and the script a script inserter (Atlas) takes
/// for the same result. N distinct strings of upper-case words behind a table of 4-byte
/// little-endian pointers at $100, written one after another from the end of the pointer table
/// into one insert range, with the table $20-$7E as ASCII and the end code $00. Both programs
/// must leave the same bytes in their ROM.
struct AtlasJob {
  std::filesystem::path folder;
  std::filesystem::path project;      ///< console.tpx: source.rom into translated.rom
  std::filesystem::path destination;  ///< translated.rom, a copy of source.rom before the run
  std::filesystem::path script;       ///< script.txt, with the table t.tbl beside it
  std::filesystem::path atlasRom;     ///< atlas.rom, a copy of source.rom for the script
  size_t romBytes = 0;
  size_t textBytes = 0;  ///< originals plus translations (two bytes a character) in memory
};

/// The file names of the job in `folder`, without writing anything.
AtlasJob AtlasJobIn(const std::filesystem::path& folder);

/// Writes the job of n strings into `folder` (made when missing). The same n gives the same
/// strings. Returns false when a file could not be written.
bool WriteAtlasJob(int32_t n, AtlasJob& job);

}  // namespace trelvan::bench
