// A whole project archive, with the source ROM its data file names beside it.
#include <cstdlib>

#include "fuzz_support.h"
#include "project/project_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    fuzz::WriteScratchFile("game.rom", fuzz::SmallRom());
    return true;
  }();
  (void)ready;
  const auto path =
      fuzz::WriteScratchFile("p.tpx", std::string_view(reinterpret_cast<const char*>(data), size));
  TProject project;
  if (!ReadProjectArchive(project, fuzz::WidePath(path),
                          size % 2 == 0 ? ConsoleLoadHooks() : MessageListLoadHooks()) &&
      (project.tpGroups.Count() != 0 || project.tpTables.Count() != 0))
    std::abort();  // a refused archive must leave an empty project
  return 0;
}
