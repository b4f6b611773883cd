#include "project/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <libdeflate.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace trelvan {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kEnd64LocatorSize = 20, kEnd64Size = 56;
constexpr size_t kCentralSize = 46, kLocalSize = 30;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kEncryptedFlag = 1u << 0;
constexpr uint16_t kStored = 0, kDeflated = 8;
// Deflate cannot pack more than 1032 bytes into one; a larger claim is a forged size, and
// believing it would allocate memory the data never fills.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr int kMaxEndRecordTries = 16;

uint32_t Get16(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}
uint32_t Get32(std::string_view bytes, size_t at) {
  return Get16(bytes, at) | (Get16(bytes, at + 2) << 16);
}
uint64_t Get64(std::string_view bytes, size_t at) {
  return Get32(bytes, at) | (uint64_t{Get32(bytes, at + 4)} << 32);
}

/// True when [at, at + size) lies inside [0, limit).
bool Fits(uint64_t at, uint64_t size, uint64_t limit) {
  return at <= limit && size <= limit - at;
}

/// Reads a regular file whole; false when it cannot be.
bool ReadFile(const std::filesystem::path& path, std::unique_ptr<char[]>& buffer, size_t& size) {
  // Non-blocking, so that a FIFO named as a project cannot hang us before it is refused.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return false;
  struct stat info {};
  bool ok = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
  if (ok) {
    size = static_cast<size_t>(info.st_size);
    buffer.reset(new (std::nothrow) char[size]);
    ok = buffer != nullptr;
  }
  for (size_t done = 0; ok && done < size;) {
    const ssize_t got = ::read(file, buffer.get() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    ok = got > 0;  // a file that shrinks while it is read is unreadable
    if (ok) done += static_cast<size_t>(got);
  }
  ::close(file);
  return ok;
}

struct TDirectory {
  uint64_t count = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
};

/// The central directory an end record at `end` describes, with the ZIP64 record when a
/// locator precedes it; nothing for a record that cannot be ours.
std::optional<TDirectory> DirectoryOf(std::string_view bytes, size_t end) {
  if (Get16(bytes, end + 4) != 0 || Get16(bytes, end + 6) != 0) return std::nullopt;  // split
  TDirectory directory{Get16(bytes, end + 10), Get32(bytes, end + 12), Get32(bytes, end + 16)};
  if (end >= kEnd64LocatorSize && Get32(bytes, end - kEnd64LocatorSize) == kEnd64LocatorSignature) {
    const uint64_t record = Get64(bytes, end - kEnd64LocatorSize + 8);
    if (!Fits(record, kEnd64Size, end - kEnd64LocatorSize) ||
        Get32(bytes, record) != kEnd64Signature)
      return std::nullopt;
    directory = {Get64(bytes, record + 32), Get64(bytes, record + 40), Get64(bytes, record + 48)};
  }
  if (!Fits(directory.offset, directory.size, end)) return std::nullopt;
  return directory;
}

/// Replaces the 32-bit sizes and offset that overflowed with their values from the ZIP64 extra
/// field; false when the field is missing or short.
bool ApplyZip64Extra(std::string_view extra, uint64_t& size, uint64_t& packedSize,
                     uint64_t& localHeader) {
  constexpr uint64_t kOverflow = 0xFFFFFFFF;
  if (size != kOverflow && packedSize != kOverflow && localHeader != kOverflow) return true;
  for (size_t at = 0; at + 4 <= extra.size();) {
    const uint32_t id = Get16(extra, at);
    const size_t length = Get16(extra, at + 2);
    if (length > extra.size() - at - 4) return false;
    if (id == kZip64ExtraId) {
      std::string_view field = extra.substr(at + 4, length);
      for (uint64_t* value : {&size, &packedSize, &localHeader}) {
        if (*value != kOverflow) continue;
        if (field.size() < 8) return false;
        *value = Get64(field, 0);
        field.remove_prefix(8);
      }
      return true;
    }
    at += 4 + length;
  }
  return false;
}

/// Inflates raw deflate data into `out`, which holds exactly the bytes it must make. The whole
/// member is in memory, so one call of a whole-buffer inflater (about twice as fast as zlib's
/// streaming one) does it.
bool Inflate(std::string_view packed, std::string& out) {
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!inflater) return false;
  size_t made = 0;
  // Data that ends early or holds more than was declared fails, and so does less than declared.
  return libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(),
                                       out.size(), &made) == LIBDEFLATE_SUCCESS &&
         made == out.size();
}

}  // namespace

bool TZipReader::Open(const std::filesystem::path& path) {
  Close();
  size_t size = 0;
  if (!ReadFile(path, file_, size)) {
    Close();
    return false;
  }
  bytes_ = std::string_view(file_.get(), size);
  if (ReadDirectory()) return true;
  Close();
  return false;
}

void TZipReader::Close() {
  members_.clear();
  comment_ = {};
  bytes_ = {};
  file_.reset();
}

