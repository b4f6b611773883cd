/*
 * Writes patches to disk and checks the file, the error text and the state of the folder
 * afterwards. The tests build source and target bytes, pass them to WritePatchFile or, as ROM
 * files named by a TProject, to CreateProjectPatch, then read the patch back and let mGBA apply
 * it. A good patch must turn the source into the target. A refused one must leave a message and no
 * new file, and must not touch a file that was already there. Each test that writes has a
 * TempFolder of its own.
 */
#include "exchange/patch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_folder.h"
#include "exchange/project_patch.h"
#include "mgba_patch.h"
#include "model/project.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using test::TempFolder;

// Only builds the path and creates nothing, so it also serves for files that must be missing. An
// empty `name` gives the folder itself.
std::u16string PathIn(const TempFolder& folder, const char* name) {
  return FromUtf8((folder.path() / name).string());
}

TEST(PatchFormatOf, ReadsTheExtensionInAnyCase) {
  // Only the last extension counts, and only in the file name: "out.ips.zip" and "dir.ips/out" are
  // unknown, and so is "ips", which has no dot. UPS is unknown here although mGBA could apply it.
  const std::pair<const char16_t*, TPatchFormat> cases[] = {
      {u"out.ips", pfIps}, {u"OUT.IPS", pfIps},         {u"a/b.c/out.Bps", pfBps},
      {u"out.bps", pfBps}, {u"out.ups", pfUnknown},     {u"out", pfUnknown},
      {u"ips", pfUnknown}, {u"out.ips.zip", pfUnknown}, {u"dir.ips/out", pfUnknown},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(PatchFormatOf(name), format) << ToUtf8(name);
}

TEST(WritePatchFile, WritesTheFormatOfTheExtension) {
  const TempFolder folder;
  const std::string source(0x100, 'a');
  std::string target = source;
  target[0x10] = 'b';
  for (const char* name : {"one.IPS", "two.bps"}) {
    std::u16string error;
    ASSERT_TRUE(WritePatchFile(PathIn(folder, name), source, target, error)) << ToUtf8(error);
    const std::string patch = folder.ReadFile(name);
    // The first letter of the name picks the expected magic. IPS files start with the five letters
    // PATCH, cut to four here so that one substr serves both formats.
    EXPECT_EQ(patch.substr(0, 4), name[0] == 'o' ? "PATC" : "BPS1");
    EXPECT_EQ(test::ApplyWithMgba(patch, source, target.size()), target) << name;
  }
}

TEST(WritePatchFile, FailuresLeaveTheOldFileAndSayWhy) {
  const TempFolder folder;
  // 16 bytes more than 16 MiB, so the changed last byte lies at 0x100000F, while the three-byte
  // offset of an IPS record ends at 0xFFFFFF.
  const std::string source(0x1000010, 'a');  // past 16 MiB
  std::string target = source;
  target.back() = 'b';
  folder.WriteFile("old.ips", "old patch");
  std::u16string error;
  EXPECT_FALSE(WritePatchFile(PathIn(folder, "old.ips"), source, target, error));
  EXPECT_NE(error.find(u"BPS"), std::u16string::npos) << ToUtf8(error);
  EXPECT_EQ(folder.ReadFile("old.ips"), "old patch");

  // Grown from below 16 MiB to past it: the one record would start below 16 MiB.
  error.clear();
  // 0xFFFFF6 is ten bytes short of 16 MiB. Ten of the 110 appended bytes could still be addressed;
  // the eleventh lies at $1000000, the offset the message must name.
  const std::string grown = source.substr(0, 0xFFFFF6) + std::string(110, 'c');
  EXPECT_FALSE(
      WritePatchFile(PathIn(folder, "grown.ips"), source.substr(0, 0xFFFFF6), grown, error));
  EXPECT_NE(error.find(u"$1000000"), std::u16string::npos) << ToUtf8(error);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "grown.ips"));

  // Cleared so that the text of the failure before cannot satisfy the next check.
  error.clear();
  EXPECT_FALSE(WritePatchFile(PathIn(folder, "out.zip"), "a", "b", error));
  EXPECT_NE(error.find(u".ips or .bps"), std::u16string::npos) << ToUtf8(error);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.zip"));

  error.clear();
  EXPECT_FALSE(WritePatchFile(PathIn(folder, "missing/out.bps"), "a", "b", error));
  EXPECT_NE(error.find(u"missing/out.bps"), std::u16string::npos) << ToUtf8(error);
  // The one entry is old.ips from the start of the test; the four failed writes must add nothing
  // to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

// mGBA refuses a whole IPS patch for its truncation record: the record stays, with a warning.
TEST(WritePatchFile, WarnsWhenAnIpsPatchShortensTheRom) {
  const TempFolder folder;
  const std::string source(0x100, 'a');
  struct WarningCase {
    const char* name;
    std::string target;
    bool warned;
  };
  // The source has 0x100 bytes, so 0xFF is already a shortening, while equal and longer targets
  // need no truncation record. BPS stores the target size in its header and shortens without a
  // warning.
  const WarningCase cases[] = {
      {"shorter.ips", source.substr(0, 0x80), true},  {"SHORTER.IPS", std::string(0xFF, 'b'), true},
      {"same.ips", std::string(0x100, 'b'), false},   {"longer.ips", source + "b", false},
      {"shorter.bps", source.substr(0, 0x80), false},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string error;
    // Filled beforehand to show that a successful write without a warning empties the string.
    std::u16string warning = u"left from before";
    ASSERT_TRUE(WritePatchFile(PathIn(folder, c.name), source, c.target, error, &warning))
        << ToUtf8(error);
    EXPECT_EQ(warning, c.warned ? IpsTruncationText() : u"");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / c.name));
  }
  EXPECT_NE(IpsTruncationText().find(u"shortens the ROM"), std::u16string::npos);
  EXPECT_NE(IpsTruncationText().find(u"BPS"), std::u16string::npos);
}

TEST(CreateProjectPatch, DiffsTheRomFilesOfTheProject) {
  const TempFolder folder;
  const std::string source = "source rom bytes";
  const std::string target = "source ROM bytes, longer";
  TProject project;
  project.tpSourceROM = FromUtf8(folder.WriteFile("game.rom", source).string());
  project.tpDestinationROM = FromUtf8(folder.WriteFile("out.rom", target).string());
  std::u16string error;
  ASSERT_TRUE(CreateProjectPatch(project, PathIn(folder, "game.bps"), error)) << ToUtf8(error);
  EXPECT_EQ(test::ApplyWithMgba(folder.ReadFile("game.bps"), source, target.size()), target);

  project.tpDestinationROM = PathIn(folder, "none.rom");
  EXPECT_FALSE(CreateProjectPatch(project, PathIn(folder, "game.ips"), error));
  EXPECT_NE(error.find(u"destination ROM"), std::u16string::npos) << ToUtf8(error);
  // The destination is still missing, so both paths are bad now and the message has to mention the
  // source.
  project.tpSourceROM = PathIn(folder, "");  // a folder is no ROM
  EXPECT_FALSE(CreateProjectPatch(project, PathIn(folder, "game.ips"), error));
  EXPECT_NE(error.find(u"source ROM"), std::u16string::npos) << ToUtf8(error);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "game.ips"));
}

}  // namespace
}  // namespace trelvan
