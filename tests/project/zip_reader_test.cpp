// The archive reader: what it takes from archives our writer and others make, and what it
// refuses.
#include "project/zip_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "project/project_test_support.h"
#include "project/zip_writer.h"

namespace trelvan {
namespace {

using namespace test;

// Appends the low 16 bits, low byte first as ZIP lays numbers out: 0x0102 becomes 02 01. Higher
// bits are dropped without a word, so names and comments must stay below 65536 bytes.
void Put16(std::string& out, uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint64_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}
// The low half goes first, which keeps all eight bytes little-endian.
void Put64(std::string& out, uint64_t value) {
  Put32(out, value & 0xFFFFFFFF);
  Put32(out, value >> 32);
}

uint32_t Crc(std::string_view data) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

/// A member laid out in ways the plain test archives never use.
struct Layout {
  std::string name;
  std::string data;
  // 8 is deflate. With another value the data goes in as it is, so method 12 labels bytes that
  // were never packed that way.
  uint16_t method = 8;
  // Goes into both headers. `descriptor` adds bit 3 by itself, so it need not be set here.
  uint16_t flags = 0;
  bool descriptor = false;  ///< sizes and checksum after the data, zeros in the local header
  bool zip64 = false;       ///< sizes and offset in a ZIP64 extra field of the central record
  // Replaces the true checksum wherever one is written while the data stays intact, so the
  // checksum alone can make a member fail.
  std::optional<uint32_t> crc = std::nullopt;
  // Replaces only the uncompressed size; the packed size stays the real one.
  std::optional<uint32_t> declaredSize = std::nullopt;
};

/// Builds an archive from `members`; `zip64End` adds the ZIP64 end record and its locator.
std::string BuildArchive(const std::vector<Layout>& members, std::string_view comment = {},
                         bool zip64End = false) {
  std::string out, directory;
  for (const Layout& member : members) {
    const std::string packed = member.method == 8 ? RawDeflate(member.data) : member.data;
    const uint32_t crc = member.crc.value_or(Crc(member.data));
    const uint32_t size = member.declaredSize.value_or(static_cast<uint32_t>(member.data.size()));
    // Taken before anything of this member is appended, because the directory must point at the
    // signature of its local header.
    const uint64_t offset = out.size();
    const uint16_t flags = member.flags | (member.descriptor ? 1u << 3 : 0u);

    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, flags);
    Put16(out, member.method);
    Put32(out, 0x00210000);  // 1980-01-01 00:00
    Put32(out, member.descriptor ? 0 : crc);
    Put32(out, member.descriptor ? 0 : packed.size());
    Put32(out, member.descriptor ? 0 : size);
    Put16(out, member.name.size());
    // These four bytes put the data at 30 + name length + 4, which is 35 for the name "a". A
    // reader that used the extra length of the central record would start 4 bytes early, or 24
    // bytes late with the 28-byte ZIP64 field.
    Put16(out, 4);
    out += member.name;
    out += std::string("\x55\x54\0\0", 4);  // an empty extra field the central record lacks
    out += packed;
    if (member.descriptor) {
      Put32(out, 0x08074b50);
      Put32(out, crc);
      Put32(out, packed.size());
      Put32(out, size);
    }

    std::string extra;
    // The 24 bytes are three 64-bit values. The plain size comes before the packed one here, the
    // reverse of their order in the headers.
    if (member.zip64) {
      Put16(extra, 0x0001);
      Put16(extra, 24);
      Put64(extra, size);
      Put64(extra, packed.size());
      Put64(extra, offset);
    }
    const uint32_t wide = 0xFFFFFFFF;
    Put32(directory, 0x02014b50);
    Put16(directory, 45);
    Put16(directory, 45);
    Put16(directory, flags);
    Put16(directory, member.method);
    Put32(directory, 0x00210000);
    // The central record keeps the real checksum even when the local header has zeros, so a reader
    // can rely on the directory for members with a descriptor.
    Put32(directory, crc);
    // All ones in a 32-bit field mean that the real value is in the ZIP64 extra field.
    Put32(directory, member.zip64 ? wide : packed.size());
    Put32(directory, member.zip64 ? wide : size);
    Put16(directory, member.name.size());
    Put16(directory, extra.size());
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, member.zip64 ? wide : offset);
    directory += member.name;
    directory += extra;
  }
  const uint64_t directoryAt = out.size();
  out += directory;
  if (zip64End) {
    const uint64_t recordAt = out.size();
    Put32(out, 0x06064b50);
    // The length of what follows this field in the record: 2 + 2 + 4 + 4 + 4 * 8 = 44.
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, members.size());
    Put64(out, members.size());
    Put64(out, directory.size());
    Put64(out, directoryAt);
    // The locator stands right before the ordinary end record and leads back to the ZIP64 one
    // through `recordAt`.
    Put32(out, 0x07064b50);
    Put32(out, 0);
    Put64(out, recordAt);
    Put32(out, 1);
  }
  // The end record takes 22 bytes before the comment. With `zip64End` its counts, size and offset
  // are all ones, which leaves the true values in the ZIP64 record alone.
  Put32(out, 0x06054b50);
  Put32(out, 0);
  Put16(out, zip64End ? 0xFFFF : members.size());
  Put16(out, zip64End ? 0xFFFF : members.size());
  Put32(out, zip64End ? 0xFFFFFFFF : directory.size());
  Put32(out, zip64End ? 0xFFFFFFFF : directoryAt);
  Put16(out, comment.size());
  out += comment;
  return out;
}

