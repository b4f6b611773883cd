/*
 * Reads and writes little-endian integers and length-prefixed values of a binary data file. The
 * reader moves pos_ forward through its data and throws EReadError when a fixed-size or counted
 * value runs past the end. Marked values are written in the counted form, but the reader also
 * accepts text ended by a zero or by the end of the data.
 */
#include "project/binary_stream.h"

#include <limits>
#include <stdexcept>

#include "support/utf.h"

namespace trelvan {

std::string_view TBinaryReader::ReadRaw(size_t count) {
  // Checked before pos_ moves, so a failed read consumes nothing here.
  if (count > Remaining()) throw EReadError();
  const std::string_view bytes = data_.substr(pos_, count);
  pos_ += count;
  return bytes;
}

int32_t TBinaryReader::ReadInt32() {
  const std::string_view bytes = ReadRaw(4);
  uint32_t value = 0;
  // Starts at the highest byte: 2C 01 00 00 gives 300. The uint8_t cast prevents sign extension.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return static_cast<int32_t>(value);
}

size_t TBinaryReader::ReadLength() {
  const int32_t length = ReadInt32();
  // A negative length counts as empty, like 0.
  if (length < 1) return 0;
  if (static_cast<size_t>(length) > Remaining()) throw EReadError();
  return static_cast<size_t>(length);
}

std::string TBinaryReader::ReadMarkedBytes() {
  std::string value;
  while (!AtEnd()) {
    const char byte = data_[pos_++];
    if (byte == 0x00) break;
    // The counted value replaces anything collected so far.
    if (byte == 0x01) return std::string(ReadRaw(ReadLength()));
    value.push_back(byte);
  }
  return value;
}

std::u16string TBinaryReader::ReadMarkedWide() {
  std::u16string value;
  // A single leftover byte ends the text and stays unread.
  while (Remaining() >= 2) {
    const std::string_view unitBytes = ReadRaw(2);
    const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(unitBytes[0]) |
                                                (static_cast<uint8_t>(unitBytes[1]) << 8));
    if (unit == 0x0000) break;
    // The length counts UTF-8 bytes, not 16-bit units.
    if (unit == 0x0001) return FromUtf8(ReadRaw(ReadLength()));
    value.push_back(unit);
  }
  return value;
}

std::string TBinaryReader::ReadCountedBytes() {
  return std::string(ReadRaw(ReadLength()));
}

int32_t TBinaryReader::ReadCount(size_t minRecordSize) {
  const int32_t count = ReadInt32();
  if (count < 0) throw EReadError();
  // Dividing avoids an overflowing product: 100 bytes left and 12-byte records allow a count of at
  // most 8.
  if (minRecordSize > 0 && static_cast<size_t>(count) > Remaining() / minRecordSize)
    throw EReadError();
  return count;
}

void TBinaryWriter::WriteInt32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                         static_cast<char>((bits >> 16) & 0xFF),
                         static_cast<char>((bits >> 24) & 0xFF)};
  data_.append(bytes, 4);
}

void TBinaryWriter::WriteMarkedBytes(std::string_view bytes) {
  data_.push_back(0x01);
  WriteCountedBytes(bytes);
}

void TBinaryWriter::WriteMarkedWide(std::u16string_view text) {
  // Second half of the 16-bit marker 0x0001 that ReadMarkedWide expects.
  data_.push_back(0x01);
  data_.push_back(0x00);
  WriteCountedBytes(ToUtf8(text));
}

void TBinaryWriter::WriteCountedBytes(std::string_view bytes) {
  // A value above 2 GiB cannot be stored in the length field; the caller never builds one.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("Value too long for the data file.");
  WriteInt32(static_cast<int32_t>(bytes.size()));
  data_.append(bytes);
}

}  // namespace trelvan
