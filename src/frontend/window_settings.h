#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace trelvan {

/// The settings of the window, section Main of trelvan7.cfg, with their defaults.
struct TWindowSettings {
  std::u16string language = u"English";
  std::u16string fontName = u"Courier New";
  int32_t fontHeight = -13;  ///< pixels; negative: character height
  int32_t fontSize = 10;     ///< points; read after fontHeight, so it decides the size
  int32_t fontColor = 0;     ///< 0x00BBGGRR
  int32_t fontPitch = 0;     ///< 0 default, 1 variable, 2 fixed
  int32_t fontStyle = 0;     ///< 1 bold, 2 italic, 4 underline, 8 strike-out
  bool insertProgressAutoClose = false;
  /// Texts are encoded in the fewest bytes instead of by the longest match, by insertion and
  /// for the size in the status bar.
  bool fewestBytes = false;
  /// RecentFile1..4 as stored, newest first; empty where the file has no such key.
  std::array<std::u16string, 4> recentFiles;
  /// Section Layout: the sizes of the window's parts in pixels (a splitter's panes, a window's
  /// width and height), under names the window gives them.
  std::map<std::u16string, std::vector<int32_t>> layout;
};

/// Reads the settings file. A missing, unreadable or damaged file, and every value that makes
/// no sense (a font size of 0 or 10,000, a pitch of 7, text where a number belongs), leave
/// the defaults of the fields concerned; reading never fails. A layout entry is kept only when
/// it is a list of 1 to 16 sizes from 0 to 100,000.
TWindowSettings ReadWindowSettings(const std::filesystem::path& file);

/// Writes the settings into the file, keeping what else it holds. Only the non-empty recent
/// files are written; the keys of empty ones keep what the file held. False when the file
/// cannot be written; the old file is then left whole.
bool WriteWindowSettings(const std::filesystem::path& file, const TWindowSettings& settings);

/// Where the settings file lives: beside the program when that folder is writable, otherwise
/// in `userConfigFolder` (which is created when needed).
std::filesystem::path WindowSettingsPath(const std::filesystem::path& programFolder,
                                         const std::filesystem::path& userConfigFolder);

}  // namespace trelvan
