#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/scripted_resolver.h"
#include "model/project.h"
#include "project/file_name_resolution.h"

namespace trelvan::test {

/// Loads the standard plug-ins of the build's Lib folder as the program's current list and
/// fills the code-page list, for the lifetime of the object.
class ProjectEnvironment final {
 public:
  ProjectEnvironment();
  ~ProjectEnvironment();
  ProjectEnvironment(const ProjectEnvironment&) = delete;
  ProjectEnvironment& operator=(const ProjectEnvironment&) = delete;

 private:
  std::u16string previousFolder_;
};

/// Builds data file bytes by hand, field by field, in every form the format allows.
class DataBytes final {
 public:
  DataBytes& Raw(std::string_view bytes);
  DataBytes& Int(int32_t value);
  /// 0x01, a length, the bytes.
  DataBytes& Marked(std::string_view bytes);
  /// The older form: the bytes and a 0x00.
  DataBytes& ZeroEnded(std::string_view bytes);
  /// The unit 0x0001, a length, UTF-8 bytes.
  DataBytes& MarkedWide(std::string_view utf8);
  /// The older form: UTF-16 units and a 0x0000 unit.
  DataBytes& Utf16Ended(std::u16string_view text);
  /// A length and the bytes.
  DataBytes& Counted(std::string_view bytes);

  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

/// Raw deflate data (no zlib header) of `data`, as ZIP members hold it.
std::string RawDeflate(std::string_view data);

/// One member of a hand-built ZIP archive.
struct ZipEntry {
  ZipEntry(std::string name, std::string bytes, bool deflated = true)
      : rawName(std::move(name)), data(std::move(bytes)), deflate(deflated) {}

  std::string rawName;
  std::string data;
  bool deflate = true;
  /// Overrides the uncompressed size written into both headers (for forged archives).
  std::optional<uint32_t> forgedSize;
};

/// A ZIP archive laid out by hand from the PKWARE format: local headers, central directory and
/// end record with `comment` (raw bytes, none when empty). General purpose flags are 0.
std::string BuildZip(const std::vector<ZipEntry>& entries, std::string_view comment = {});

/// What the central directory of an archive says about one member.
struct ZipDirectoryEntry {
  std::string rawName;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t uncompressedSize = 0;
};
struct ZipDirectory {
  std::vector<ZipDirectoryEntry> entries;
  std::string comment;
};
/// Reads the central directory of an archive by hand; nothing when it is not a ZIP archive.
std::optional<ZipDirectory> ReadZipDirectory(std::string_view archive);

/// The uncompressed bytes of every member, in archive order, read with libzip.
std::vector<std::pair<std::string, std::string>> ReadZipMembers(const std::filesystem::path& file);


/// A UTF-16 path text of a file-system path.
std::u16string WidePath(const std::filesystem::path& path);
/// The folder text of a path, ending with "/".
std::u16string WideFolder(const std::filesystem::path& folder);

/// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace trelvan::test
