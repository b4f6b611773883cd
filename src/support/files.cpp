/*
 * Answers file-system questions for wide path texts and reports file-system failures through
 * return values. Paths from callers pass through ToFileSystemPath before std::filesystem sees
 * them, and names read from disk come back through FromUtf8. FindFiles splits its pattern into
 * folder and mask, filters entries by name and then by attributes, and packs the write time with
 * DosDateTime. IgnoreFileSizeSignal stands apart: it changes a setting of the whole process.
 */
#include "support/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <ctime>
#include <system_error>

#include "support/paths.h"
#include "support/utf.h"

namespace trelvan {
namespace {

namespace fs = std::filesystem;

char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
}

// Whole-name match with "*" and "?", the way file searches read their patterns.
bool GlobMatch(std::u16string_view name, std::u16string_view pattern) {
  // Greedy scan with one fallback point: starP is the last asterisk and starN the name position
  // where its rest is tried. On a mismatch the asterisk takes one more character and matching
  // resumes behind it. For name "abcb" and pattern "*b" the first b matches too early, so the scan
  // goes back to c and succeeds on the last b.
  size_t n = 0;
  size_t p = 0;
  size_t starP = std::u16string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == u'?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool NameMatches(std::u16string_view name, std::u16string_view pattern) {
  if (GlobMatch(name, pattern)) return true;
  return name.find(u'.') == std::u16string_view::npos &&
         GlobMatch(std::u16string(name) + u'.', pattern);
}

// 2024-03-05 14:30:10 packs to date 0x5865 (44, 3, 5) and time 0x73C5 (14, 30, 5), so 0x586573C5.
// Odd seconds are rounded down. With the year on top, packed values compare in time order as
// unsigned numbers. A failed conversion gives 0.
uint32_t DosDateTime(const struct timespec& modified) {
  struct tm local {};
  const time_t seconds = modified.tv_sec;
  if (!localtime_r(&seconds, &local)) return 0;
  const int year = local.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
  if (year > 2107) {
    return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
  }
  const uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) |
                        (static_cast<uint32_t>(local.tm_mon + 1) << 5) |
                        static_cast<uint32_t>(local.tm_mday);
  const uint32_t time = (static_cast<uint32_t>(local.tm_hour) << 11) |
                        (static_cast<uint32_t>(local.tm_min) << 5) |
                        static_cast<uint32_t>(local.tm_sec / 2);
  return (date << 16) | time;
}

}  // namespace

fs::path ToFileSystemPath(std::u16string_view path) {
  std::u16string text(path);
  for (char16_t& c : text) {
    if (c == u'\\') c = u'/';
  }
  return fs::path(ToUtf8(text));
}

bool FileExists(std::u16string_view fileName) {
  if (fileName.empty()) return false;
  std::error_code error;
  // The error_code overload keeps a failed lookup from throwing. Links are followed, so a dangling
  // one counts as missing.
  const fs::file_status status = fs::status(ToFileSystemPath(fileName), error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

bool DirectoryExists(std::u16string_view folder) {
  if (folder.empty()) return false;
  std::error_code error;
  return fs::is_directory(ToFileSystemPath(folder), error);
}

bool ForceFolders(std::u16string_view fileName) {
  std::u16string folder = ExtractFilePath(fileName);
  if (folder.empty()) return true;
  // Walk behind the root ("/", "C:\" or "\\server\share\") and make sure of each folder.
  size_t start = 0;
  if (folder.size() >= 2 && folder[0] == u'\\' && folder[1] == u'\\') {
    start = 2;
    for (int parts = 0; parts < 2 && start < folder.size(); ++parts) {
      while (start < folder.size() && folder[start] != u'\\' && folder[start] != u'/') ++start;
      if (start < folder.size()) ++start;
    }
  } else if (folder.size() >= 3 && folder[1] == u':') {
    start = 3;
  } else if (folder[0] == u'/' || folder[0] == u'\\') {
    start = 1;
  }
  // Each separator closes one folder: "a\b\" checks "a", then "a\b". Starting behind the root
  // matters, since the prefix before a leading "/" is empty and could not be created.
  for (size_t i = start; i < folder.size(); ++i) {
    if (folder[i] != u'/' && folder[i] != u'\\') continue;
    const fs::path part = ToFileSystemPath(std::u16string_view(folder).substr(0, i));
    std::error_code error;
    if (fs::is_directory(part, error)) continue;
    fs::create_directory(part, error);
    // The folder is looked up again instead of relying on the result of the creation, so one that
    // another process made in between counts as success.
    if (!fs::is_directory(part, error)) return false;
  }
  return true;
}

std::u16string UsablePath(std::u16string_view path) {
  return FileExists(path) ? std::u16string(path) : std::u16string();
}

std::u16string ProgramFileName() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return FromUtf8(std::string_view(buffer.data(), static_cast<size_t>(length)));
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<TFoundFile> FindFiles(std::u16string_view pattern, uint32_t attributes) {
  std::vector<TFoundFile> found;
  const std::u16string folder = ExtractFilePath(pattern);
  const std::u16string mask = ExtractFileName(pattern);
  const fs::path folderPath = folder.empty() ? fs::path(".") : ToFileSystemPath(folder);
  std::error_code error;
  fs::directory_iterator it(folderPath, error);
  if (error) return found;
  // Read-only is not in this mask, so that bit alone never drops an entry. With attributes 0x10
  // the mask is 0x0E, and a folder ".x" carrying 0x12 is dropped for its hidden bit.
  const uint32_t excluding = (faHidden | faSysFile | faVolumeID | faDirectory) & ~attributes;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::u16string name = FromUtf8(it->path().filename().string());
    if (name == u"." || name == u".." || !NameMatches(name, mask)) continue;
    // stat follows links, so a link to a folder is listed as a folder.
    struct stat info {};
    if (stat(it->path().c_str(), &info) != 0) continue;  // e.g. a dangling link
    TFoundFile entry;
    entry.Name = name;
    if (S_ISDIR(info.st_mode)) entry.Attributes |= faDirectory;
    if (!name.empty() && name[0] == u'.') entry.Attributes |= faHidden;
    if ((info.st_mode & S_IWUSR) == 0) entry.Attributes |= faReadOnly;
    if (entry.Attributes & excluding) continue;
    entry.Size = S_ISDIR(info.st_mode) ? 0 : static_cast<int64_t>(info.st_size);
    entry.DosTime = DosDateTime(info.st_mtim);
    found.push_back(std::move(entry));
  }
  return found;
}

}  // namespace trelvan
