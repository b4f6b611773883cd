#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace trelvan::fuzz {

/// Silences every core sink, so reports cost nothing and print nothing.
void QuietSinks();

/// Loads the standard plug-ins of the build's Lib folder and the code-page list, once.
void LoadStandardPlugins();

/// A folder of this process's own in the system temporary folder, made on first use.
const std::filesystem::path& ScratchFolder();

/// Writes `bytes` to `name` in the scratch folder and returns the full path.
std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes);

/// The UTF-16 text of a path.
std::u16string WidePath(const std::filesystem::path& path);

/// A little source ROM for the readers that extract strings: pointers at 10h, strings at 40h.
std::string SmallRom();

/// Takes small values off the front of the fuzzer's bytes.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto value = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return value;
  }
  /// At most `max` bytes, the count taken from the input itself.
  std::string_view Bytes(size_t max) {
    const size_t count = std::min<size_t>(Byte() % (max + 1), rest_.size());
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace trelvan::fuzz
