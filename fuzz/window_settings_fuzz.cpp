// The window settings file.
#include <cstdlib>

#include "frontend/window_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trelvan;
  static const bool ready = [] {
    fuzz::QuietSinks();
    fuzz::LoadStandardPlugins();
    return true;
  }();
  (void)ready;
  const auto path = fuzz::WriteScratchFile(
      "trelvan7.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
  const TWindowSettings settings = ReadWindowSettings(path);
  // Nonsense sizes and pitches fall back to the defaults.
  if (settings.fontSize <= 0 || settings.fontPitch < 0 || settings.fontPitch > 2) std::abort();
  return 0;
}
