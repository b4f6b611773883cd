// A legacy project file, with the ROM and the TBL files the seeds name beside it.
#include "exchange/legacy_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    std::string rom = fuzz::SmallRom();
    // Pads or cuts the ROM to exactly 1024 bytes.
    rom.resize(0x400, '\0');
    // The companion files are written once per process, because only p.tpj changes between runs.
    fuzz::WriteScratchFile("game.bin", rom);
    const std::string table = "48=H\r\n61=a\r\n6C=l\r\n6F=o\r\n2A=*\r\n/FF=<end>\r\n";
    fuzz::WriteScratchFile("font.tbl", table);
    std::filesystem::create_directories(fuzz::ScratchFolder() / "tbl");
    fuzz::WriteScratchFile("tbl/font.tbl", table);
    return true;
  }();
  (void)ready;
  const auto path =
      fuzz::WriteScratchFile("p.tpj", std::string_view(reinterpret_cast<const char*>(data), size));
  TProject project;
  TLegacyImportFailure failure;
  // The parity of the size picks the hooks without using up a byte, so the file holds the input
  // unchanged. The outcome is ignored, as a refused import is acceptable.
  ImportLegacyProject(project, fuzz::WidePath(path),
                      size % 2 == 0 ? ConsoleLoadHooks() : MessageListLoadHooks(), &failure);
  return 0;
}
