#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

/// Read access to a ZIP archive file: stored and deflated members, ZIP64 sizes, no encryption.
/// Names and the comment come back as the raw bytes stored; decoding them is the caller's
/// business, since the code page depends on the archive comment.
class TZipReader final {
 public:
  TZipReader() = default;
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  /// False when the file is missing, unreadable or not a ZIP archive.
  bool Open(const std::filesystem::path& path);
  void Close();

  int32_t MemberCount() const;
  /// Empty for an index out of range. A name stops at its first NUL byte.
  std::string_view MemberRawName(int32_t index) const;
  /// The uncompressed bytes of a member; nothing when the member is damaged, encrypted, packed
  /// by another method, fails its checksum, or would inflate to more than `maxSize` bytes.
  std::optional<std::string> Extract(int32_t index, size_t maxSize) const;
  /// The end-of-central-directory comment, empty when there is none.
  std::string_view Comment() const;

 private:
  struct TMember {
    std::string_view rawName;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    uint64_t localHeader = 0;
  };

  bool ReadDirectory();
  bool ReadDirectoryAt(size_t end);

  std::unique_ptr<char[]> file_;  // the bytes of an archive opened from a file
  std::string_view bytes_;
  std::vector<TMember> members_;
  std::string_view comment_;
};

}  // namespace trelvan
