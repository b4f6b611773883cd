#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
  /// Copies `group` of `project`; of each string only what the insertion encodes.
  TGroupSnapshot(const TProject& project, const TGroup& group, TEncodeMode encodeMode);
  TGroupSnapshot(const TGroupSnapshot&) = delete;
  TGroupSnapshot& operator=(const TGroupSnapshot&) = delete;

  /// Runs the insertion engine over the copy into a scratch image: the destination ROM's bytes,
  /// or zeros when it cannot be read, with the group's ranges cleared as the insertion clears
  /// them. No file is written; the hooks are not called. Answers nothing when `stop` was set or
  /// a plug-in gave unusable data. Runs once: the copy holds the run's results afterwards.
  std::optional<TGroupFit> DryRun(const TDLLs& plugins, const std::atomic<bool>* stop);

 private:
  TProject scratch_;
  TGroup* group_ = nullptr;
  TEncodeMode encodeMode_;
};

}  // namespace trelvan