/// Takes the last end record whose comment reaches the end of the file and that describes a
/// readable central directory, or failing that the last that describes one: a comment may
/// itself hold the signature's bytes, and some tools append bytes after the archive.
bool TZipReader::ReadDirectory() {
  if (bytes_.size() < kEndSize) return false;
  const size_t lowest = bytes_.size() - std::min(bytes_.size(), kEndSize + 0xFFFF);
  // Each try may read a whole directory: a tail full of forged end records pointing into a
  // big directory must not cost its size times their number.
  int triesLeft = kMaxEndRecordTries;
  for (const bool exactEnd : {true, false}) {
    for (size_t end = bytes_.size() - kEndSize + 1; end-- > lowest && triesLeft > 0;) {
      if (Get32(bytes_, end) != kEndSignature) continue;
      const size_t commentAt = end + kEndSize;
      const size_t commentLength = Get16(bytes_, end + 20);
      if (exactEnd && commentAt + commentLength != bytes_.size()) continue;
      --triesLeft;
      if (!ReadDirectoryAt(end)) continue;
      comment_ = bytes_.substr(commentAt, commentLength);  // cut short at the file's end
      return true;
    }
  }
  members_.clear();
  return false;
}

bool TZipReader::ReadDirectoryAt(size_t end) {
  const auto directory = DirectoryOf(bytes_, end);
  if (!directory) return false;
  // Every central record takes at least its fixed part, so a forged count cannot make us
  // reserve more than the directory's own size.
  if (directory->count > directory->size / kCentralSize) return false;
  members_.clear();
  members_.reserve(static_cast<size_t>(directory->count));
  const std::string_view records = bytes_.substr(directory->offset, directory->size);
  size_t at = 0;
  for (uint64_t i = 0; i < directory->count; ++i) {
    if (!Fits(at, kCentralSize, records.size()) || Get32(records, at) != kCentralSignature)
      return false;
    const size_t nameLength = Get16(records, at + 28);
    const size_t extraLength = Get16(records, at + 30);
    const size_t commentLength = Get16(records, at + 32);
    const size_t variable = nameLength + extraLength + commentLength;
    if (!Fits(at + kCentralSize, variable, records.size()) || Get16(records, at + 34) != 0)
      return false;
    TMember member;
    member.flags = static_cast<uint16_t>(Get16(records, at + 8));
    member.method = static_cast<uint16_t>(Get16(records, at + 10));
    member.crc = Get32(records, at + 16);
    member.packedSize = Get32(records, at + 20);
    member.size = Get32(records, at + 24);
    member.localHeader = Get32(records, at + 42);
    const std::string_view name = records.substr(at + kCentralSize, nameLength);
    member.rawName = name.substr(0, name.find('\0'));
    if (!ApplyZip64Extra(records.substr(at + kCentralSize + nameLength, extraLength), member.size,
                         member.packedSize, member.localHeader))
      return false;
    members_.push_back(member);
    at += kCentralSize + variable;
  }
  return true;
}

int32_t TZipReader::MemberCount() const {
  return static_cast<int32_t>(
      std::min<size_t>(members_.size(), std::numeric_limits<int32_t>::max()));
}

std::string_view TZipReader::MemberRawName(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= members_.size()) return {};
  return members_[static_cast<size_t>(index)].rawName;
}

std::optional<std::string> TZipReader::Extract(int32_t index, size_t maxSize) const {
  if (index < 0 || static_cast<size_t>(index) >= members_.size()) return std::nullopt;
  const TMember& member = members_[static_cast<size_t>(index)];
  if (member.flags & kEncryptedFlag) return std::nullopt;
  if (member.method != kStored && member.method != kDeflated) return std::nullopt;
  if (member.size > maxSize) return std::nullopt;
  if (member.method == kStored && member.size != member.packedSize) return std::nullopt;
  if (member.method == kDeflated && member.size / kMaxDeflateRatio > member.packedSize + 2)
    return std::nullopt;

  // The local header may carry a different extra field than the central one; only its
  // lengths are read, the sizes are the central directory's.
  const uint64_t local = member.localHeader;
  if (!Fits(local, kLocalSize, bytes_.size()) || Get32(bytes_, local) != kLocalSignature)
    return std::nullopt;
  const uint64_t dataAt = local + kLocalSize + Get16(bytes_, local + 26) + Get16(bytes_, local + 28);
  if (!Fits(dataAt, member.packedSize, bytes_.size())) return std::nullopt;
  const std::string_view packed = bytes_.substr(dataAt, member.packedSize);

  std::optional<std::string> data;
  try {
    if (member.method == kStored) {
      data.emplace(packed);
    } else {
      data.emplace(member.size, '\0');
      if (!Inflate(packed, *data)) return std::nullopt;
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  const uint32_t crc = libdeflate_crc32(0, data->data(), data->size());
  if (crc != member.crc) return std::nullopt;
  return data;
}

std::string_view TZipReader::Comment() const {
  return comment_;
}

}  // namespace trelvan
