// Which archive member a data file gets, and how much all members may inflate to together.
#include <gtest/gtest.h>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "project/hand_made_project.h"
#include "project/project_archive.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using namespace test;

// Starts with the UTF-8 byte order mark, which the archive reader has to accept in front of the
// first section.
constexpr char kComment[] = "\xEF\xBB\xBF[Project]\r\nEmulator=\r\nDOS_FNames=0\r\n\r\n";
// The first entry maps 48 to H. FirstCharText returns that letter, which shows which member a
// table was loaded from.
constexpr char kTable[] = "48=H\r\n49=I\r\n4B=K\r\n4F=O\r\nends\r\nFF\r\n";

/// The hand-made data file naming its one table `times` times.
std::string DataNamingTableTimes(int times) {
  // Replaces the table count together with the name behind it, so that count and names still
  // agree: 1, Main becomes 3, Main, Main, Main. Searching for both together avoids a match on the
  // name alone elsewhere in the data.
  std::string data = HandMadeProject().Data();
  const std::string once = DataBytes().Int(1).Marked("Main").str();
  std::string repeated = DataBytes().Int(times).str();
  for (int i = 0; i < times; ++i) repeated += DataBytes().Marked("Main").str();
  const size_t at = data.find(once);
  EXPECT_NE(at, std::string::npos);
  return data.replace(at, once.size(), repeated);
}

// Packs members into p.tpx and reads it back, next to the game.rom that SetUp provides.
class ArchiveMemberRulesTest : public testing::Test {
 protected:
  void SetUp() override { folder_.WriteFile("game.rom", HandMadeRom()); }

  // `budget` limits the inflated bytes of all members together. Tests that are not about the limit
  // leave the default.
  bool Read(const std::vector<ZipEntry>& members, TProject& project,
            size_t budget = kMaxArchiveMemberSize) {
    const auto path = folder_.WriteFile("p.tpx", BuildZip(members, kComment));
    return ReadProjectArchive(project, WidePath(path), ConsoleLoadHooks(), budget);
  }
  /// The text of the first character of the loaded table.
  static std::u16string FirstCharText(const TProject& project) {
    // Takes the first table and its first character without checking, so it may be called only
    // after a successful load.
    return project.tpTables.First()->tbChars.First()->tiString;
  }

  ProjectEnvironment environment_;
  TempFolder folder_;
  RecordingSinks sinks_;
};

TEST_F(ArchiveMemberRulesTest, AllMembersShareOneBudget) {
  // A big table that deflates to little: each read of it costs its full size.
  std::string big = kTable;
  while (big.size() < 30000) big += "48=H\r\n";
  // Repeats the table's name in the data file while the archive still holds it once, so the cost
  // grows through repeated reads and not through more members.
  const auto members = [&](int times) {
    return std::vector<ZipEntry>{{"Main.tbl", big},
                                 {"Text.txt", HandMadeProject().Members()[1].data},
                                 {"p.tdt", DataNamingTableTimes(times)}};
  };
  // The table grows to 30004 bytes. Two reads cost 60008 and fit, three cost 90012 and do not,
  // even though each read alone is far below the limit.
  const size_t budget = 70000;  // the table twice, not three times
  TProject once, thrice, unbounded;
  EXPECT_TRUE(Read(members(1), once, budget)) << ToUtf8(sinks_.console);
  EXPECT_FALSE(Read(members(3), thrice, budget));
  // The same members load under the default budget, so the failure above comes from the limit and
  // not from naming a table three times.
  EXPECT_TRUE(Read(members(3), unbounded)) << ToUtf8(sinks_.console);
  EXPECT_EQ(unbounded.tpTables.Count(), 3);
}

TEST_F(ArchiveMemberRulesTest, WhichMemberANameFinds) {
  const std::string text = HandMadeProject().Members()[1].data;
  const std::string data = HandMadeProject().Data();
  // Differs from kTable in its first entry alone, X instead of H, so both load equally well and
  // the letter tells them apart.
  const std::string other = "48=X\r\n49=I\r\n4B=K\r\n4F=O\r\nends\r\nFF\r\n";
  struct Case {
    const char* name;
    std::vector<ZipEntry> members;
    bool loads;
    std::u16string firstChar;
  };
  // Case is ignored and the earliest match in archive order wins. A name with a slash or a
  // backslash never stands in for a top-level member, whether it comes first or is the sole
  // candidate. Rows that must not load leave `firstChar` empty, as it is not compared.
  const Case cases[] = {
      {"the first of two names differing in case",
       {{"MAIN.TBL", other}, {"Main.tbl", kTable}, {"Text.txt", text}, {"p.tdt", data}},
       true,
       u"X"},
      {"the first, the other way round",
       {{"Main.tbl", kTable}, {"MAIN.TBL", other}, {"Text.txt", text}, {"p.tdt", data}},
       true,
       u"H"},
      {"a member in a folder (slash) is not the top-level one",
       {{"old/Main.tbl", other}, {"Main.tbl", kTable}, {"Text.txt", text}, {"p.tdt", data}},
       true,
       u"H"},
      {"a member in a folder (backslash) is not the top-level one",
       {{"old\\Main.tbl", other}, {"Main.tbl", kTable}, {"Text.txt", text}, {"p.tdt", data}},
       true,
       u"H"},
      {"a member only in a folder is missing",
       {{"old/Main.tbl", kTable}, {"Text.txt", text}, {"p.tdt", data}},
       false,
       u""},
      {"a member only in a folder (backslash) is missing",
       {{"old\\Main.tbl", kTable}, {"Text.txt", text}, {"p.tdt", data}},
       false,
       u""},
      {"a data file only in a folder (backslash) is missing",
       {{"old\\p.tdt", data}, {"Main.tbl", kTable}, {"Text.txt", text}},
       false,
       u""},
      {"a data file only in a folder (slash) is missing",
       {{"old/p.tdt", data}, {"Main.tbl", kTable}, {"Text.txt", text}},
       false,
       u""},
      {"the top-level data file, not an earlier one in a folder",
       {{"old\\p.tdt", "not a data file"},
        {"Main.tbl", kTable},
        {"Text.txt", text},
        {"p.tdt", data}},
       true,
       u"H"},
  };
  for (const Case& c : cases) {
    TProject project;
    ASSERT_EQ(Read(c.members, project), c.loads) << c.name;
    // A failed load has no first table to look into.
    if (c.loads) {
      EXPECT_EQ(FirstCharText(project), c.firstChar) << c.name;
    }
  }
}

}  // namespace
}  // namespace trelvan
