#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trelvan::test {

/// A fresh folder under the system temporary folder, removed with everything in it.
class TempFolder final {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Writes `bytes` to a file of the folder and returns its full path.
  std::filesystem::path WriteFile(std::string_view name, std::string_view bytes) const;
  std::string ReadFile(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace trelvan::test
