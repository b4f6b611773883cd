#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trelvan {

// File-system questions on wide path texts. Paths are handed to the file system in UTF-8 with
// every backslash read as a folder separator, so a stored "tbl\a.tbl" finds "tbl/a.tbl".

/// The file-system path of a wide path text.
std::filesystem::path ToFileSystemPath(std::u16string_view path);

/// True when an entry of that name exists and is not a folder.
bool FileExists(std::u16string_view fileName);
/// True when a folder of that name exists.
bool DirectoryExists(std::u16string_view folder);

/// Creates every missing folder on the way to the file `fileName` (its last part is the file
/// and is not created). True when all of them exist afterwards; folders made before a failure
/// stay.
bool ForceFolders(std::u16string_view fileName);

/// The path itself when a file of that name exists; otherwise empty (there are no short 8.3
/// names to fall back on here).
std::u16string UsablePath(std::u16string_view path);

/// The full path of the running program's own file; empty when the system does not tell.
std::u16string ProgramFileName();

/// Makes a write past the file-size limit (RLIMIT_FSIZE) fail like a full disk, so that the
/// writer reports it and removes its temporary file, instead of the process being killed by
/// SIGXFSZ. Called once at start-up by each program.
void IgnoreFileSizeSignal();

/// Attributes of a found entry. Hidden means a name starting with a dot; system and volume
/// label never occur on Linux but keep their bits for callers that pass them.
enum TFileAttribute : uint32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

struct TFoundFile {
  std::u16string Name;  // the name only, without the folder
  int64_t Size = 0;
  uint32_t Attributes = 0;
  /// Last write in local time, packed the DOS way: date in the high 16 bits (years since 1980,
  /// month, day), time in the low 16 bits (hours, minutes, seconds / 2). Clamped to 1980-2107.
  uint32_t DosTime = 0;
};

/// The entries of the folder of `pattern` whose names match its name part ("*" any run, "?"
/// any one character, without regard to ASCII case; a name without a dot also matches with a
/// dot appended, so "*.*" lists everything). Entries carrying hidden, system, volume-label or
/// folder attributes that `attributes` lacks are left out; "." and ".." never appear. The
/// order is the file system's. A missing folder gives an empty list.
std::vector<TFoundFile> FindFiles(std::u16string_view pattern, uint32_t attributes);

}  // namespace trelvan
