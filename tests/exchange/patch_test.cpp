// IPS and BPS patches, applied by mGBA's patch loaders: the patched source must be the target
// byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/bps_patch.h"
#include "exchange/ips_patch.h"
#include "mgba_patch.h"
#include "support/utf.h"

namespace trelvan {
namespace {

using test::ApplyWithMgba;
using test::MgbaOutputSize;

// As three big-endian bytes this offset is 45 4F 46, the letters EOF. A record that starts here
// looks like the end marker of an IPS patch, so MakeIpsPatch must never begin one at this offset.
constexpr size_t kEofOffset = 0x454F46;
// The first offset that no longer fits the three bytes of an IPS record; the last that does is
// 0xFFFFFF.
constexpr size_t k16MiB = 0x1000000;

/// Bytes that repeat nowhere, so that only intended copies can be found.
std::string Noise(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  // The same seed gives the same bytes on every run, and a shorter result is a prefix of a longer
  // one. The arithmetic wraps at 64 bits on purpose, and the +1 keeps the state from starting at
  // zero.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (char& b : bytes) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top byte is taken because the low bits of such a generator repeat after short periods,
    // which would give the patch makers copies to find.
    b = static_cast<char>(state >> 56);
  }
  return bytes;
}

/// Where two byte strings first differ, for readable failures.
std::string FirstDifference(std::string_view a, std::string_view b) {
  // Comparing the sizes first also keeps the loop below from reading past the end of `b`.
  if (a.size() != b.size())
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return "first difference at " + std::to_string(i);
  return "equal";
}

struct PatchCase {
  const char* name;
  std::string source;
  std::string target;
};

// Source and target pairs shared by the IPS and BPS tests. Many aim at limits of IPS, such as the
// offset that spells EOF, the 16-bit record length and the truncation record; BPS has to get
// through them as well.
std::vector<PatchCase> EdgeCases() {
  const std::string rom = Noise(kEofOffset + 0x20000, 1);
  std::vector<PatchCase> cases;
  cases.push_back({"no difference", rom, rom});
  std::string at = rom;
  at[kEofOffset] ^= 0x5A;
  cases.push_back({"one byte at 0x454F46", rom, at});
  std::string run = rom;
  run.replace(kEofOffset, 300, 300, '\0');
  cases.push_back({"a run at 0x454F46", rom, run});
  std::string chunked = rom;
  // A record holds at most 0xFFFF bytes. The change starts 0xFFFF bytes before 0x454F46, so a
  // plain split would begin the second record exactly there; the 40 bytes left over make that
  // second record necessary.
  const std::string changed = Noise(0xFFFF + 40, 2);
  chunked.replace(kEofOffset - 0xFFFF, changed.size(), changed);
  cases.push_back({"a second record due at 0x454F46", rom, chunked});
  std::string before = rom;
  // The bytes at 0x454F45 and 0x454F47 change and the one between them stays equal, so the
  // forbidden offset sits in a gap that may or may not be merged into a record.
  before[kEofOffset - 1] ^= 1;
  before[kEofOffset + 1] ^= 1;
  cases.push_back({"around 0x454F46", rom, before});
  const std::string small = Noise(0x10000, 3);
  std::string shorter = small.substr(0, 0x9000);
  shorter[0x100] ^= 1;
  cases.push_back({"shorter", small, shorter});
  cases.push_back({"much shorter, no change", small, small.substr(0, 10)});
  cases.push_back({"emptied", small, ""});
  // The part past the old end mixes a long run of zeros, 0x30 bytes of noise and a short run, so
  // added bytes need both plain and run data.
  std::string longer = small + std::string(0x9000, '\0') + Noise(0x30, 4) + std::string(20, 'x');
  longer[0] ^= 1;
  cases.push_back({"longer", small, longer});
  cases.push_back({"from nothing", "", small});
  std::string wide = small;
  wide.replace(0x10, 0xE000, Noise(0xE000, 5));
  cases.push_back({"a change longer than one record", small, wide});
  std::string runs = small;
  // The count to replace is cut off at the end of `small`, which has 0x10000 bytes, so the target
  // grows to 0x12000. The run of 0x11FE0 bytes crosses the old end and is longer than the 0xFFFF
  // one record can repeat.
  runs.replace(0x20, 0x12000 - 0x20, 0x12000 - 0x20, '\xFF');
  cases.push_back({"a run longer than one record", small, runs});
  std::string scattered = small;
  // Between two changes lie 96 equal bytes, far more than the five-byte header of a new record, so
  // merging the changes would not pay.
  for (size_t p = 7; p < scattered.size(); p += 97) scattered[p] ^= 0x80;
  cases.push_back({"scattered bytes", small, scattered});
  return cases;
}

/// The records of an IPS patch, read the simple way: their offsets, and the truncation size.
struct IpsLayout {
  std::vector<size_t> offsets;
  // Set only when three bytes follow the end marker; they hold the size the target is cut to.
  std::optional<size_t> truncation;
  // Turns true only at the very end of the reading, so each early return reports a broken patch.
  bool wellFormed = false;
};

IpsLayout ReadIpsLayout(std::string_view patch) {
  IpsLayout layout;
  // Goes through uint8_t because char may be signed: a byte such as 0x80 would otherwise widen to
  // a huge size_t.
  const auto byte = [&patch](size_t at) { return static_cast<size_t>(uint8_t(patch[at])); };
  if (patch.substr(0, 5) != "PATCH") return layout;
  size_t p = 5;
  // The marker is looked for before a record is read, as IPS readers do, which is why an offset of
  // 0x454F46 would end the patch too early.
  while (p + 3 <= patch.size() && patch.substr(p, 3) != "EOF") {
    if (p + 5 > patch.size()) return layout;
    layout.offsets.push_back(byte(p) << 16 | byte(p + 1) << 8 | byte(p + 2));
    const size_t length = byte(p + 3) << 8 | byte(p + 4);
    // A length of zero marks a run: a two-byte count and one value byte follow the five-byte
    // header, so a run record takes 8 bytes whatever it covers.
    p += 5 + (length == 0 ? 3 : length);
  }
  // Also catches a last record whose data reaches past the end: `p` is then beyond the patch, the
  // loop has stopped and no marker was found.
  if (p + 3 > patch.size()) return layout;
  p += 3;
  if (p + 3 == patch.size()) layout.truncation = byte(p) << 16 | byte(p + 1) << 8 | byte(p + 2);
  layout.wellFormed = p == patch.size() || p + 3 == patch.size();
  return layout;
}

TEST(IpsPatch, AppliesByteForByteOnTheEdgeCases) {
  for (const PatchCase& c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    std::u16string error;
    const std::optional<std::string> patch = MakeIpsPatch(c.source, c.target, error);
    ASSERT_TRUE(patch.has_value()) << ToUtf8(error);
    const IpsLayout layout = ReadIpsLayout(*patch);
    ASSERT_TRUE(layout.wellFormed);
    for (const size_t offset : layout.offsets) EXPECT_NE(offset, kEofOffset);
    // mGBA does not read the truncation record (it refuses patches with records that carry
    // one), so the record is checked here and the output size stands in for it.
    std::string_view records = *patch;
    if (c.target.size() < c.source.size()) {
      EXPECT_EQ(layout.truncation, c.target.size());
      records.remove_suffix(3);
    } else {
      EXPECT_FALSE(layout.truncation.has_value());
    }
    const auto applied = ApplyWithMgba(records, c.source, c.target.size());
    ASSERT_TRUE(applied.has_value()) << "mGBA refused the patch";
    // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both strings, which run to
    // several megabytes; FirstDifference gives the place instead.
    EXPECT_TRUE(*applied == c.target) << FirstDifference(*applied, c.target);
  }
}

TEST(IpsPatch, UsesRunRecordsAndFewRecords) {
  const std::string source = Noise(0x40000, 6);
  struct SizeCase {
    const char* name;
    std::string target;
    // An upper bound and not the exact size, so a maker that finds a shorter patch still passes.
    size_t largest;
  };
  std::string run = source;
  // 0x30000 is 196608 bytes. Three records of 65535 cover 196605, and the last three bytes need
  // the fourth.
  run.replace(0x100, 0x30000, 0x30000, '\xFF');  // four run records
  std::string nearby = source;
  // The three changes span nine bytes. One record costs 5 + 9 = 14 bytes, three separate ones of a
  // single byte would cost 3 * 6 = 18.
  for (const size_t p : {0x100, 0x104, 0x108}) nearby[p] ^= 1;  // one record with its gaps
  std::string runInside = source;
  // Noise fills 0x100 to 0x127, zeros 0x128 to 0x18B, and noise again starts at 0x18C. Splitting
  // out the run gives 109 bytes in all; one plain record over the 180 bytes would give 193.
  runInside.replace(0x100, 40, Noise(40, 7));
  runInside.replace(0x128, 100, 100, '\0');
  runInside.replace(0x18C, 40, Noise(40, 8));
  // Each bound adds 5 bytes for the magic, 5 for each record header with its data, or 8 for a
  // whole run record, and 3 for the end marker. An empty patch is therefore 5 + 3 = 8 bytes.
  const SizeCase cases[] = {
      {"no difference", source, 8},
      {"one byte",
       [&] {
         std::string t = source;
         t[9] ^= 1;
         return t;
       }(),
       5 + 5 + 1 + 3},
      {"a long run", run, 5 + 4 * 8 + 3},
      {"nearby bytes", nearby, 5 + 5 + 9 + 3},
      {"a run between changes", runInside, 5 + 3 * 5 + 40 + 3 + 40 + 3 + 3},
  };
  for (const SizeCase& c : cases) {
    std::u16string error;
    const auto patch = MakeIpsPatch(source, c.target, error);
    ASSERT_TRUE(patch.has_value()) << c.name;
    EXPECT_LE(patch->size(), c.largest) << c.name;
    EXPECT_EQ(ApplyWithMgba(*patch, source, c.target.size()), c.target) << c.name;
  }
}

/// `bytes` with the bytes from `from` to `to` (inclusive) changed.
std::string Flipped(std::string_view bytes, size_t from, size_t to) {
  // Needs `from` <= `to` < bytes.size(). Flipping the lowest bit changes each byte in the range
  // for certain, whatever it held.
  std::string changed(bytes);
  const auto begin = changed.begin() + static_cast<std::ptrdiff_t>(from);
  const auto end = changed.begin() + static_cast<std::ptrdiff_t>(to + 1);
  std::transform(begin, end, begin, [](char b) { return static_cast<char>(b ^ 1); });
  return changed;
}

TEST(IpsPatch, RefusesWhatItCannotAddress) {
  const std::string rom = Noise(k16MiB + 0x100, 9);
  const std::string rom17 = Noise(17 << 20, 15);
  // Ten bytes short of 16 MiB, so that growing it by more than ten has to cross the limit.
  const std::string below = rom.substr(0, k16MiB - 10);
  struct RefusedCase {
    const char* name;
    std::string source;
    std::string target;
    const char16_t* named;  // what the message must name
  };
  // The message names the first changed byte that cannot be addressed, not the start of its
  // record: changes at $FFFFFE to $1000000 give $1000000. In the truncation case no byte differs,
  // but the new size of 0x1000100 does not fit the three-byte field, so the limit itself is named.
  const RefusedCase cases[] = {
      {"a change past 16 MiB", rom, Flipped(rom, k16MiB + 0x10, k16MiB + 0x10), u"$1000010"},
      {"a change at 16 MiB", rom, Flipped(rom, k16MiB, k16MiB), u"$1000000"},
      // One record from $FFFFFE would carry three bytes, the last one past the end.
      {"a change across 16 MiB", rom17, Flipped(rom17, k16MiB - 2, k16MiB), u"$1000000"},
      // Equal bytes merged into the record are not what it names.
      {"changes around 16 MiB", rom17,
       Flipped(Flipped(rom17, k16MiB - 1, k16MiB - 1), k16MiB + 3, k16MiB + 3), u"$1000003"},
      {"growing past 16 MiB", below, below + Noise(110, 16), u"$1000000"},
      {"truncation to 16 MiB", rom + "tail", rom, u"16 MiB"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string error;
    EXPECT_FALSE(MakeIpsPatch(c.source, c.target, error).has_value());
    EXPECT_NE(error.find(c.named), std::u16string::npos) << ToUtf8(error);
    // Each refusal must also point the user to the format that can hold the change.
    EXPECT_NE(error.find(u"BPS"), std::u16string::npos) << ToUtf8(error);
  }
}

TEST(IpsPatch, ChangesUpTo16MiBInLargerRomsAreFine) {
  const std::string rom = Noise(k16MiB + 0x100, 9);
  const std::string below = rom.substr(0, k16MiB - 10);
  // The counterpart of the refusals above: the same limit approached from below. No target is
  // shorter than its source, so there is no truncation record and mGBA can take each patch whole.
  const PatchCase cases[] = {
      {"the last addressable byte", rom, Flipped(rom, k16MiB - 1, k16MiB - 1)},
      {"a record that ends at 16 MiB", rom, Flipped(rom, k16MiB - 2, k16MiB - 1)},
      {"growing to 16 MiB", below, below + Noise(10, 17)},
  };
  for (const PatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string error;
    const auto patch = MakeIpsPatch(c.source, c.target, error);
    ASSERT_TRUE(patch.has_value()) << ToUtf8(error);
    const auto applied = ApplyWithMgba(*patch, c.source, c.target.size());
    ASSERT_TRUE(applied.has_value()) << "mGBA refused the patch";
    EXPECT_TRUE(*applied == c.target) << FirstDifference(*applied, c.target);
  }
  // A shortening to below 16 MiB is one too.
  std::u16string error;
  // 0xFFFFFF is the largest size the truncation field can hold. The layout is read directly, as
  // mGBA would not take the record.
  const auto shortened = MakeIpsPatch(rom, rom.substr(0, k16MiB - 1), error);
  ASSERT_TRUE(shortened.has_value()) << ToUtf8(error);
  EXPECT_EQ(ReadIpsLayout(*shortened).truncation, k16MiB - 1);
}

TEST(BpsPatch, AppliesByteForByteOnTheEdgeCases) {
  for (const PatchCase& c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    const std::string patch = MakeBpsPatch(c.source, c.target);
    // ApplyWithMgba is told the output size by the test, so the size written in the patch needs
    // this check of its own.
    ASSERT_EQ(MgbaOutputSize(patch, c.source.size()), c.target.size());
    const auto applied = ApplyWithMgba(patch, c.source, c.target.size());
    ASSERT_TRUE(applied.has_value()) << "mGBA refused the patch";
    EXPECT_TRUE(*applied == c.target) << FirstDifference(*applied, c.target);
  }
}

TEST(BpsPatch, CopiesWhereTheyPay) {
  const std::string source = Noise(0x100000, 10);
  std::string moved = source;  // a block moved elsewhere: one source copy
  // The 64 KiB at 0x1000 also appear at 0x80000 now. A limit of 60 bytes leaves no room to spell
  // them out.
  moved.replace(0x80000, 0x10000, source.substr(0x1000, 0x10000));
  std::string run = source;  // a run of one byte: one target copy
  run.replace(0x2000, 0x40000, 0x40000, '\0');
  // Absent from the source, so the first use has to be spelled in the patch. The second can be
  // copied from target bytes already written: the bound is 4096 + 60, while spelling it twice
  // would take over 8192.
  const std::string fresh = Noise(0x1000, 11);  // new bytes twice: spelled once, copied once
  std::string repeated = source;
  repeated.replace(0x3000, fresh.size(), fresh);
  repeated.replace(0x9000, fresh.size(), fresh);
  // All bytes after 0x500 move up by eight. Comparing equal positions finds nothing there, so the
  // maker has to notice the shifted copy.
  const std::string inserted = source.substr(0, 0x500) + "inserted" + source.substr(0x500);
  // The first block is read from 0x40000 and the next from 0x10000. BPS stores source positions
  // relative to the end of the last copy, so the step between them has to be negative.
  std::string swapped = source;  // two 64 KiB blocks trade places: copies that go back
  swapped.replace(0x10000, 0x10000, source.substr(0x40000, 0x10000));
  swapped.replace(0x40000, 0x10000, source.substr(0x10000, 0x10000));
  struct SizeCase {
    const char* name;
    std::string target;
    size_t largest;
  };
  // With no difference the bound is 32 bytes: 4 for the magic, up to 4 for each of the three sizes
  // in the header, 4 for each of the three checksums and 4 for the actions.
  const SizeCase cases[] = {
      {"no difference", source, 4 + 3 * 4 + 3 * 4 + 4},
      {"a moved block", moved, 60},
      {"a run", run, 60},
      {"new bytes twice", repeated, fresh.size() + 60},
      {"bytes inserted", inserted, 60},
      {"two blocks swapped", swapped, 60},
  };
  for (const SizeCase& c : cases) {
    const std::string patch = MakeBpsPatch(source, c.target);
    EXPECT_LE(patch.size(), c.largest) << c.name;
    EXPECT_EQ(ApplyWithMgba(patch, source, c.target.size()), c.target) << c.name;
  }
}

TEST(BpsPatch, Handles20MiBRomsBeyondWhatIpsAddresses) {
  const std::string source = Noise(20 << 20, 12);
  std::string target = source;
  // Seven single bytes: the first and last of the source, both sides of 16 MiB, and 0x454F46,
  // which means nothing special in BPS.
  for (const size_t p : {size_t{0}, size_t{0x123456}, kEofOffset, k16MiB - 1, k16MiB,
                         size_t{0x1234567}, size_t{(20 << 20) - 1}})
    target[p] ^= 0x33;
  target.replace(0x1100000, 0x400, source.substr(0x200, 0x400));
  target += Noise(0x100, 13);
  const std::string patch = MakeBpsPatch(source, target);
  // The 256 appended bytes have to be spelled, which leaves 344 for the rest. The 1024 bytes
  // placed at 0x1100000 fit only as a copy.
  EXPECT_LE(patch.size(), 600u);
  ASSERT_EQ(MgbaOutputSize(patch, source.size()), target.size());
  const auto applied = ApplyWithMgba(patch, source, target.size());
  ASSERT_TRUE(applied.has_value());
  EXPECT_TRUE(*applied == target) << FirstDifference(*applied, target);
}

// The loaders check the three CRCs, so the patches above carried right ones.
TEST(BpsPatch, MgbaRefusesWrongChecksums) {
  const std::string source = Noise(0x1000, 14);
  std::string target = source;
  target[0x10] ^= 1;
  const std::string patch = MakeBpsPatch(source, target);
  // The untouched patch has to apply first, or the refusals below would prove nothing.
  ASSERT_TRUE(ApplyWithMgba(patch, source, target.size()).has_value());
  // A BPS patch ends with the checksums of the source, the target and the patch itself, four bytes
  // each, so these distances hit the first byte of each.
  for (const size_t fromEnd : {12u, 8u, 4u}) {
    std::string broken = patch;
    broken[broken.size() - fromEnd] ^= 1;
    EXPECT_FALSE(ApplyWithMgba(broken, source, target.size()).has_value()) << fromEnd;
  }
  // Same size, one other byte: only a checksum can tell this source from the right one.
  std::string otherSource = source;
  otherSource[0x800] ^= 1;
  EXPECT_FALSE(ApplyWithMgba(patch, otherSource, target.size()).has_value());
}

}  // namespace
}  // namespace trelvan
