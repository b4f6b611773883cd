#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/load_hooks.h"

namespace trelvan {

/// What resolving a stored file name gives.
struct TResolvedFileName {
  bool ok = true;           ///< false: a required file is still missing, the load fails
  std::u16string fileName;  ///< the file found or chosen; empty when there is none
  bool replaced = false;    ///< the user chose another file, so the project counts as modified
  std::u16string report;    ///< the not-found text, when the stored file was not found
};

/// Finds the file that stored name bytes stand for. With a code page the bytes are decoded with
/// it; with 0 they are tried as UTF-8 and then in the system ANSI code page. Relative names
/// (also Windows ones with backslashes) are taken against `folder`. A missing file is reported
/// through `hooks`, whose questions are asked for a replacement. A required file still missing
/// fails.
TResolvedFileName ResolveFileName(std::string_view stored, const std::u16string& folder,
                                  uint32_t codePage, bool required, const TLoadHooks& hooks);

}  // namespace trelvan
