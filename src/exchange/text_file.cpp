/*
 * Reads and writes text files in a chosen code page. Both directions use the same flags, which
 * lets EncodeTextFile check its own result by decoding it again.
 */
#include "exchange/text_file.h"

#include <filesystem>
#include <fstream>

#include "project/atomic_file.h"
#include "support/files.h"
#include "support/text_reader_writer.h"

namespace trelvan {
namespace {

// Far beyond any script a game holds; a larger file is a wrong choice, not text to paste.
constexpr std::uintmax_t kLargestTextFile = 256u << 20;

uint32_t Flags(uint32_t codePage) {
  return TextFlags(codePage, true, false);
}

}  // namespace

std::optional<std::u16string> ReadTextFile(const std::u16string& fileName, uint32_t codePage) {
  const std::filesystem::path path = ToFileSystemPath(fileName);
  std::error_code error;
  // Folders and devices are turned away before the size is asked for; the error code overloads
  // keep a missing file from throwing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestTextFile) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  try {
    return ReadCodePagedText(ReadRestOfStream(file), Flags(codePage));
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

std::string EncodeTextFile(std::u16string_view text, uint32_t codePage) {
  std::string bytes = WriteCodePagedText(text, Flags(codePage));
  // A character the page lacks comes back different, so the comparison fails and the text is
  // encoded as UTF-8 instead. The check costs a full decode for each write.
  if (ReadCodePagedText(bytes, Flags(codePage)) == text) return bytes;
  return WriteCodePagedText(text, Flags(kCodePageUtf8));
}

bool WriteTextFile(const std::u16string& fileName, std::u16string_view text, uint32_t codePage) {
  return WriteFileAtomically(ToFileSystemPath(fileName), EncodeTextFile(text, codePage));
}

}  // namespace trelvan
