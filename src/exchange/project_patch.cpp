#include "exchange/project_patch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>

#include "exchange/patch_file.h"
#include "support/files.h"
#include "support/format.h"

namespace trelvan {
namespace {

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

/// The whole of a regular file no larger than a ROM image can be.
bool ReadRomFile(const std::u16string& fileName, std::string& bytes) {
  if (fileName.empty() || fileName.find(u'\0') != std::u16string::npos) return false;
  // Non-blocking, so that a FIFO cannot hang the program before it is refused.
  TFileDescriptor file(
      ::open(ToFileSystemPath(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size < 0 || info.st_size > std::numeric_limits<int32_t>::max()) return false;
  const auto size = static_cast<size_t>(info.st_size);
  try {
    bytes.assign(size, '\0');
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // a file that shrinks while it is read is unreadable too
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool CreateProjectPatch(const TProject& project, const std::u16string& patchFile,
                        std::u16string& error) {
  if (PatchFormatOf(patchFile) == pfUnknown) {
    error = UnknownPatchFormatText(patchFile);
    return false;
  }
  std::string source;
  if (!ReadRomFile(project.tpSourceROM, source)) {
    error = FormatW(u"Cannot read the source ROM \"%s\".", {project.tpSourceROM});
    return false;
  }
  std::string target;
  if (!ReadRomFile(project.tpDestinationROM, target)) {
    error = FormatW(u"Cannot read the destination ROM \"%s\".", {project.tpDestinationROM});
    return false;
  }
  return WritePatchFile(patchFile, source, target, error);
}

}  // namespace trelvan
