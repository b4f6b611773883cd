/*
 * Walks the source tree and holds each quoted include that names a folder against the fixed folder
 * order. The first path component of a file gives its layer, the folder in the include gives the
 * target's, and the target may not be the higher of the two. A folder missing from the order is
 * passed over on either side.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace trelvan {
namespace {

// Bottom to top: a folder may include only itself and the folders before it.
const std::vector<std::string> kLayers = {
    "support", "loc",      "tables", "plugins",   "model",    "pointers", "insert", "project",
    "dict",    "exchange", "jobs",   "workspace", "frontend", "app",      "ui"};

int LayerOf(const std::string& folder) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == folder) return static_cast<int>(i);
  return -1;
}

TEST(Layering, EveryFolderIncludesOnlyItselfAndFoldersBelow) {
  const std::filesystem::path source = TRELVAN_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
  int filesRead = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), source);
    // A file directly in the source root yields its own file name here, which matches no layer and
    // is skipped.
    const std::string folder = relative.begin()->string();
    const int layer = LayerOf(folder);
    if (layer < 0) continue;  // the plug-ins and generated files stand apart
    std::ifstream file(entry.path());
    std::string line;
    ++filesRead;
    while (std::getline(file, line)) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const int target = LayerOf(match[1]);
      if (target < 0) continue;
      // An include of ui/ (14) from model/ (4) fails, while one of support/ (0) passes; equal
      // numbers are a folder including itself.
      EXPECT_LE(target, layer) << relative.string() << " includes " << match[1] << "/";
    }
  }
  // Without this floor a wrong source path or renamed folders would let the test pass having
  // checked nothing.
  EXPECT_GT(filesRead, 50);
}

}  // namespace
}  // namespace trelvan
