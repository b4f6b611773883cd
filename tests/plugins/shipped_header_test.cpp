// The build ships the plug-in interface beside the plug-ins; it must be the header the program
// itself was built with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace trelvan {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(ShippedHeader, TheBuildPutsThePluginHeaderBesideThePlugins) {
  const fs::path shipped = fs::path(TRELVAN_BIN_DIR) / "include" / "trelvan" / "plugin.h";
  const fs::path source =
      fs::path(TRELVAN_SOURCE_DIR).parent_path() / "include" / "trelvan" / "plugin.h";
  ASSERT_TRUE(fs::is_regular_file(shipped)) << shipped;
  EXPECT_EQ(ReadAll(shipped), ReadAll(source));
}

}  // namespace
}  // namespace trelvan
