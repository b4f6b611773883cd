// Pointer-position and insert-range list files: read, split and parsed line by line.
#include "fuzz_support.h"
#include "pointers/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  // The first byte only selects the code page, odd for UTF-8 and even for 1252. The file receives
  // the bytes after it.
  const uint32_t codePage = (input.Byte() & 1) ? 65001 : 1252;
  const auto path = fuzz::WriteScratchFile("list.txt", input.Rest());
  const auto lines = ReadListFile(fuzz::WidePath(path), codePage);
  if (!lines) return 0;
  for (const std::u16string& line : *lines) {
    if (IsBlankListLine(line)) continue;
    // Both splitters get every line that is not blank, whichever kind of list it resembles, and
    // the parsed numbers are discarded.
    for (const TListLine& parts : {SplitPointerListLine(line), SplitRangeListLine(line)}) {
      ParseListHex(parts.start);
      ParseListHex(parts.finish);
    }
  }
  return 0;
}
