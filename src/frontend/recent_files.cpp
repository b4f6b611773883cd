/*
 * Keeps a short list of paths ordered by last use, where paths that differ only in letter case
 * count as one. Load replaces the list from a fixed array, dropping files that are gone. Stored
 * pads it back out with empty strings, which the next Load skips.
 */
#include "frontend/recent_files.h"

#include <algorithm>

#include "support/files.h"
#include "support/paths.h"
#include "support/upper_case.h"

namespace trelvan {
namespace {

bool IsProjectArchive(const std::u16string& fileName) {
  return SameTextW(ExtractFileExt(fileName), u".tpx");
}

}  // namespace

void TRecentFiles::Load(const std::array<std::u16string, kCapacity>& stored) {
  items_.clear();
  for (const std::u16string& fileName : stored) {
    if (fileName.empty() || !FileExists(fileName)) continue;
    const bool repeat = std::any_of(items_.begin(), items_.end(),
                                    [&](const auto& item) { return SameTextW(item, fileName); });
    if (!repeat) items_.push_back(fileName);
  }
}

std::array<std::u16string, TRecentFiles::kCapacity> TRecentFiles::Stored() const {
  std::array<std::u16string, kCapacity> stored;
  std::copy(items_.begin(), items_.end(), stored.begin());
  return stored;
}

bool TRecentFiles::Add(const std::u16string& fileName) {
  if (!IsProjectArchive(fileName)) return false;
  const auto listed = std::find_if(items_.begin(), items_.end(),
                                   [&](const auto& item) { return SameTextW(item, fileName); });
  if (listed != items_.end()) {
    // The same spelling at the head changes nothing; another letter case falls through, so the
    // newest spelling replaces the old one.
    if (listed == items_.begin() && *listed == fileName) return false;
    items_.erase(listed);
  }
  items_.insert(items_.begin(), fileName);
  if (items_.size() > static_cast<size_t>(kCapacity)) items_.pop_back();
  return true;
}

}  // namespace trelvan