// The same seed gives the same bytes, so a failing run can be repeated.
std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

class ZipReaderTest : public testing::Test {
 protected:
  /// Opens `archive` and extracts member 0 with `maxSize`; nothing when either fails.
  std::optional<std::string> FirstMember(const std::string& archive, size_t maxSize = 1 << 20) {
    // Calls in one test write over the same a.zip and reuse `reader_`, so they also need Open to
    // replace whatever the previous archive left in it.
    if (!reader_.Open(folder_.WriteFile("a.zip", archive))) return std::nullopt;
    return reader_.Extract(0, maxSize);
  }

  TempFolder folder_;
  TZipReader reader_;
};

TEST_F(ZipReaderTest, ReadsWhatTheWriterWrote) {
  // Names are raw bytes, here a code page 866 one.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"empty.txt", ""},
      {"text.tbl", std::string(5000, 'A') + "41=A\r\n"},
      {"noise.bin", RandomBytes(300000, 7)},
      {"\x8F\xE0\xAE\xA5\xAA\xE2.txt", "bytes"},
  };
  const std::string comment = "[Project]\r\nDOS_FNames=1\r\n";
  TZipWriter writer;
  for (const auto& [name, data] : members) ASSERT_TRUE(writer.AddMember(name, data, 0));
  ASSERT_TRUE(writer.SetComment(comment));
  const auto archive = writer.Finish();
  ASSERT_TRUE(archive);

  ASSERT_TRUE(reader_.Open(folder_.WriteFile("a.zip", *archive)));
  ASSERT_EQ(reader_.MemberCount(), static_cast<int32_t>(members.size()));
  EXPECT_EQ(reader_.Comment(), comment);
  for (size_t i = 0; i < members.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    EXPECT_EQ(reader_.MemberRawName(index), members[i].first);
    const auto data = reader_.Extract(index, 1 << 20);
    ASSERT_TRUE(data) << members[i].first;
    EXPECT_EQ(*data, members[i].second) << members[i].first;
  }
  // One past the last index and a negative index must both give nothing.
  EXPECT_FALSE(reader_.Extract(static_cast<int32_t>(members.size()), 1 << 20));
  EXPECT_FALSE(reader_.Extract(-1, 1 << 20));
}

// Each case wraps one member in an archive of its own. Open and Extract are not told apart here: a
// refusal by either counts as not extracting.
TEST_F(ZipReaderTest, WhatAMemberGives) {
  const std::string text = "48=H\r\n49=I\r\n" + std::string(3000, 'x');
  struct Case {
    const char* what;
    Layout member;
    bool zip64End;
    size_t maxSize;
    bool extracts;
  };
  // `text` has 12 + 3000 = 3012 bytes, so these declare 3013 and 3011, the smallest lies possible
  // in both directions.
  const uint32_t longer = static_cast<uint32_t>(text.size() + 1);
  const uint32_t shorter = static_cast<uint32_t>(text.size() - 1);
  // The limit is inclusive: 3012 bytes pass with a `maxSize` of 3012 and fail with 3011. The last
  // case allows 1 << 30 bytes, more than the 100000000 it declares, so the limit cannot be what
  // refuses it.
  const Case cases[] = {
      {"deflated", {.name = "a", .data = text}, false, 1 << 20, true},
      {"stored", {.name = "a", .data = text, .method = 0}, false, 1 << 20, true},
      {"sizes in a data descriptor", {.name = "a", .data = text, .descriptor = true}, false,
       1 << 20, true},
      {"sizes in a ZIP64 extra field", {.name = "a", .data = text, .zip64 = true}, true, 1 << 20,
       true},
      {"exactly the size allowed", {.name = "a", .data = text}, false, text.size(), true},
      {"one byte more than allowed", {.name = "a", .data = text}, false, text.size() - 1, false},
      {"encrypted", {.name = "a", .data = text, .flags = 1}, false, 1 << 20, false},
      {"another method", {.name = "a", .data = text, .method = 12}, false, 1 << 20, false},
      {"a wrong checksum", {.name = "a", .data = text, .crc = 0x12345678}, false, 1 << 20, false},
      {"declared longer than it inflates", {.name = "a", .data = text, .declaredSize = longer},
       false, 1 << 20, false},
      {"declared shorter than it inflates", {.name = "a", .data = text, .declaredSize = shorter},
       false, 1 << 20, false},
      {"stored, declared longer than stored",
       {.name = "a", .data = text, .method = 0, .declaredSize = longer}, false, 1 << 20, false},
      {"declared far beyond what deflate can pack",
       {.name = "a", .data = "tiny", .declaredSize = 100000000}, false, size_t{1} << 30, false},
  };
  for (const Case& c : cases) {
    const auto data = FirstMember(BuildArchive({c.member}, {}, c.zip64End), c.maxSize);
    EXPECT_EQ(data.has_value(), c.extracts) << c.what;
    if (data) {
      EXPECT_EQ(*data, text) << c.what;
    }
  }
}

