/*
 * Shared set-up for the fuzz targets: it silences output, loads plug-ins and keeps a folder for
 * input files. The costly steps sit in function-local statics, so they run on the first call and
 * later calls reuse the result. WriteScratchFile creates the folder through ScratchFolder when it
 * is first needed.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "plugins/plugin_host.h"
#include "support/code_pages.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan::fuzz {

void QuietSinks() {
  SetReportMessage({});
  SetConsoleWrite({});
  SetConsoleWriteLn({});
  SetInsertionHooks({});
}

void LoadStandardPlugins() {
  static const bool loaded = [] {
    // The program folder and the code-page list are set before the plug-ins are loaded.
    SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"));
    if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
    LoadPlugins(NewCurrentPlugins());
    return true;
  }();
  (void)loaded;
}

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    // Memory-backed when possible: every run rewrites its input file, and truncating a file
    // on a journalling disk costs milliseconds.
    const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    auto path = base / ("trelvan-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return path;
  }();
  return folder;
}

std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes) {
  const auto path = ScratchFolder() / name;
  // Truncates, so a shorter input leaves no tail of the previous one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::u16string WidePath(const std::filesystem::path& path) {
  return FromUtf8(path.string());
}

std::string SmallRom() {
  std::string rom(0x100, '\0');
  // The explicit length is needed because the bytes contain zeros. Read low byte first, they are
  // the pointers 0x0040 and 0x0048, where the two strings below are placed.
  rom.replace(0x10, 4, std::string("\x40\x00\x48\x00", 4));
  rom.replace(0x40, 3, "HI\xFF");
  rom.replace(0x48, 3, "OK\xFF");
  return rom;
}

}  // namespace trelvan::fuzz
