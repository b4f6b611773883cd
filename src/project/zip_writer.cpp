#include "project/zip_writer.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace trelvan {
namespace {

constexpr uint16_t kUtf8NameFlag = 1u << 11;

uint32_t Get16(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}
uint32_t Get32(const std::string& bytes, size_t at) {
  return Get16(bytes, at) | (Get16(bytes, at + 2) << 16);
}
void ClearFlag(std::string& bytes, size_t at, uint16_t flag) {
  bytes[at + 1] = static_cast<char>(static_cast<uint8_t>(bytes[at + 1]) & ~(flag >> 8));
}

/// Our archives keep their general purpose flags at 0: the name code page is told by the
/// archive comment, not by bit 11. Clears that bit in every central and local header of an
/// archive libzip wrote; false when the layout is not the plain one expected.
bool ClearUtf8NameFlags(std::string& archive) {
  constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;
  if (archive.size() < kEndSize) return false;
  const size_t end = archive.size() - kEndSize;  // libzip writes the comment after this record
  size_t record = end + 1;
  for (size_t at = end + 1; at-- > 0 && archive.size() - at <= kEndSize + 0xFFFF;) {
    if (Get32(archive, at) == 0x06054b50 &&
        at + kEndSize + Get16(archive, at + 20) == archive.size()) {
      record = at;
      break;
    }
  }
  if (record > end) return false;
  const uint32_t count = Get16(archive, record + 10);
  size_t at = Get32(archive, record + 16);
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kCentralSize > archive.size() || Get32(archive, at) != 0x02014b50) return false;
    const size_t local = Get32(archive, at + 42);
    if (local + kLocalSize > archive.size() || Get32(archive, local) != 0x04034b50) return false;
    ClearFlag(archive, at + 8, kUtf8NameFlag);
    ClearFlag(archive, local + 6, kUtf8NameFlag);
    at +=
        kCentralSize + Get16(archive, at + 28) + Get16(archive, at + 30) + Get16(archive, at + 32);
  }
  return true;
}

}  // namespace

TZipWriter::TZipWriter() {
  zip_error_t error;
  zip_error_init(&error);
  buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer_) {
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    if (archive_)
      zip_source_keep(buffer_);  // the bytes are read back from it after zip_close
    else
      zip_source_free(buffer_), buffer_ = nullptr;
  }
  zip_error_fini(&error);
  failed_ = archive_ == nullptr;
}

TZipWriter::~TZipWriter() {
  if (archive_) zip_discard(archive_);
  if (buffer_) zip_source_free(buffer_);
}

bool TZipWriter::AddMember(std::string rawName, std::string data, std::time_t modified) {
  if (failed_) return false;
  // libzip reads the source only on zip_close, so the bytes must outlive this call: hand it a
  // heap copy that it frees itself. An empty member gets no buffer: libzip would not free it.
  void* copy = nullptr;
  if (!data.empty()) {
    copy = std::malloc(data.size());
    if (!copy) return failed_ = true, false;
    std::memcpy(copy, data.data(), data.size());
  }
  zip_source_t* source = zip_source_buffer(archive_, copy, data.size(), copy ? 1 : 0);
  if (!source) {
    std::free(copy);
    return failed_ = true, false;
  }
  // The name bytes are stored as they are; libzip marks UTF-8 ones with general purpose bit 11,
  // which Finish clears again.
  const zip_int64_t index = zip_file_add(archive_, rawName.c_str(), source, ZIP_FL_ENC_RAW);
  if (index < 0) {
    zip_source_free(source);
    return failed_ = true, false;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive_, entry, ZIP_CM_DEFLATE, 6) != 0 ||
      zip_file_set_mtime(archive_, entry, modified, 0) != 0)
    return failed_ = true, false;
  return true;
}

bool TZipWriter::SetComment(std::string_view rawComment) {
  if (failed_) return false;
  if (rawComment.size() > std::numeric_limits<zip_uint16_t>::max()) return failed_ = true, false;
  if (zip_set_archive_comment(archive_, rawComment.data(),
                              static_cast<zip_uint16_t>(rawComment.size())) != 0)
    return failed_ = true, false;
  return true;
}

std::optional<std::string> TZipWriter::Finish() {
  if (failed_ || !archive_) return std::nullopt;
  if (zip_close(archive_) != 0) return std::nullopt;  // archive_ stays for the destructor
  archive_ = nullptr;
  failed_ = true;  // spent

  if (zip_source_open(buffer_) != 0) return std::nullopt;
  std::optional<std::string> bytes;
  if (zip_source_seek(buffer_, 0, SEEK_END) == 0) {
    const zip_int64_t size = zip_source_tell(buffer_);
    if (size >= 0 && zip_source_seek(buffer_, 0, SEEK_SET) == 0) {
      std::string data(static_cast<size_t>(size), '\0');
      if (zip_source_read(buffer_, data.data(), static_cast<zip_uint64_t>(size)) == size &&
          ClearUtf8NameFlags(data))
        bytes = std::move(data);
    }
  }
  zip_source_close(buffer_);
  return bytes;
}

}  // namespace trelvan
