#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelvan::test {

/// The modes of the breach test plug-in (TRELVAN_TEST_PLUGIN_MODE) that break GetStrings, each
/// with the problem the host names for it.
struct BreachCase {
  const char* mode;
  std::string problem;
  /// How the report names what the plug-in did: "gave no strings", "gave a malformed list".
  std::string gave;
};
const std::vector<BreachCase>& GetStringsBreaches();

/// A 40h-byte source ROM with three 4-byte records at 10h, 14h and 18h; the last starts with
/// '!', where the breach plug-in breaks its contract; bytes 11h follow it. Three 2-byte
/// pointers to the records lie at 0, 2 and 4.
std::string RecordsRom();

/// The translations of the three records; the last starts with '!' too, so that GetData
/// breaks there.
const std::vector<std::u16string>& RecordTranslations();

/// Writes `folder`/p.tpx: one group "Menu" read by `plugin`, one list "Records" of fixed
/// length 4 without pointers over the records of `folder`/game.rom (written too), each with
/// its translation, and `destination` as the destination ROM. `withPointers` reads the records
/// through the pointers at 0 to 4 instead and gives the group the insert range 20h-3Fh, which
/// they fill from its start in list order.
/// Returns the project file.
std::filesystem::path WriteRecordsProject(const std::filesystem::path& folder,
                                          const std::u16string& plugin,
                                          const std::filesystem::path& destination,
                                          bool withPointers = false);

}  // namespace trelvan::test
