/*
 * Creates a uniquely named folder for a test, writes and reads files in it byte for byte, and
 * deletes it on destruction.
 */
#include "common/temp_folder.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace trelvan::test {

TempFolder::TempFolder() {
  // The process id keeps parallel test programs apart, the shared counter the folders within one
  // program.
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    auto candidate = base / ("trelvan-test-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++));
    // create_directory returns false for a folder that already exists, such as one left by an
    // earlier process with the same id; the next number is then tried.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  // The error code overloads keep the destructor from throwing when removal fails.
  std::error_code ignored;
  // Folders made read-only by a test must become writable again to be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::WriteFile(std::string_view name, std::string_view bytes) const {
  auto file = path_ / std::string(name);
  // A name may contain subfolders, as in a/b.txt; they are created first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TempFolder::ReadFile(std::string_view name) const {
  std::ifstream in(path_ / std::string(name), std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened reads as an empty string, just like an empty file.
  content << in.rdbuf();
  return content.str();
}

}  // namespace trelvan::test
