#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace trelvan {

/// Read access to a ZIP archive file. Names and the comment come back as the raw bytes stored;
/// decoding them is the caller's business, since the code page depends on the archive comment.
class TZipReader final {
 public:
  TZipReader() = default;
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  /// False when the file is missing, unreadable or not a ZIP archive.
  bool Open(const std::filesystem::path& path);
  void Close();

  int32_t MemberCount() const;
  std::string MemberRawName(int32_t index) const;
  /// The uncompressed bytes of a member; nothing when the member is damaged, fails its
  /// checksum, or would inflate to more than `maxSize` bytes.
  std::optional<std::string> Extract(int32_t index, size_t maxSize) const;
  /// The end-of-central-directory comment, empty when there is none.
  std::string Comment() const;

 private:
  zip* archive_ = nullptr;
};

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
