#pragma once

#include <cstdint>
#include <string>

#include "model/project.h"
#include "project/load_hooks.h"

namespace trelvan {

/// Why an import failed, for callers and tests that want more than the false result.
struct TLegacyImportFailure {
  /// "Invalid file format.", "Bad field value.", the not-found report of a missing file, the
  /// load error of an unreadable file; empty when the file is no legacy project at all.
  std::u16string text;
  /// Zero-based index of the line read last, -1 when no line was read.
  int32_t line = -1;
};

/// Reads a project file of the previous generation (".tpj") and the TBL files it names into
/// `project`, which must be fresh from its constructor. The strings are cut from the source ROM
/// through the plug-ins of CurrentPlugins() and get the translations the file holds. Relative
/// names are taken against the project file's folder; the working folder is never changed.
///
/// Problems go to `hooks`, whose questions are asked about missing ROM and TBL files.
/// On success the project counts as modified and has no file yet. On false the project is half
/// built and the caller releases it; `failure` (may be nil) says why.
bool ImportLegacyProject(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks,
                         TLegacyImportFailure* failure = nullptr);

}  // namespace trelvan
