/*
 * Runs the built standard plug-ins from the program's own Lib folder and compares the strings they
 * cut out of small images, and the bytes they produce from strings, with tables of expected
 * results. Each case hands the plug-in its image, terminators, code limit and step through
 * CallSetVariables, and the calls that follow work on that state, so it is set again for every
 * case. CallNeedEnd is asked after a read because its answer can depend on it. The last test joins
 * both directions by writing back what was just read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/plugin_calls.h"
#include "plugins/plugin_host.h"
#include "tables/table.h"

namespace trelvan {
namespace {

using test::PluginFolderScope;
using namespace std::string_literals;

// Copies by length, so zero bytes inside the text survive. The result must be kept in a variable,
// since a plug-in goes on reading the image after CallSetVariables returns.
std::vector<uint8_t> Rom(const std::string& bytes) {
  return {bytes.begin(), bytes.end()};
}

/// The standard plug-ins exactly as the program loads them.
class StandardPlugins : public ::testing::Test {
 protected:
  // Looks in the list first, because LoadPlugin would add a second entry for a name already
  // present and the case tables use the same plug-in many times. A missing library throws, as a
  // reference cannot stand for "none"; GoogleTest reports that as a failure of the running test.
  TDLL& Load(const std::string& name) {
    const std::u16string fileName = FromUtf8(name + ".tpl");
    if (TDLL* dll = FindPlugin(list_, fileName)) return *dll;
    TDLL* dll = LoadPlugin(list_, fileName);
    if (!dll) throw std::runtime_error(name + ".tpl missing from " TRELVAN_BIN_DIR "/Lib");
    return *dll;
  }

  // Comes before list_ so that the folder outlasts the loaded plug-ins.
  PluginFolderScope folder_{TRELVAN_BIN_DIR "/"};
  TDLLs list_;
};

TEST_F(StandardPlugins, ReportTheirMethodAndDescribeThemselves) {
  struct Case {
    const char* plugin;
    TMethod method;
    int32_t needEnd;  // before any string is read
  };
  // The plug-ins that count consumed bytes start at 0 because nothing has been read yet. standard
  // answers 1 here and in the read cases too.
  const Case cases[] = {
      {"standard", tmNormal, 1},  {"length8", tmL1T, 0},   {"length8x2", tmL1TL1T, 0},
      {"length8_run", tmNone, 0}, {"length16", tmNone, 0}, {"multiterm", tmNone, 0},
      {"record", tmNone, 0},
  };
  for (const auto& c : cases) {
    TDLL& dll = Load(c.plugin);
    const auto rom = Rom("x");
    CallSetVariables(dll, rom, nullptr, 0, 1);
    EXPECT_EQ(CallGetMethod(dll), c.method) << c.plugin;
    EXPECT_EQ(CallNeedEnd(dll), c.needEnd) << c.plugin;
    const auto description = CallDescription(dll);
    ASSERT_TRUE(description.has_value()) << c.plugin;
    // The size includes the three bytes of the UTF-8 mark, so this asks for at least 18 bytes of
    // actual text.
    EXPECT_GT(description->size(), 20u) << c.plugin;
    EXPECT_EQ(description->substr(0, 3), "\xEF\xBB\xBF") << c.plugin;
  }
}

TEST_F(StandardPlugins, ListingPutsTheLegacyMethodsFirst) {
  LoadPlugins(list_);
  const auto names = ListPluginNames(list_);
  // Guards the indexing below. Only the first three places are checked; by name alone standard.tpl
  // would come after the length8 libraries, but as the tmNormal plug-in it leads.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], u"standard.tpl");
  EXPECT_EQ(names[1], u"length8.tpl");
  EXPECT_EQ(names[2], u"length8x2.tpl");
  EXPECT_EQ(FindPluginByMethod(list_, tmNormal)->Name, u"standard.tpl");
}

struct ReadCase {
  const char* plugin;
  std::string rom;
  std::vector<std::string> ends;  // terminator codes, chain order
  int32_t align;
  int32_t x;
  // 0 leaves the end to the terminator, the length field or the image end; a positive value is the
  // size of the slot. record differs: with 0 it takes Align bytes.
  int32_t size;
  // nullopt means that nothing could be read at x, which is not the same as a list holding one
  // empty string.
  std::optional<TByteStrings> expected;
  int32_t needEnd;  // NeedEnd afterwards
  const char* what;
};

TEST_F(StandardPlugins, GetStrings) {
  // Even from offset 10 there are 69990 bytes left, so the 65536-byte limit ends the read and not
  // the image end.
  const std::string bigRom(70000, 'A');
  // The step decides where a terminator can match. In A 00 B 00 00 00 with terminator 00 00,
  // single steps match at offset 3 and return 5 bytes, while steps of two test offsets 0, 2 and 4
  // and return all 6. A slot includes the length byte, so length8 with size 3 keeps two text bytes
  // even though the stored length says 5. For length16, bytes 00 01 mean 256, and NeedEnd adds the
  // two length bytes to give 258.
  const ReadCase cases[] = {
      // standard.tpl
      {"standard", "ABC", {}, 1, 3, 0, std::nullopt, 1, "offset at the image end"},
      {"standard", "ABC", {}, 1, -1, 0, std::nullopt, 1, "negative offset"},
      {"standard", "ABC", {}, 1, 5, 2, std::nullopt, 1, "fixed length outside the image"},
      {"standard", "ABCDEF", {"\0"s}, 1, 1, 3, TByteStrings{"BCD"}, 1, "fixed length"},
      {"standard", "ABCDEF", {}, 1, 4, 10, TByteStrings{"EF"}, 1, "fixed length clipped"},
      {"standard", "AB\0CD"s, {"\0"s}, 1, 0, 0, TByteStrings{"AB\0"s}, 1, "terminator kept"},
      {"standard", "ABC", {"\0"s}, 1, 0, 0, TByteStrings{"ABC"}, 1, "image end"},
      {"standard",
       "A\xFF\xFE\x01",
       {"\xFF", "\xFF\xFE"},
       1,
       0,
       0,
       TByteStrings{"A\xFF\xFE"},
       1,
       "longest terminator wins"},
      {"standard",
       "A\xFF\xFE\x01",
       {"\xFF\xFE", "\xFF"},
       1,
       0,
       0,
       TByteStrings{"A\xFF\xFE"},
       1,
       "longest wins whatever the chain order"},
      {"standard",
       "A\xFF",
       {"\xFF\xFE"},
       1,
       0,
       0,
       TByteStrings{"A\xFF"},
       1,
       "a terminator cut by the image end does not match"},
      {"standard",
       "A\0B\0\0\0"s,
       {"\0\0"s},
       1,
       0,
       0,
       TByteStrings{"A\0B\0\0"s},
       1,
       "byte steps find the terminator anywhere"},
      {"standard",
       "A\0B\0\0\0"s,
       {"\0\0"s},
       2,
       0,
       0,
       TByteStrings{"A\0B\0\0\0"s},
       1,
       "two-byte steps find it only on a character"},
      {"standard",
       "A\0B\0\0\0"s,
       {"\0\0"s},
       0,
       0,
       0,
       TByteStrings{"A\0B\0\0"s},
       1,
       "Align below 1 counts as 1"},
      {"standard", "ABC", {}, 2, 0, 0, TByteStrings{"ABC"}, 1, "odd image end, Align 2"},
      {"standard",
       bigRom,
       {"\0"s},
       1,
       10,
       0,
       TByteStrings{std::string(65536, 'A')},
       1,
       "65536 bytes at most"},
      {"standard",
       "AB\0"s,
       {""},
       1,
       0,
       0,
       TByteStrings{"AB\0"s},
       1,
       "an empty code matches nothing"},
      // length8.tpl
      {"length8",
       "\x03"
       "ABCxyz",
       {},
       1,
       0,
       0,
       TByteStrings{"ABC"},
       0,
       "length byte"},
      {"length8",
       "\x00"
       "A"s,
       {},
       1,
       0,
       0,
       TByteStrings{""},
       0,
       "length 0"},
      {"length8",
       "\x05"
       "AB",
       {},
       1,
       0,
       0,
       TByteStrings{"AB"},
       0,
       "text clipped at the end"},
      {"length8",
       "\x05"
       "ABCDE",
       {},
       1,
       0,
       3,
       TByteStrings{"AB"},
       0,
       "text clipped at slot"},
      {"length8",
       "\x01"
       "A",
       {},
       1,
       2,
       0,
       std::nullopt,
       0,
       "outside the image"},
      // length8x2.tpl
      {"length8x2",
       "\x02"
       "AB\x01"
       "C",
       {},
       1,
       0,
       0,
       TByteStrings{"AB", "C"},
       0,
       "two"},
      {"length8x2",
       "\x02"
       "AB",
       {},
       1,
       0,
       0,
       TByteStrings{"AB", ""},
       0,
       "second missing"},
      // length8_run.tpl: NeedEnd counts the length byte
      {"length8_run",
       "\x03"
       "ABCxyz",
       {},
       1,
       0,
       0,
       TByteStrings{"ABC"},
       4,
       "entry of 4"},
      {"length8_run",
       "\x00"
       "A"s,
       {},
       1,
       0,
       0,
       TByteStrings{""},
       1,
       "empty entry of 1"},
      {"length8_run",
       "\x09"
       "AB",
       {},
       1,
       0,
       0,
       TByteStrings{"AB"},
       3,
       "clipped entry"},
      // length16.tpl
      {"length16",
       "\x03\x00"
       "ABCx"s,
       {},
       1,
       0,
       0,
       TByteStrings{"ABC"},
       5,
       "two-byte length"},
      {"length16",
       "\x00\x01"s + std::string(300, 'q'),
       {},
       1,
       0,
       0,
       TByteStrings{std::string(256, 'q')},
       258,
       "little-endian 256"},
      {"length16", "xA", {}, 1, 1, 0, TByteStrings{""}, 1, "half a length field"},
      // multiterm.tpl
      {"multiterm",
       "AB\0C\0\0xyz"s,
       {"\0"s},
       1,
       0,
       0,
       TByteStrings{"AB\0"s, "C\0"s, "\0"s},
       6,
       "up to the empty string, which stays"},
      {"multiterm", "\0AB"s, {"\0"s}, 1, 0, 0, TByteStrings{"\0"s}, 1, "empty at once"},
      {"multiterm",
       "AB\0CD\0EF"s,
       {"\0"s},
       1,
       0,
       4,
       TByteStrings{"AB\0"s, "C"},
       4,
       "fixed length ends the run"},
      {"multiterm", "AB\0CD"s, {"\0"s}, 1, 0, 0, TByteStrings{"AB\0"s, "CD"}, 5, "image end"},
      {"multiterm",
       "A\0\0\0B\0\0\0"s,
       {"\0\0"s},
       2,
       0,
       0,
       TByteStrings{"A\0\0\0"s, "B\0\0\0"s},
       8,
       "character steps"},
      {"multiterm", "A", {"\0"s}, 1, 1, 0, std::nullopt, 0, "outside the image"},
      // record.tpl
      {"record", "ABCDE", {}, 1, 1, 3, TByteStrings{"BCD"}, 3, "record of the fixed length"},
      {"record", "ABCDE", {}, 1, 3, 3, std::nullopt, 0, "record passing the image end"},
      {"record", "ABCDE", {}, 2, 2, 0, TByteStrings{"CD"}, 2, "record of Align bytes"},
  };
  for (const auto& c : cases) {
    TDLL& dll = Load(c.plugin);
    // Built anew for each case so terminators do not carry over, and declared here so that the
    // chain outlives the calls that receive its address.
    TTableItems ends;
    // Becomes the length of the longest terminator: the codes FF and FF FE give 2, while an empty
    // chain or an empty code gives 0. Reading passes it in the argument that carries the output
    // size when writing.
    int32_t maxEnd = 0;
    for (const auto& code : c.ends) {
      TTableItem* item = ends.Add();
      item->tiCodes = code;
      item->tiState = isTerminate;
      maxEnd = std::max<int32_t>(maxEnd, static_cast<int32_t>(code.size()));
    }
    const auto rom = Rom(c.rom);  // the plug-in reads it until the next SetVariables
    CallSetVariables(dll, rom, &ends, maxEnd, c.align);
    const auto strings = CallGetStrings(dll, c.x, c.size).value;
    EXPECT_EQ(strings, c.expected) << c.plugin << ": " << c.what;
    // Must come after CallGetStrings: multiterm, for instance, answers 6 once it has read three
    // strings from "AB\0C\0\0xyz".
    EXPECT_EQ(CallNeedEnd(dll), c.needEnd) << c.plugin << ": " << c.what;
  }
}

struct DataCase {
  const char* plugin;
  // 0 sets no slot size. A positive value is the exact size of the result, cut or padded with
  // zeros, except for record, which applies it to each string and falls back to Align when it is
  // 0.
  int32_t maxCodes;
  int32_t align;
  TByteStrings strings;
  std::string expected;
  const char* what;
};

TEST_F(StandardPlugins, GetData) {
  // Length bytes describe what was written, not what was given. "ABCDE" in a slot of 4 leaves room
  // for three text bytes, so length8 writes 3 and "ABC"; 300 characters are cut to 255, the
  // largest value one byte holds. In a slot of 5, length8x2 spends three bytes on "AB" and has two
  // left, enough for length 1 and "C". In a slot of 3 the second string loses even its length
  // byte.
  const DataCase cases[] = {
      {"standard", 0, 1, {"AB", "CD"}, "ABCD", "concatenated"},
      {"standard", 3, 1, {"AB", "CD"}, "ABC", "cut to MaxCodes"},
      {"standard", 6, 1, {"AB", "CD"}, "ABCD\0\0"s, "padded to MaxCodes"},
      {"standard", 2, 1, {}, "\0\0"s, "empty list padded"},
      {"standard", 0, 1, {}, "", "empty list"},
      {"length8",
       0,
       1,
       {"ABC"},
       "\x03"
       "ABC",
       "length byte"},
      {"length8", 0, 1, {""}, "\0"s, "empty text"},
      {"length8", 0, 1, {std::string(300, 'z')}, "\xFF" + std::string(255, 'z'), "cut at 255"},
      {"length8",
       4,
       1,
       {"ABCDE"},
       "\x03"
       "ABC",
       "cut to the slot"},
      {"length8",
       6,
       1,
       {"AB"},
       "\x02"
       "AB\0\0\0"s,
       "padded to the slot"},
      {"length8x2",
       0,
       1,
       {"AB", "C"},
       "\x02"
       "AB\x01"
       "C",
       "two strings"},
      {"length8x2",
       5,
       1,
       {"AB", "CDE"},
       "\x02"
       "AB\x01"
       "C",
       "second cut to the slot"},
      {"length8x2",
       3,
       1,
       {"AB", "C"},
       "\x02"
       "AB",
       "no room for the second"},
      {"length8_run",
       0,
       1,
       {"AB"},
       "\x02"
       "AB",
       "length byte"},
      {"length16",
       0,
       1,
       {"AB"},
       "\x02\x00"
       "AB"s,
       "two-byte length"},
      {"length16", 0, 1, {std::string(256, 'q')}, "\x00\x01"s + std::string(256, 'q'), "256"},
      {"multiterm", 0, 1, {"AB\0"s, "C\0"s, "\0"s}, "AB\0C\0\0"s, "concatenated"},
      {"multiterm", 4, 1, {"AB\0"s}, "AB\0\0"s, "padded to MaxCodes"},
      {"record", 3, 1, {"AB", "CDEF"}, "AB\0CDE"s, "each record to MaxCodes"},
      {"record", 0, 2, {"A", "BCD"}, "A\0BC"s, "each record to Align"},
  };
  for (const auto& c : cases) {
    TDLL& dll = Load(c.plugin);
    // No expected result contains EE, so image bytes leaking into the output would show up as a
    // mismatch.
    const auto rom = Rom("\xEE\xEE");
    CallSetVariables(dll, rom, nullptr, c.maxCodes, c.align);
    EXPECT_EQ(CallGetData(dll, c.strings).value, c.expected) << c.plugin << ": " << c.what;
  }
}

// What a plug-in cuts out, it writes back byte for byte.
TEST_F(StandardPlugins, ReadStringsWriteBackTheStoredBytes) {
  struct Case {
    const char* plugin;
    std::string stored;
  };
  const Case cases[] = {
      {"standard", "Hello\0"s},
      {"length8",
       "\x05"
       "Hello"},
      {"length8x2",
       "\x02"
       "Hi\x03"
       "you"},
      {"length8_run", "\x00"s},
      {"length16",
       "\x03\x00"
       "abc"s},
      {"multiterm", "A\0BC\0\0"s},
      {"record", "\x01\x02\x03"},
  };
  TTableItems ends;
  // The code is one byte long, which is the 1 passed as the terminator length when reading below.
  ends.Add()->tiCodes = "\0"s;
  for (const auto& c : cases) {
    TDLL& dll = Load(c.plugin);
    // The extra bytes let a read that runs past the stored entry show up as a difference in the
    // written result.
    const auto rom = Rom(c.stored + "\x7F\x7F\x7F");
    // record finds no length or terminator in the data, so it needs the size from outside; with 0
    // and a step of 1 it would read a one-byte record.
    const int32_t size = std::string(c.plugin) == "record" ? 3 : 0;
    CallSetVariables(dll, rom, &ends, 1, 1);
    const auto strings = CallGetStrings(dll, 0, size).value;
    // Stops before the optional is dereferenced below.
    ASSERT_TRUE(strings.has_value()) << c.plugin;
    // Writing needs its own settings. If the 1 from the reading call stayed in force as the output
    // size, standard would cut "Hello" to its first byte.
    CallSetVariables(dll, rom, nullptr, size, 1);
    EXPECT_EQ(CallGetData(dll, *strings).value, c.stored) << c.plugin;
  }
}

}  // namespace
}  // namespace trelvan
