/*
 * Loads and saves the window's settings as an INI file and chooses the folder it lives in. Reading
 * starts from the defaults of TWindowSettings and replaces a field only when its stored text
 * passes a check, so one bad value does not spoil the others. Writing loads the existing file
 * first, sets its own keys on top and saves the whole, which is how foreign sections survive. The
 * layout limits are shared by both directions, so a layout entry that is written also passes the
 * checks on reading.
 */
#include "frontend/window_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "project/atomic_file.h"
#include "support/stream_ini_file.h"
#include "support/upper_case.h"

namespace trelvan {
namespace {

constexpr std::u16string_view kSection = u"Main";
constexpr std::u16string_view kLayoutSection = u"Layout";
constexpr size_t kMaxLayoutSizes = 16;
constexpr int64_t kMaxLayoutSize = 100000;
constexpr std::u16string_view kRecentKeys[] = {u"RecentFile1", u"RecentFile2", u"RecentFile3",
                                               u"RecentFile4"};

// The largest font the font dialog offers is 1638 points; at 96 dots per inch its height is
// 2184 pixels.
constexpr int32_t kMaxFontSize = 1638;
constexpr int32_t kMaxFontHeight = 2184;

/// Texts with control characters would break the line-based file or come from binary garbage.
bool IsUsableText(std::u16string_view text) {
  // An empty text passes, so callers that need content test for that themselves.
  return std::none_of(text.begin(), text.end(), [](char16_t c) { return c < u' '; });
}

// A missing key and an empty value look the same here: both give nothing, and the caller falls
// back.
std::optional<std::u16string> ReadText(const TStreamIniFileW& ini, std::u16string_view key) {
  std::u16string value = ini.ReadString(kSection, key, u"");
  if (value.empty() || !IsUsableText(value)) return std::nullopt;
  return value;
}

// Leaves `field` alone when the key is missing, is no number or lies outside low to high, both
// ends included. The range test runs on the wide value, before the cast could cut it.
void ReadNumber(const TStreamIniFileW& ini, std::u16string_view key, int64_t low, int64_t high,
                int32_t& field) {
  const auto value = ParseIniInteger(ini.ReadString(kSection, key, u""), true);
  if (value && *value >= low && *value <= high) field = static_cast<int32_t>(*value);
}

/// The same with a hole at 0.
void ReadNonZeroNumber(const TStreamIniFileW& ini, std::u16string_view key, int64_t limit,
                       int32_t& field) {
  // 0 stands for "nothing usable" here: it remains when ReadNumber rejects the text and also when
  // the file really holds 0, and in both cases `field` keeps its default.
  int32_t value = 0;
  ReadNumber(ini, key, -limit, limit, value);
  if (value != 0) field = value;
}

// Takes True and False in any case, or a number where anything but 0 means true. Other text leaves
// the default.
void ReadFlag(const TStreamIniFileW& ini, std::u16string_view key, bool& field) {
  const std::u16string value = ini.ReadString(kSection, key, u"");
  if (SameTextW(value, u"True")) {
    field = true;
  } else if (SameTextW(value, u"False")) {
    field = false;
  } else if (const auto number = ParseIniInteger(value, true)) {
    field = *number != 0;
  }
}

void ReadFont(const TStreamIniFileW& ini, TWindowSettings& settings) {
  if (auto name = ReadText(ini, u"FontName")) settings.fontName = std::move(*name);
  // A height of 0 would ask the platform for its own default size.
  ReadNonZeroNumber(ini, u"FontHeight", kMaxFontHeight, settings.fontHeight);
  ReadNumber(ini, u"FontSize", 1, kMaxFontSize, settings.fontSize);
  ReadNumber(ini, u"FontColor", 0, 0xFFFFFF, settings.fontColor);
  ReadNumber(ini, u"FontPitch", 0, 2, settings.fontPitch);
  ReadNumber(ini, u"FontStyle", 0, 15, settings.fontStyle);
}

void WriteText(TStreamIniFileW& ini, std::u16string_view key, std::u16string_view value) {
  // A line break in a value would start a new line of the file; keep the stored value then.
  if (IsUsableText(value)) ini.WriteString(kSection, key, value);
}

/// "260,581" as sizes; nothing for an empty list, a list too long, or a size out of range.
std::optional<std::vector<int32_t>> ParseSizes(std::u16string_view text) {
  // For "260,581" the first round takes 260 and cuts the text to "581"; the second finds no comma
  // and returns both sizes. That is the only successful way out. A trailing comma, as in "260,",
  // empties the text and ends the loop, and a comma after the 16th size ends it too, so both give
  // nothing.
  std::vector<int32_t> sizes;
  while (!text.empty() && sizes.size() < kMaxLayoutSizes) {
    const size_t comma = text.find(u',');
    const auto value = ParseIniInteger(text.substr(0, comma), false);
    // The upper limit also guarantees that the cast below fits.
    if (!value || *value < 0 || *value > kMaxLayoutSize) return std::nullopt;
    sizes.push_back(static_cast<int32_t>(*value));
    if (comma == std::u16string_view::npos) return sizes;
    text.remove_prefix(comma + 1);
  }
  return std::nullopt;
}

// The inverse of ParseSizes. The digits are plain ASCII, so widening them one by one is enough.
std::u16string SizesText(const std::vector<int32_t>& sizes) {
  std::u16string text;
  for (const int32_t size : sizes) {
    if (!text.empty()) text += u',';
    for (const char c : std::to_string(size)) text += static_cast<char16_t>(c);
  }
  return text;
}

void ReadLayout(const TStreamIniFileW& ini, TWindowSettings& settings) {
  for (const std::u16string& name : ini.ReadSection(kLayoutSection)) {
    if (name.empty() || !IsUsableText(name)) continue;
    // An entry that does not parse is skipped by itself; the remaining names are still read.
    if (auto sizes = ParseSizes(ini.ReadString(kLayoutSection, name, u"")))
      settings.layout[name] = std::move(*sizes);
  }
}

void WriteLayout(TStreamIniFileW& ini, const TWindowSettings& settings) {
  for (const auto& [name, sizes] : settings.layout) {
    // Applies the conditions ReadLayout and ParseSizes set, so nothing is stored that would be
    // dropped on the next start. A '=' in a name would be taken for the separator between key and
    // value. For a skipped entry the file keeps what it held under that name.
    const bool usable = !name.empty() && IsUsableText(name) && name.find(u'=') == name.npos &&
                        !sizes.empty() && sizes.size() <= kMaxLayoutSizes &&
                        std::all_of(sizes.begin(), sizes.end(), [](int32_t size) {
                          return size >= 0 && size <= kMaxLayoutSize;
                        });
    if (usable) ini.WriteString(kLayoutSection, name, SizesText(sizes));
  }
}

// The error_code overload makes a missing or unreachable folder simply count as not writable
// instead of throwing.
bool IsWritableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error) &&
         ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

TWindowSettings ReadWindowSettings(const std::filesystem::path& file) {
  TWindowSettings settings;
  TStreamIniFileW ini;
  try {
    if (!ini.LoadFromFile(file)) return settings;
  } catch (const std::exception&) {
    // Whatever went wrong reading, the window still opens with its defaults.
    return settings;
  }
  if (auto language = ReadText(ini, u"Language")) settings.language = std::move(*language);
  ReadFont(ini, settings);
  ReadFlag(ini, u"InsertProgressAutoClose", settings.insertProgressAutoClose);
  ReadFlag(ini, u"FewestBytes", settings.fewestBytes);
  // Slots keep their positions: a missing or unusable RecentFile2 leaves the second slot empty and
  // the later ones do not move up.
  for (size_t i = 0; i < settings.recentFiles.size(); ++i)
    settings.recentFiles[i] = ReadText(ini, kRecentKeys[i]).value_or(u"");
  ReadLayout(ini, settings);
  return settings;
}

bool WriteWindowSettings(const std::filesystem::path& file, const TWindowSettings& settings) {
  TStreamIniFileW ini;
  std::error_code error;
  try {
    // An existing file that cannot be read would lose its other sections; leave it alone.
    if (std::filesystem::exists(file, error) && !ini.LoadFromFile(file)) return false;

    WriteText(ini, u"Language", settings.language);
    WriteText(ini, u"FontName", settings.fontName);
    ini.WriteInteger(kSection, u"FontHeight", settings.fontHeight);
    ini.WriteInteger(kSection, u"FontSize", settings.fontSize);
    ini.WriteInteger(kSection, u"FontColor", settings.fontColor);
    // The masks bound what is stored: a style of 19 is written as 3, within the 0 to 15 that
    // ReadFont accepts.
    ini.WriteInteger(kSection, u"FontPitch", settings.fontPitch & 0x7F);
    ini.WriteInteger(kSection, u"FontStyle", settings.fontStyle & 0xF);
    ini.WriteBool(kSection, u"InsertProgressAutoClose", settings.insertProgressAutoClose);
    ini.WriteBool(kSection, u"FewestBytes", settings.fewestBytes);
    for (size_t i = 0; i < settings.recentFiles.size(); ++i)
      if (!settings.recentFiles[i].empty()) WriteText(ini, kRecentKeys[i], settings.recentFiles[i]);
    WriteLayout(ini, settings);

    // The error is not examined here; the result comes from the write that follows.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    return WriteFileAtomically(file, ini.SaveToBytes());
  } catch (const std::exception&) {
    return false;
  }
}

// The choice depends on the program folder alone, not on whether a settings file already exists in
// either place. The path in the user folder is returned even if creating that folder failed;
// WriteWindowSettings tries to create it again.
std::filesystem::path WindowSettingsPath(const std::filesystem::path& programFolder,
                                         const std::filesystem::path& userConfigFolder) {
  static constexpr char kFileName[] = "trelvan7.cfg";
  if (IsWritableFolder(programFolder)) return programFolder / kFileName;
  std::error_code error;
  std::filesystem::create_directories(userConfigFolder, error);
  return userConfigFolder / kFileName;
}

}  // namespace trelvan
