/*
 * Applies a patch with mGBA's own patch code, which gives the tests a second opinion on patch
 * files. Both functions load the patch for a single call and return nothing if mGBA does not
 * accept it.
 */
#include "mgba_patch.h"

// mGBA's headers are C; they stay in this file.
#include <mgba-util/common.h>
#include <mgba-util/patch.h>
#include <mgba-util/vfs.h>

namespace trelvan::test {
namespace {

/// A loaded patch over a memory file, closed on every way out.
class TMgbaPatch final {
 public:
  // The memory file refers to the caller's bytes, so they must outlive this object.
  explicit TMgbaPatch(std::string_view bytes)
      : file_(VFileFromConstMemory(bytes.data(), bytes.size())) {
    loaded_ = file_ && loadPatch(file_, &patch_);
  }
  ~TMgbaPatch() {
    if (file_) file_->close(file_);
  }
  TMgbaPatch(const TMgbaPatch&) = delete;
  TMgbaPatch& operator=(const TMgbaPatch&) = delete;

  bool Loaded() const { return loaded_; }
  Patch& Get() { return patch_; }

 private:
  VFile* file_;
  Patch patch_{};
  bool loaded_ = false;
};

}  // namespace

std::optional<std::string> ApplyWithMgba(std::string_view patch, std::string_view source,
                                         size_t outputSize) {
  TMgbaPatch loaded(patch);
  if (!loaded.Loaded()) return std::nullopt;
  // The filler makes bytes that the patch code leaves unwritten show up as A5 instead of passing
  // for zeros.
  std::string out(outputSize, '\xA5');
  if (!loaded.Get().applyPatch(&loaded.Get(), source.data(), source.size(), out.data(), out.size()))
    return std::nullopt;
  return out;
}

std::optional<size_t> MgbaOutputSize(std::string_view patch, size_t sourceSize) {
  TMgbaPatch loaded(patch);
  if (!loaded.Loaded()) return std::nullopt;
  return loaded.Get().outputSize(&loaded.Get(), sourceSize);
}

}  // namespace trelvan::test
