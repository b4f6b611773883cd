#include "jobs/group_dry_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "insert/insert_test_support.h"
#include "support/utf.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

using test::InsertFixture;

/// A letter table (A=41, B=42, end FF) and one list of 2-byte pointers at 0, 2, 4, ... whose
/// translations are `texts`; one range at $100 of `rangeSize` bytes.
void AddLetterList(InsertFixture& f, const std::vector<std::u16string>& texts, int32_t rangeSize,
                   bool seekSame = true) {
  TTable& table = *f.project.tpTables.Add();
  for (const char c : {'A', 'B'}) {
    TTableItem* item = AddCharItem(table);
    item->tiCodes = std::string(1, c);
    item->tiString = std::u16string(1, static_cast<char16_t>(c));
  }
  AddEndItem(table)->tiCodes = "\xFF";
  UpdateTableStats(table);
  f.AddBlock(0x100, rangeSize);
  TPointerTable* list = f.AddTable(u"Letters", 1, seekSame);
  int32_t at = 0;
  for (const std::u16string& text : texts) {
    TPointer* pointer = list->ptPointers.Add();
    pointer->pnPos = pointer->pnInsertPos = at;
    at += 2;
    pointer->pnTable1 = pointer->pnTable2 = &table;
    pointer->pnStrings.Add()->stNew = text;
  }
}

constexpr int32_t kWhole = std::numeric_limits<int32_t>::max();

/// A trial run over a copy taken `chunk` pointers at a time.
std::optional<TGroupFit> DryRun(InsertFixture& f, const std::atomic<bool>* stop = nullptr,
                                int32_t chunk = kWhole) {
  TGroupSnapshot snapshot(f.project, *f.group, emLongestMatch);
  while (!snapshot.CopyMore(chunk)) {
  }
  return snapshot.DryRun(f.plugins, stop);
}

struct TFitCase {
  const char* name;
  std::vector<std::u16string> texts;
  int32_t rangeSize;
  bool seekSame;
  bool fits;
  int64_t freeBytes;
  int64_t missingBytes;
};

TEST(GroupDryRun, AnswersTheRoomTheInsertionLeavesOrLacks) {
  // Each letter and the end code take one byte; "BAB" lies inside "ABAB" and is not placed again.
  const TFitCase cases[] = {
      {"room left", {u"ABAB/FF", u"BAB/FF", u"AA/FF"}, 16, true, true, 16 - (5 + 3), 0},
      {"the last string lacks room", {u"ABAB/FF", u"BAB/FF", u"AA/FF"}, 6, true, false, 0, 3},
      {"without reuse every string takes room",
       {u"AB/FF", u"B/FF"},
       8,
       false,
       true,
       8 - (3 + 2),
       0},
      {"characters without a code take none", {u"A\u00E9B/FF"}, 4, true, true, 4 - 3, 0},
      {"exactly full", {u"AB/FF", u"BB/FF"}, 6, true, true, 0, 0},
  };
  for (const TFitCase& c : cases) {
    SCOPED_TRACE(c.name);
    InsertFixture f;
    AddLetterList(f, c.texts, c.rangeSize, c.seekSame);
    const std::optional<TGroupFit> fit = DryRun(f);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(fit->fits, c.fits);
    EXPECT_EQ(fit->missingBytes, c.missingBytes);
    if (c.fits) {
      EXPECT_EQ(fit->freeBytes, c.freeBytes);
    }
    // A copy taken a pointer at a time is the same copy.
    const std::optional<TGroupFit> piecewise = DryRun(f, nullptr, 1);
    ASSERT_TRUE(piecewise.has_value());
    EXPECT_EQ(piecewise->fits, fit->fits);
    EXPECT_EQ(piecewise->freeBytes, fit->freeBytes);
    EXPECT_EQ(piecewise->missingBytes, fit->missingBytes);

    // The real insertion of the same group reports the same.
    TGroupInsertReport report;
    EXPECT_EQ(InsertGroupText(*f.group, f.project, f.plugins, {}, {}, &report), c.fits);
    EXPECT_EQ(report.missingBytes, c.missingBytes);
    ASSERT_EQ(report.ranges.size(), 1U);
    EXPECT_EQ(report.ranges[0].Free(), fit->freeBytes);
  }
}

