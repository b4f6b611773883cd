// Thousands of seeded mutations of a valid data file and archive: every one must end in a
// clean true or false (the test build runs this under AddressSanitizer).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/data_file_reader.h"
#include "project/hand_made_project.h"
#include "project/project_archive.h"

namespace trelvan {
namespace {

using namespace test;

// Serves members from memory, so the data file reader can be fuzzed without building an archive
// for every round.
class MapMembers final : public TMemberSource {
 public:
  explicit MapMembers(std::map<std::u16string, std::string> members)
      : members_(std::move(members)) {}
  // A missing name is reported by status and leaves bytes untouched.
  TMemberStatus ReadMember(const std::u16string& name, std::string& bytes) override {
    const auto it = members_.find(name);
    if (it == members_.end()) return TMemberStatus::Missing;
    bytes = it->second;
    return TMemberStatus::Found;
  }

 private:
  std::map<std::u16string, std::string> members_;
};

// Applies one to four random edits to its own copy, so the caller's bytes stay valid for the next
// round. The generator is passed by reference and moves on, which makes round i depend on the
// rounds before it: to repeat a failure, run the loop from its seed.
std::string Mutate(std::string bytes, std::mt19937& random) {
  // Boundary values for counts, indexes and flag words; 0x80000080 is also the flag word of the
  // hand-made pointer table.
  static const uint32_t kInteresting[] = {0,           1,           0xFFFFFFFFu, 0x7FFFFFFFu,
                                          0x80000000u, 0x80000080u, 0x100,       0xFFFF};
  const int edits = 1 + static_cast<int>(random() % 4);
  // A truncation can empty the string, and the modulo below would then divide by zero.
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0:
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
        break;
      case 1:
        bytes[at] = static_cast<char>(random());
        break;
      case 2: {
        const uint32_t value = kInteresting[random() % std::size(kInteresting)];
        // Writes the value low byte first, as 80 00 00 80 for 0x80000080, and stops at the end of
        // the string.
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
          bytes[at + i] = static_cast<char>(value >> (8 * i));
        break;
      }
      case 3:
        bytes.resize(at);
        break;
      default:
        // Repeats 1 to 16 bytes from elsewhere in the string, which shifts all that follows;
        // substr shortens the piece near the end.
        bytes.insert(at, bytes.substr(random() % bytes.size(), 1 + random() % 16));
        break;
    }
  }
  return bytes;
}

TEST(FuzzTest, MutatedDataFilesAreReadOrRefusedCleanly) {
  ProjectEnvironment environment;
  TempFolder folder;
  folder.WriteFile("game.rom", HandMadeRom());
  RecordingSinks sinks;
  const HandMadeProject project;
  const auto members = project.Members();
  const std::string data = project.Data();
  std::mt19937 random(20261215);
  int accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    // Relies on the order of Members(): the table first, then the texts.
    MapMembers source({{u"Main.tbl", members[0].data}, {u"Text.txt", members[1].data}});
    TProject target;
    // Set by hand because ReadDataFile is called directly, and the relative ROM name needs a
    // folder.
    target.tpDirectory = WidePath(folder.path()) + u"/";
    target.tpFileName = u"p.tpx";
    TDataFileReadOptions options;
    // Alternates the two ways of reporting, so both meet damaged input.
    options.hooks = (i % 2) == 0 ? ConsoleLoadHooks() : MessageListLoadHooks();
    accepted += ReadDataFile(target, Mutate(data, random), source, options);
    EXPECT_TRUE(target.tpROM.empty()) << i;
  }
  // Some mutations only touch values that are allowed to change.
  EXPECT_GT(accepted, 0);
  // Together the two bounds show that the mutations reach both outcomes; a reader that refused or
  // accepted everything would fail.
  EXPECT_LT(accepted, 3000);
}

// Here the edits can also hit the zip structure and the archive comment. A refused archive must
// leave no groups or tables behind.
TEST(FuzzTest, MutatedArchivesAreReadOrRefusedCleanly) {
  ProjectEnvironment environment;
  TempFolder folder;
  folder.WriteFile("game.rom", HandMadeRom());
  RecordingSinks sinks;
  const std::string archive = HandMadeProject().Archive();
  std::mt19937 random(1215);
  for (int i = 0; i < 1500; ++i) {
    folder.WriteFile("p.tpx", Mutate(archive, random));
    TProject target;
    if (!ReadProjectArchive(target, WidePath(folder.path() / "p.tpx"),
                            (i % 2) == 0 ? ConsoleLoadHooks() : MessageListLoadHooks())) {
      EXPECT_EQ(target.tpGroups.Count(), 0) << i;
      EXPECT_EQ(target.tpTables.Count(), 0) << i;
    }
    EXPECT_TRUE(target.tpROM.empty()) << i;
  }
}

}  // namespace
}  // namespace trelvan
