#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trelvan {

/// Raised when a data file ends early or holds a count or length that the remaining bytes
/// cannot hold.
class EReadError final : public std::runtime_error {
 public:
  EReadError() : std::runtime_error("Read beyond end of data.") {}
};

/// Reads the little-endian integers and string forms of the project data file from a buffer it
/// does not own. Every length and count is checked against the bytes that remain before
/// anything is allocated, so a hostile file costs no more memory than its own size.
class TBinaryReader final {
 public:
  explicit TBinaryReader(std::string_view data) : data_(data) {}

  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  /// The next `count` bytes; raises EReadError when fewer remain.
  std::string_view ReadRaw(size_t count);
  int32_t ReadInt32();
  /// 0x01, a length and that many bytes; or the older form: bytes up to a 0x00 byte.
  std::string ReadMarkedBytes();
  /// The unit 0x0001, a length and that many bytes of UTF-8; or the older form: UTF-16 units up
  /// to a 0x0000 unit.
  std::u16string ReadMarkedWide();
  /// A length and that many bytes.
  std::string ReadCountedBytes();
  /// A record count, refused (EReadError) when it is negative or when that many records of at
  /// least `minRecordSize` bytes each cannot fit into what remains.
  int32_t ReadCount(size_t minRecordSize);

 private:
  /// A length that must fit into the remaining bytes; below 1 gives 0.
  size_t ReadLength();

  std::string_view data_;
  size_t pos_ = 0;
};

/// Builds a project data file in memory.
class TBinaryWriter final {
 public:
  void WriteRaw(std::string_view bytes) { data_.append(bytes); }
  void WriteInt32(int32_t value);
  /// Always the counted form: 0x01, the length, the bytes.
  void WriteMarkedBytes(std::string_view bytes);
  /// Always the counted form: the unit 0x0001, the length, the text as UTF-8.
  void WriteMarkedWide(std::u16string_view text);
  void WriteCountedBytes(std::string_view bytes);

  const std::string& Data() const { return data_; }
  std::string TakeData() { return std::move(data_); }

 private:
  std::string data_;
};

}  // namespace trelvan
