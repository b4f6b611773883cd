#include "project/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace trelvan {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

/// Creates a new file beside `path` with a name nobody else uses; -1 when the folder refuses.
int CreateTemporary(const std::filesystem::path& path, std::string& tempName) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::string base = path.string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    tempName = base + suffix;
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
  // Saving through a symbolic link replaces the file it leads to, not the link.
  std::error_code error;
  std::filesystem::path path = requested;
  if (std::filesystem::is_symlink(requested, error)) {
    path = std::filesystem::weakly_canonical(requested, error);
    if (error) return false;
  }
  std::string tempName;
  const int fd = CreateTemporary(path, tempName);
  if (fd < 0) return false;

  bool ok = WriteAll(fd, bytes);
  struct stat old;
  if (ok && ::stat(path.c_str(), &old) == 0) {
    // Only a regular file is replaced; rename would also happily replace other things. A file
    // nobody may write to stays as it is, also for root: the user protected it.
    if (!S_ISREG(old.st_mode) || (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      ok = false;
    else
      (void)::fchmod(fd, old.st_mode & 07777);
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(tempName.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tempName.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here loses nothing already written.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace trelvan
