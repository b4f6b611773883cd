#pragma once

#include <string>

#include "plugins/plugin_host.h"
#include "support/utf.h"

namespace trelvan::test {

/// Points plug-in loading at `folder` (which holds Lib/) and back on destruction.
class PluginFolderScope final {
 public:
  explicit PluginFolderScope(const std::string& folder)
      : previous_(SetPluginProgramFolder(FromUtf8(folder))) {}
  ~PluginFolderScope() { SetPluginProgramFolder(previous_); }
  PluginFolderScope(const PluginFolderScope&) = delete;
  PluginFolderScope& operator=(const PluginFolderScope&) = delete;

 private:
  std::u16string previous_;
};

/// A counter a test plug-in exports beside the interface.
inline int32_t ProbeCounter(const TDLL& dll, const char* name) {
  auto counter = reinterpret_cast<int32_t (*)()>(dll.Library.Symbol(name));
  return counter ? counter() : -1;
}

}  // namespace trelvan::test
