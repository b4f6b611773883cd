#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelvan {

/// The questions that opening a project may ask when a file it names is missing. The main
/// window answers them with its boxes and its ROM open dialog; console runs have none.
class TFileNameResolver {
 public:
  virtual ~TFileNameResolver() = default;

  /// Sets the filter of the file dialog that later ChooseFile calls show.
  virtual void SetFileFilter(const std::u16string& filter) = 0;
  /// Asks whether to look for another file. `required` selects a warning with OK and Cancel,
  /// otherwise a confirmation with Yes and No. True for OK or Yes.
  virtual bool AskForReplacement(const std::u16string& text, bool required) = 0;
  /// The file dialog, starting with `initialPath`; nothing when cancelled. Restores the
  /// working folder afterwards.
  virtual std::optional<std::u16string> ChooseFile(const std::u16string& initialPath) = 0;
};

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
/// on the console in console mode; interactively `resolver` (may be nil: every question is
/// answered no) is asked for a replacement. A required file still missing fails.
TResolvedFileName ResolveFileName(std::string_view stored, const std::u16string& folder,
                                  uint32_t codePage, bool required, bool consoleMode,
                                  TFileNameResolver* resolver);

}  // namespace trelvan
