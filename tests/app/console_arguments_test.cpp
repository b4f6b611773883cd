/*
 * Checks how console arguments become a project file, a patch file and an encode mode. One table
 * holds argument lists that parse, the other holds lists that fail together with the exact line
 * reported. Both loops call the same parser, which answers with an optional and fills an error
 * text.
 */
#include "app/console_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/utf.h"

namespace trelvan {
namespace {

// One accepted argument list and what it must parse to; a patch that was not given is expected as
// an empty name.
struct ArgumentsCase {
  std::vector<std::u16string> args;
  const char16_t* project;
  const char16_t* patch;
  bool fewestBytes;
};

TEST(ParseConsoleArguments, ProjectThenSwitchesInAnyOrder) {
  const ArgumentsCase cases[] = {
      {{}, u"", u"", false},
      {{u"p.tpx"}, u"p.tpx", u"", false},
      {{u"p.tpx", u"--patch", u"out.ips"}, u"p.tpx", u"out.ips", false},
      {{u"p.tpx", u"--fewest-bytes", u"--patch", u"a/out.BPS"}, u"p.tpx", u"a/out.BPS", true},
      {{u"p.tpx", u"--patch", u"out.bps", u"--fewest-bytes"}, u"p.tpx", u"out.bps", true},
      {{u"--fewest-bytes"}, u"--fewest-bytes", u"", false},  // the first is the project
  };
  for (const ArgumentsCase& c : cases) {
    // Fresh for each case, so a message cannot carry over from the case before.
    std::u16string error;
    const auto parsed = ParseConsoleArguments(c.args, error);
    ASSERT_TRUE(parsed.has_value()) << ToUtf8(error);
    EXPECT_EQ(parsed->projectFile, c.project);
    EXPECT_EQ(parsed->patchFile, c.patch);
    // Without the switch the mode must be emLongestMatch, so the default is checked too.
    EXPECT_EQ(parsed->insertOptions.encodeMode, c.fewestBytes ? emFewestBytes : emLongestMatch);
  }
}

TEST(ParseConsoleArguments, ProblemsGiveOneLine) {
  // The word after "--patch" is taken as the file name even when it looks like a switch, hence the
  // complaint about its ending. Switch names are case-sensitive, while the accepted cases show
  // that ".BPS" passes as an ending.
  const std::pair<std::vector<std::u16string>, const char16_t*> cases[] = {
      {{u"p.tpx", u"--patch"}, u"\"--patch\" needs the name of the patch file."},
      {{u"p.tpx", u"--patch", u""}, u"\"--patch\" needs the name of the patch file."},
      {{u"p.tpx", u"--patch", u"out.zip"}, u"The patch file \"out.zip\" must end in .ips or .bps."},
      {{u"p.tpx", u"--patch", u"--fewest-bytes"},
       u"The patch file \"--fewest-bytes\" must end in .ips or .bps."},
      {{u"p.tpx", u"--Patch", u"out.ips"}, u"Unknown argument \"--Patch\"."},
      {{u"p.tpx", u"other.tpx"}, u"Unknown argument \"other.tpx\"."},
      {{u"p.tpx", u"--patch", u"a.ips", u"--patch", u"b.ips"}, u"\"--patch\" is given twice."},
      {{u"p.tpx", u"--fewest-bytes", u"--fewest-bytes"}, u"\"--fewest-bytes\" is given twice."},
  };
  for (const auto& [args, line] : cases) {
    std::u16string error;
    EXPECT_FALSE(ParseConsoleArguments(args, error).has_value()) << ToUtf8(line);
    EXPECT_EQ(error, line);
  }
}

}  // namespace
}  // namespace trelvan
