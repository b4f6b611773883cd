/*
 * Gives the project tests their plug-in set-up, data file bytes laid out by hand, and ZIP writing
 * and reading apart from the project's own archive functions. Put16 and Put32 write numbers low
 * byte first and Get16 and Get32 take them back; the data file builder and the ZIP functions rest
 * on them. BuildZip and ReadZipDirectory work on bytes in memory and deal in raw header fields,
 * while ReadZipMembers lets libzip unpack a file on disk.
 */
#include "project/project_test_support.h"

#include <zip.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "plugins/plugin_host.h"
#include "support/code_pages.h"
#include "support/utf.h"

namespace trelvan::test {
namespace {

// Shifts give the same order on every host: 0x0410 becomes 10 04. Bits above the low 16 are
// dropped.
void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// Going through uint8_t stops a byte of 80h or more from being sign-extended where char is signed.
// The caller has to make sure that two bytes are there.
uint32_t Get16(std::string_view in, size_t at) {
  return static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8);
}
uint32_t Get32(std::string_view in, size_t at) {
  return Get16(in, at) | (Get16(in, at + 2) << 16);
}

}  // namespace

std::string RawDeflate(std::string_view data) {
  z_stream stream{};
  // Negative window bits make zlib write bare deflate data with a window of 2^15 bytes, without
  // header or checksum, as ZIP members need it.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case, so that a single deflate call with Z_FINISH can end the stream;
  // total_out then gives the real length.
  std::string out(deflateBound(&stream, data.size()) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

ProjectEnvironment::ProjectEnvironment()
    : previousFolder_(SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"))) {
  if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
  LoadPlugins(NewCurrentPlugins());
}

ProjectEnvironment::~ProjectEnvironment() {
  ReleaseCurrentPlugins();
  SetPluginProgramFolder(previousFolder_);
}

DataBytes& DataBytes::Raw(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}
DataBytes& DataBytes::Int(int32_t value) {
  Put32(bytes_, static_cast<uint32_t>(value));
  return *this;
}
// The length is a 32-bit number, so Marked("AB") appends 01, then 02 00 00 00, then 41 42.
DataBytes& DataBytes::Marked(std::string_view bytes) {
  bytes_.push_back('\x01');
  return Counted(bytes);
}
DataBytes& DataBytes::ZeroEnded(std::string_view bytes) {
  bytes_.append(bytes);
  bytes_.push_back('\0');
  return *this;
}
// The mark takes two bytes and the length counts UTF-8 bytes, not characters: Ж gives 01 00, then
// 02 00 00 00, then D0 96.
DataBytes& DataBytes::MarkedWide(std::string_view utf8) {
  Put16(bytes_, 1);
  return Counted(utf8);
}
DataBytes& DataBytes::Utf16Ended(std::u16string_view text) {
  for (char16_t unit : text) Put16(bytes_, unit);
  Put16(bytes_, 0);
  return *this;
}
DataBytes& DataBytes::Counted(std::string_view bytes) {
  Int(static_cast<int32_t>(bytes.size()));
  bytes_.append(bytes);
  return *this;
}

std::string BuildZip(const std::vector<ZipEntry>& entries, std::string_view comment) {
  std::string out, directory;
  for (const ZipEntry& entry : entries) {
    const std::string stored = entry.deflate ? RawDeflate(entry.data) : entry.data;
    // Taken over the plain data, also when the member is deflated, as ZIP defines it.
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                    static_cast<uInt>(entry.data.size())));
    const uint32_t size = entry.forgedSize.value_or(static_cast<uint32_t>(entry.data.size()));
    const uint16_t method = entry.deflate ? 8 : 0;
    const auto offset = static_cast<uint32_t>(out.size());
    // The run of fields that both headers share in the same order. The central header puts the
    // version made by before it, and comment length, disk, attributes and offset after it.
    auto common = [&](std::string& header) {
      Put16(header, 20);  // version needed
      Put16(header, 0);   // general purpose flags
      Put16(header, method);
      Put16(header, 0);     // time
      // The date packs the year since 1980, the month and the day: 0 years, 1 << 5 for January,
      // plus day 1 make 0x21.
      Put16(header, 0x21);  // date: 1980-01-01
      Put32(header, crc);
      Put32(header, static_cast<uint32_t>(stored.size()));
      Put32(header, size);
      Put16(header, static_cast<uint32_t>(entry.rawName.size()));
      Put16(header, 0);  // extra field length
    };
    Put32(out, 0x04034b50);
    common(out);
    out += entry.rawName;
    out += stored;

    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // version made by
    common(directory);
    Put16(directory, 0);  // comment length
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += entry.rawName;
  }
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  // The two zeros are disk numbers, and the member count is written twice, for this disk and for
  // the whole archive.
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, static_cast<uint32_t>(comment.size()));
  out += comment;
  return out;
}

std::optional<ZipDirectory> ReadZipDirectory(std::string_view archive) {
  if (archive.size() < 22) return std::nullopt;
  // An end record takes 22 bytes plus its comment, so the search starts at the last place it can
  // be and walks back: a 10-byte comment needs 10 steps.
  size_t end = archive.size() - 22;
  while (Get32(archive, end) != 0x06054b50) {
    if (end == 0) return std::nullopt;
    --end;
  }
  ZipDirectory result;
  const uint32_t count = Get16(archive, end + 10);
  size_t at = Get32(archive, end + 16);
  const uint32_t commentLength = Get16(archive, end + 20);
  result.comment = std::string(archive.substr(end + 22, commentLength));
  for (uint32_t i = 0; i < count; ++i) {
    // A central header has a fixed part of 46 bytes. The check keeps the reads of its fields
    // inside the archive, and substr shortens a name that would run past the end.
    if (at + 46 > archive.size() || Get32(archive, at) != 0x02014b50) return std::nullopt;
    ZipDirectoryEntry entry;
    entry.flags = static_cast<uint16_t>(Get16(archive, at + 8));
    entry.method = static_cast<uint16_t>(Get16(archive, at + 10));
    entry.uncompressedSize = Get32(archive, at + 24);
    const uint32_t nameLength = Get16(archive, at + 28);
    const uint32_t extraLength = Get16(archive, at + 30);
    const uint32_t entryCommentLength = Get16(archive, at + 32);
    entry.rawName = std::string(archive.substr(at + 46, nameLength));
    result.entries.push_back(entry);
    at += 46 + nameLength + extraLength + entryCommentLength;
  }
  return result;
}

std::vector<std::pair<std::string, std::string>> ReadZipMembers(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::string>> members;
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!archive) return members;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat);
    // Starts as NUL bytes, so a member that cannot be opened is still listed, with its full size
    // in NULs, and the later members keep their index.
    std::string data(stat.size, '\0');
    zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (member) {
      zip_fread(member, data.data(), stat.size);
      zip_fclose(member);
    }
    members.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW),
                         std::move(data));
  }
  zip_discard(archive);
  return members;
}

std::u16string WidePath(const std::filesystem::path& path) {
  return FromUtf8(path.string());
}

std::u16string WideFolder(const std::filesystem::path& folder) {
  std::u16string text = WidePath(folder);
  if (text.empty() || text.back() != u'/') text += u'/';
  return text;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace trelvan::test
