// TBL text in every load mode and code page choice, then written out and read back.
#include "fuzz_support.h"
#include "support/wide_string_list.h"
#include "tables/table.h"
#include "tables/tbl_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  const uint8_t choice = input.Byte();
  static const uint32_t kCodePages[] = {65001, 1252, 932, 1200, 1201, 1251};
  // The low two bits pick the loader and the upper six the code page. For example, 0x0C has low
  // bits 0 and index 3, so LoadTableBytes runs with 1200. The line loader below ignores the code
  // page.
  const uint32_t codePage = kCodePages[(choice >> 2) % std::size(kCodePages)];
  TTable table;
  if ((choice & 3) == 0) {
    LoadTableBytes(table, input.Rest(), codePage);
  } else {
    TWideStringList lines;
    lines.LoadFromBytes(input.Rest());
    ReadTableLines(table, lines.Lines(), static_cast<TableLoadMode>(choice & 3));
  }
  TTable again;
  // The reloaded table is not compared, so only a crash or an escaping exception fails here.
  LoadTableBytes(again, SaveTableBytes(table, 65001, true), 1252);
  return 0;
}
