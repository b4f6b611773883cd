#include "model/rom_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "loc/message_table.h"
#include "support/format.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan {
namespace {

void ReportFileProblem(int32_t message, const std::u16string& argument, bool toList) {
  ReportMessage(mkError, u"", 0, toList, FormatMessageText(message, {argument}));
}

/// Closes a file descriptor on every way out.
class TFileDescriptor final {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool ReadRomFile(const std::u16string& fileName, int32_t minimumSize, std::vector<uint8_t>& image) {
  // A NUL inside the name would silently open a different, shorter path.
  if (fileName.find(u'\0') != std::u16string::npos) return false;
  // Non-blocking, so that a FIFO given as a ROM cannot hang the program before it is refused.
  TFileDescriptor file(::open(ToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size < 0 || info.st_size > std::numeric_limits<int32_t>::max()) return false;
  const size_t fileSize = static_cast<size_t>(info.st_size);
  const size_t imageSize =
      minimumSize > 0 ? std::max(fileSize, static_cast<size_t>(minimumSize)) : fileSize;
  try {
    image.assign(imageSize, 0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  size_t done = 0;
  while (done < fileSize) {
    const ssize_t got = ::read(file.get(), image.data() + done, fileSize - done);
    if (got < 0 && errno == EINTR) continue;
    // A file that shrinks while it is read is as unreadable as one that fails.
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

namespace {

bool IsExistingFile(const std::u16string& fileName) {
  if (fileName.find(u'\0') != std::u16string::npos) return false;
  struct stat info {};
  return ::stat(ToUtf8(fileName).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

bool LoadROMImage(TProject& project, bool toList, const std::u16string& fileName,
                  int32_t minimumSize) {
  ReleaseROMImage(project);
  std::u16string name = fileName;
  if (name.empty()) {
    if (!CheckFileName(u"tpSourceROM", project.tpSourceROM, toList)) return false;
    name = project.tpSourceROM;
  }
  std::vector<uint8_t> image;
  if (!ReadRomFile(name, minimumSize, image)) {
    ReportFileProblem(msg::LoadFileError, name, toList);
    return false;
  }
  project.tpROM = std::move(image);
  return true;
}

void ReleaseROMImage(TProject& project) {
  // swap, not clear: the memory itself has to go.
  std::vector<uint8_t>().swap(project.tpROM);
}

bool CheckFileName(const std::u16string& label, const std::u16string& fileName, bool toList) {
  if (fileName.empty()) {
    ReportFileProblem(msg::FileNameFieldIsEmpty, label, toList);
    return false;
  }
  if (!IsExistingFile(fileName)) {
    ReportFileProblem(msg::FileNotFound, fileName, toList);
    return false;
  }
  return true;
}

}  // namespace trelvan
