#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/project.h"

namespace trelvan {

/// Loads a ROM file into the project's tpROM, zero-filled up to `minimumSize` when the file is
/// shorter (-1 or any negative value: no minimum). An empty `fileName` means the project's
/// tpSourceROM, which must then name an existing file. Any image the project held is released
/// first. Problems are reported as errors (to the message area when `toList`) and give false;
/// tpROM is then empty. Files larger than tpROMSize can count are refused.
bool LoadROMImage(TProject& project, bool toList, const std::u16string& fileName,
                  int32_t minimumSize);

/// The whole of a regular file no larger than a ROM image can be, zero-filled up to
/// `minimumSize`; false (and `image` unspecified) when it cannot be read. FIFOs and folders are
/// refused without waiting on them.
bool ReadRomFile(const std::u16string& fileName, int32_t minimumSize, std::vector<uint8_t>& image);

/// Frees the project's ROM image, if any.
void ReleaseROMImage(TProject& project);

/// True when `fileName` names an existing file (not a folder). Otherwise reports an error: the
/// file was not found, or, for an empty name, the field `label` ("tpSourceROM",
/// "tpDestinationROM") is empty.
bool CheckFileName(const std::u16string& label, const std::u16string& fileName, bool toList);

/// Releases the project's ROM image when the operation that holds it ends, whichever way it
/// ends. Must not outlive the project.
class TROMImageGuard final {
 public:
  explicit TROMImageGuard(TProject& project) : project_(project) {}
  ~TROMImageGuard() { ReleaseROMImage(project_); }
  TROMImageGuard(const TROMImageGuard&) = delete;
  TROMImageGuard& operator=(const TROMImageGuard&) = delete;

  /// LoadROMImage for the guarded project.
  bool Load(bool toList, const std::u16string& fileName, int32_t minimumSize) {
    return LoadROMImage(project_, toList, fileName, minimumSize);
  }

 private:
  TProject& project_;
};

}  // namespace trelvan
