/*
 * Builds the usage text with one element per printed line and no line ends, because the writer
 * that prints them adds its own.
 */
#include "app/usage.h"

namespace trelvan {

std::vector<std::u16string> UsageLines(const std::u16string& version) {
  return {
      u"Trelvan " + version,
      u"",
      u"To open project from console, type:",
      u"\ttrelvan7 ProjectFileName",
      u"To insert text from project to output rom, type:",
      u"\ttrelvan7 -i ProjectFileName",
      u"\ttrelvan7 -i ProjectFileName --patch PatchFileName.ips|.bps [--fewest-bytes]",
  };
}

}  // namespace trelvan
