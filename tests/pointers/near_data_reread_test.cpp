#include "pointers/near_data_reread.h"

#include <gtest/gtest.h>

#include <string>

#include "common/recording_sinks.h"
#include "common/temp_folder.h"
#include "support/utf.h"

namespace trelvan {
namespace {

TEST(OverlayNearData, PresentBytesStayWhereTheyLieAroundThePointer) {
  struct Case {
    const char* what;
    std::string fresh;
    TNearDataLayout freshLayout;
    std::string present;
    TNearDataLayout presentLayout;
    std::string expected;
  };
  // Fresh blocks are in upper case, present ones in lower case.
  const Case cases[] = {
      {"same layout", "ABCD", {4, 1}, "abcd", {4, 1}, "abcd"},
      {"short present block", "ABCD", {4, 0}, "ab", {4, 0}, "abCD"},
      {"no present block", "ABCD", {4, 2}, "", {4, 2}, "ABCD"},
      // a b c d were all after the pointer; now two bytes lie before it
      {"split moved back", "ABCD", {4, 2}, "abcd", {4, 0}, "abCD"},
      // c d lay before the pointer (d right before it); now everything lies after it
      {"split moved forward", "ABCD", {4, 0}, "abcd", {4, 2}, "abCD"},
      {"one byte moves over", "ABCD", {4, 1}, "abcd", {4, 2}, "abCd"},
      {"other interval", "ABCDEF", {6, 2}, "abcd", {4, 1}, "abcDEd"},
      {"bad layout", "ABCD", {4, 9}, "abcd", {-3, -1}, "ABCD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OverlayNearData(c.fresh, c.freshLayout, c.present, c.presentLayout), c.expected)
        << c.what;
}

class RereadNearDataTest : public ::testing::Test {
 protected:
  RereadNearDataTest() {
    // 16-bit pointers at 4 and 10 with a four-byte interval.
    std::string rom(16, '\0');
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<char>(0x40 + i);
    project.tpSourceROM = FromUtf8(folder.WriteFile("source.bin", rom).string());
    table.ptPointerSize = 2;
    table.ptInterval = 4;
    for (const int32_t pos : {4, 10}) table.ptPointers.Add()->pnPos = pos;
  }

  std::string Data(int32_t index) const { return table.ptPointers.ItemAt(index)->pnParamData; }

  test::RecordingSinks sinks;
  test::TempFolder folder;
  TProject project;
  TPointerTable table;
};

TEST_F(RereadNearDataTest, TheBlocksFollowTheNewSplitAndKeepEditedBytes) {
  table.ptPointers.ItemAt(0)->pnParamData = "xyGH";  // read with everything after the pointer
  const TNearDataLayout previous = NearDataLayoutOf(table);
  table.ptVariables.vrBeforeBytes = 1;

  ASSERT_TRUE(RereadNearData(project, table, previous));
  // Pointer at 4: after it 6 7 8, before it 3.
  EXPECT_EQ(Data(0), "xyG\x43");
  // Pointer at 10 had no data: 12 13 14 and 9.
  EXPECT_EQ(Data(1), "LMN\x49");
  EXPECT_TRUE(project.tpROM.empty());
  EXPECT_TRUE(sinks.messages.empty());
}

TEST_F(RereadNearDataTest, ABlockOutsideTheImageKeepsItsData) {
  table.ptPointers.ItemAt(1)->pnPos = 12;  // the block would reach byte 17
  table.ptPointers.ItemAt(1)->pnParamData = "kept";
  ASSERT_TRUE(RereadNearData(project, table, NearDataLayoutOf(table)));
  EXPECT_EQ(Data(1), "kept");
  EXPECT_EQ(Data(0), "FGHI");
}

TEST_F(RereadNearDataTest, AFailedLoadIsReportedAndChangesNothing) {
  project.tpSourceROM = FromUtf8((folder.path() / "gone.bin").string());
  table.ptPointers.ItemAt(0)->pnParamData = "abcd";
  const TNearDataLayout previous = NearDataLayoutOf(table);
  table.ptVariables.vrBeforeBytes = 2;
  EXPECT_FALSE(RereadNearData(project, table, previous));
  EXPECT_EQ(Data(0), "abcd");
  EXPECT_EQ(Data(1), "");
  EXPECT_EQ(sinks.messages.size(), 1u);
}

TEST_F(RereadNearDataTest, ListsWithoutNearDataLoadNothing) {
  project.tpSourceROM.clear();  // loading would report the empty field
  struct Case {
    const char* what;
    void (*setUp)(TPointerTable&);
  };
  const Case cases[] = {
      {"no pointers", [](TPointerTable& t) { t.ptPointers.Clear(); }},
      {"text direct", [](TPointerTable& t) { t.ptPointerSize = 0; }},
      {"split pointers", [](TPointerTable& t) { t.ptSplittedPtrs = true; }},
      {"no interval", [](TPointerTable& t) { t.ptInterval = 0; }},
  };
  for (const Case& c : cases) {
    TPointerTable list;
    list.ptPointerSize = 2;
    list.ptInterval = 4;
    list.ptPointers.Add();
    c.setUp(list);
    EXPECT_FALSE(RereadNearData(project, list, NearDataLayoutOf(list))) << c.what;
  }
  EXPECT_TRUE(sinks.messages.empty());
}

}  // namespace
}  // namespace trelvan
