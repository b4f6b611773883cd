#pragma once

#include <string>
#include <string_view>

namespace trelvan {

/// The project settings an archive keeps in its comment.
struct TArchiveSettings {
  std::u16string emulator;
  /// Member, table and group names are in DOS code pages; true for archives that do not say.
  bool dosFileNames = true;
};

/// Reads the comment: INI text, UTF-8 unless a byte-order mark says otherwise, with the keys
/// Emulator and DOS_FNames in section Project (names compared without regard to case).
TArchiveSettings ReadArchiveComment(std::string_view comment,
                                    const std::u16string& defaultEmulator);

/// The comment for a project: section Project with Emulator and DOS_FNames = 0, as UTF-8 with a
/// byte-order mark.
std::string WriteArchiveComment(const std::u16string& emulator);

}  // namespace trelvan
