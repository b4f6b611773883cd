#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "insert/insert_engine.h"
#include "model/project.h"
#include "plugins/plugin_host.h"

namespace trelvan {

/// Whether a group's text would find room if it were inserted now.
struct TGroupFit {
  bool fits = true;
  int64_t freeBytes = 0;     ///< room the text leaves in the group's ranges
  int64_t missingBytes = 0;  ///< what the text lacks, 0 when it fits
};

/// A copy of what the insertion of one group reads: the group with its lists, pointers and
/// translations, the tables they encode with, and the project's settings. It shares nothing with
/// the project, so a trial run may read it on another thread while the project is edited.
class TGroupSnapshot final {
 public:
  /// Begins the copy of `group` of `project`: its ranges, lists and settings. Its pointers follow
  /// through CopyMore, so a large group can be copied between other work of the same thread.
  TGroupSnapshot(const TProject& project, const TGroup& group, TEncodeMode encodeMode);
  TGroupSnapshot(const TGroupSnapshot&) = delete;
  TGroupSnapshot& operator=(const TGroupSnapshot&) = delete;

  /// Copies up to `pointers` more pointers, of each string only what the insertion encodes;
  /// true once the copy is whole. Until then the group must stay as it was when the copy began.
  bool CopyMore(int32_t pointers);

  /// Lends the run the image buffer of an earlier run: a large image is then neither mapped nor
  /// faulted in again, which would hold up every thread of the program that allocates meanwhile.
  void LendImage(std::vector<uint8_t> buffer) { scratch_.tpROM = std::move(buffer); }
  /// The image buffer, for the next run.
  std::vector<uint8_t> ReturnImage() { return std::move(scratch_.tpROM); }

  /// Runs the insertion engine over the whole copy into a scratch image: the destination ROM's
  /// bytes, or zeros when it cannot be read, with the group's ranges cleared as the insertion
  /// clears them. No file is written; the hooks are not called. Answers nothing when `stop` was set
  /// or a plug-in gave unusable data, or while the copy is not whole. Runs once: the copy holds the
  /// run's results afterwards. Reads nothing of the project.
  std::optional<TGroupFit> DryRun(const TDLLs& plugins, const std::atomic<bool>* stop);

 private:
  const TGroup* source_;
  TProject scratch_;
  TGroup* group_ = nullptr;
  std::unordered_map<const TTable*, TTable*> tableCopies_;
  int32_t list_ = 0;     ///< of the source's list whose pointers are being copied
  int32_t pointer_ = 0;  ///< the next one of that list to copy
  bool whole_ = false;
  TEncodeMode encodeMode_;
};

}  // namespace trelvan
