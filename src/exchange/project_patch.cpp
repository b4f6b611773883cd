/*
 * Loads both ROM files of a project from disk and hands their bytes to WritePatchFile. Changes
 * that exist only in the project's memory are therefore not part of the patch.
 */
#include "exchange/project_patch.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "exchange/patch_file.h"
#include "model/rom_image.h"
#include "support/files.h"
#include "support/format.h"

namespace trelvan {
namespace {

// The view borrows the vector's memory, so the vector must stay alive and unchanged while it is
// used.
std::string_view BytesOf(const std::vector<uint8_t>& image) {
  return {reinterpret_cast<const char*>(image.data()), image.size()};
}

}  // namespace

bool CreateProjectPatch(const TProject& project, const std::u16string& patchFile,
                        std::u16string& error, std::u16string* warning) {
  if (warning) warning->clear();
  // WritePatchFile would refuse this name too, but only after both ROMs had been read.
  if (PatchFormatOf(patchFile) == pfUnknown) {
    error = UnknownPatchFormatText(patchFile);
    return false;
  }
  std::vector<uint8_t> source;
  if (!ReadRomFile(project.tpSourceROM, -1, source)) {
    error = FormatW(u"Cannot read the source ROM \"%s\".", {project.tpSourceROM});
    return false;
  }
  std::vector<uint8_t> target;
  if (!ReadRomFile(project.tpDestinationROM, -1, target)) {
    error = FormatW(u"Cannot read the destination ROM \"%s\".", {project.tpDestinationROM});
    return false;
  }
  return WritePatchFile(patchFile, BytesOf(source), BytesOf(target), error, warning);
}

}  // namespace trelvan