TEST(GroupDryRun, LeavesTheProjectTheImageAndTheDestinationAsTheyWere) {
  const test::TempFolder folder;
  const std::string destinationBytes(0x200, '\x5A');
  InsertFixture f;
  AddLetterList(f, {u"AA/FF", u"ABAB/FF"}, 6);
  f.project.tpDestinationROM = FromUtf8(folder.WriteFile("out.bin", destinationBytes).string());
  std::vector<int32_t> offsets;
  for (const TPointer& pointer : f.group->grPtrTables.First()->ptPointers)
    offsets.push_back(pointer.pnPtr);
  const std::vector<uint8_t> image = f.project.tpROM;
  const test::HookLog hooks;

  const std::optional<TGroupFit> fit = DryRun(f);
  ASSERT_TRUE(fit.has_value());
  EXPECT_FALSE(fit->fits);

  EXPECT_TRUE(hooks.lines.empty());
  EXPECT_EQ(f.project.tpROM, image);
  std::vector<int32_t> after;
  for (const TPointer& pointer : f.group->grPtrTables.First()->ptPointers)
    after.push_back(pointer.pnPtr);
  EXPECT_EQ(after, offsets);
  EXPECT_EQ(folder.ReadFile("out.bin"), destinationBytes);
}

TEST(GroupDryRun, LeavesOutARangeNoImageCanHoldAsTheInsertionDoes) {
  // "AB/FF" takes 3 bytes of the range at $100; the one before the image's start takes none and
  // offers none, whether the destination is read or stood in for by zeros.
  const test::TempFolder folder;
  const std::string destination = folder.WriteFile("out.bin", std::string(0x110, '\0')).string();
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "destination read" : "no destination");
    InsertFixture f;
    AddLetterList(f, {u"AB/FF"}, 16);
    TBlock* before = f.group->grBlocks.Add();
    before->blStart = -8;
    before->blCount = 32;
    f.project.tpDestinationROM = readable ? FromUtf8(destination) : u"";
    const std::optional<TGroupFit> fit = DryRun(f);
    ASSERT_TRUE(fit.has_value());
    EXPECT_TRUE(fit->fits);
    EXPECT_EQ(fit->freeBytes, 16 - 3);
    EXPECT_EQ(f.group->grBlocks.Count(), 2);
  }
}

TEST(GroupDryRun, ReadsOnlyItsCopyOnceTaken) {
  auto f = std::make_unique<InsertFixture>();
  AddLetterList(*f, {u"AB/FF"}, 8);
  TGroupSnapshot snapshot(f->project, *f->group, emLongestMatch);
  ASSERT_TRUE(snapshot.CopyMore(kWhole));
  TDLLs plugins;
  ASSERT_NE(LoadPlugin(plugins, u"standard.tpl"), nullptr);
  // Edited and then closed before the run: the run still measures the text as it was.
  f->group->grPtrTables.First()->ptPointers.First()->pnStrings.First()->stNew = u"ABABABAB/FF";
  f.reset();
  const std::optional<TGroupFit> fit = snapshot.DryRun(plugins, nullptr);
  ASSERT_TRUE(fit.has_value());
  EXPECT_TRUE(fit->fits);
  EXPECT_EQ(fit->freeBytes, 8 - 3);
}

TEST(GroupDryRun, AStoppedRunOrAnUnfinishedCopyAnswersNothing) {
  InsertFixture f;
  AddLetterList(f, {u"AB/FF", u"BA/FF"}, 16);
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(DryRun(f, &stop).has_value());
  const std::atomic<bool> go{false};
  EXPECT_TRUE(DryRun(f, &go).has_value());

  TGroupSnapshot partial(f.project, *f.group, emLongestMatch);
  EXPECT_FALSE(partial.CopyMore(1));
  EXPECT_FALSE(partial.DryRun(f.plugins, nullptr).has_value());
}

}  // namespace
}  // namespace trelvan