TEST_F(ZipReaderTest, AnEndRecordSignatureInTheCommentIsNotTheEndRecord) {
  // Twenty-two bytes that look like an end record of an empty archive.
  const std::string comment = std::string("PK\x05\x06", 4) + std::string(18, '\0') + "tail";
  // The comment is 4 + 18 + 4 = 26 bytes, and a search from the end of the file meets its
  // signature first. That false record declares a comment of 0 bytes although "tail" follows it,
  // while the real one declares 26 and ends exactly with the file.
  const std::string archive = BuildArchive({{.name = "a.txt", .data = "hello"}}, comment);
  ASSERT_TRUE(reader_.Open(folder_.WriteFile("a.zip", archive)));
  EXPECT_EQ(reader_.MemberCount(), 1);
  EXPECT_EQ(reader_.Comment(), comment);
}

// The explicit length of 12 keeps the NUL and "hidden" in the stored name. Once cut, it equals the
// other two names, so the members can be told apart by index only.
TEST_F(ZipReaderTest, NamesStopAtANulAndDuplicatesStay) {
  const std::string archive =
      BuildArchive({{.name = std::string("a.tbl\0hidden", 12), .data = "1"},
                    {.name = "a.tbl", .data = "2"},
                    {.name = "a.tbl", .data = "3"}});
  ASSERT_TRUE(reader_.Open(folder_.WriteFile("a.zip", archive)));
  ASSERT_EQ(reader_.MemberCount(), 3);
  EXPECT_EQ(reader_.MemberRawName(0), "a.tbl");
  EXPECT_EQ(*reader_.Extract(1, 10), "2");
  EXPECT_EQ(*reader_.Extract(2, 10), "3");
}

TEST_F(ZipReaderTest, DamagedArchivesAreRefusedOrTheirMembersAre) {
  const std::string good = BuildArchive({{.name = "a.txt", .data = "hello hello hello"}}, "comment");
  // The undamaged archive must work first, so that the refusals below come from the damage.
  ASSERT_TRUE(FirstMember(good));
  // Offset of the end record: 7 bytes of comment and the 22 bytes of the record lie behind it.
  const size_t end = good.size() - 7 - 22;
  // Writes over bytes in place, so the length and the other offsets stay as they were. A literal
  // passed here ends at its first NUL, so "\x09\x00" changes one byte; the byte after it is
  // already 0.
  auto changed = [&](size_t at, std::string_view bytes) {
    std::string archive = good;
    archive.replace(at, bytes.size(), bytes);
    return archive;
  };
  struct Case {
    const char* what;
    std::string archive;
    bool opens;
  };
  // Within the end record, +4 is the disk number, +10 the member count and +16 the directory
  // offset. That offset becomes 255, beyond the end of this small file. The member data starts at
  // 30 + 5 + 4 = 39, so cutting from 40 damages it and also moves the directory 8 bytes ahead of
  // its recorded offset.
  const Case cases[] = {
      {"empty file", "", false},
      {"no end record", good.substr(0, end), false},
      {"cut inside the directory", good.substr(0, end - 5) + good.substr(end), false},
      {"directory offset past the end record", changed(end + 16, "\xFF\x00\x00\x00"), false},
      {"more members than the directory holds", changed(end + 10, "\x09\x00"), false},
      {"a split archive", changed(end + 4, "\x01\x00"), false},
      {"eight bytes taken out of the member data", good.substr(0, 40) + good.substr(48), false},
  };
  for (const Case& c : cases) {
    TZipReader reader;
    const bool opened = reader.Open(folder_.WriteFile("d.zip", c.archive));
    EXPECT_EQ(opened, c.opens) << c.what;
    if (opened) {
      EXPECT_EQ(reader.MemberCount(), 1) << c.what;
    }
  }
  // A local header that is not where the directory says: the archive opens, the member fails.
  std::string moved = good;
  // The only member starts at offset 0, so this breaks the signature of its local header and
  // leaves the directory whole.
  moved[0] = 'X';
  TZipReader reader;
  ASSERT_TRUE(reader.Open(folder_.WriteFile("m.zip", moved)));
  EXPECT_FALSE(reader.Extract(0, 100));
}

}  // namespace
}  // namespace trelvan
