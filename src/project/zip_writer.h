#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace trelvan {

/// Builds a ZIP archive in memory; members are deflated and keep their raw name bytes, with the
/// general purpose flags left at 0.
class TZipWriter final {
 public:
  TZipWriter();
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  /// Appends a member; false when the archive refuses it (for example a duplicate name).
  bool AddMember(std::string rawName, std::string data, std::time_t modified);
  /// False for a comment longer than a ZIP comment can be (65535 bytes).
  bool SetComment(std::string_view rawComment);
  /// Writes the central directory and returns the archive's bytes; the writer is spent.
  std::optional<std::string> Finish();

 private:
  zip_source* buffer_ = nullptr;
  zip* archive_ = nullptr;
  bool failed_ = false;
};

}  // namespace trelvan
