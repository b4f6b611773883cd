/*
 * Turns the argument list into one settings object in a single pass from left to right. The first
 * argument is taken as the project file without any check. Parsing stops at the first bad switch,
 * with the reason left in error.
 */
#include "app/console_arguments.h"

#include "exchange/patch_file.h"
#include "support/format.h"

namespace trelvan {

std::optional<TConsoleArguments> ParseConsoleArguments(const std::vector<std::u16string>& args,
                                                       std::u16string& error) {
  TConsoleArguments result;
  if (args.empty()) return result;
  result.projectFile = args[0];
  bool fewestBytes = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (arg == u"--fewest-bytes" && !fewestBytes) {
      fewestBytes = true;
      result.insertOptions.encodeMode = emFewestBytes;
      continue;
    }
    if (arg == u"--patch" && result.patchFile.empty()) {
      // The bound is tested first, so args[i + 1] is never read past the end.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        error = u"\"--patch\" needs the name of the patch file.";
        return std::nullopt;
      }
      result.patchFile = args[++i];
      if (PatchFormatOf(result.patchFile) == pfUnknown) {
        error = UnknownPatchFormatText(result.patchFile);
        return std::nullopt;
      }
      continue;
    }
    // A known switch gets here only when its branch above was already used.
    if (arg == u"--patch" || arg == u"--fewest-bytes")
      error = FormatW(u"\"%s\" is given twice.", {arg});
    else
      error = FormatW(u"Unknown argument \"%s\".", {arg});
    return std::nullopt;
  }
  return result;
}

}  // namespace trelvan
