#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace trelvan::bench {

/// The large benchmark project: 5 groups of 10 pointer lists, 100,000 strings in all behind
/// 4-byte pointers, over a 16 MiB ROM, extracted through standard.tpl.
struct LargeProject {
  std::filesystem::path folder;
  std::u16string file;
  size_t textBytes = 0;  ///< originals plus translations as held in memory
  std::filesystem::path destination;  ///< the destination ROM named in the project
};

inline constexpr size_t kLargeRomSize = size_t{16} << 20;

/// Writes the ROM and the project archive once, into a temporary folder, and loads the
/// standard plug-ins; every benchmark of the program reads or writes them. Its destination ROM
/// is the source ROM, so it is not for insertion.
const LargeProject& LargeProjectFixture();
/// The same project with twice the strings (200,000, 4,000 per list) in a folder of its own,
/// inserting into a copy of its source ROM.
const LargeProject& InsertionProjectFixture();
/// Removes the folders of the fixtures that were made.
void RemoveLargeProjectFixture();

}  // namespace trelvan::bench
