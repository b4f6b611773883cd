#include "project/archive_comment.h"

#include <charconv>

#include "support/code_paged_string_list.h"
#include "support/text_reader_writer.h"
#include "support/upper_case.h"
#include "support/utf.h"

namespace trelvan {
namespace {

constexpr std::u16string_view kSection = u"Project";
constexpr std::u16string_view kEmulatorKey = u"Emulator";
constexpr std::u16string_view kDosNamesKey = u"DOS_FNames";

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

/// "True"/"False" exactly, else a non-zero integer counts as true.
bool ParseBool(std::u16string_view value) {
  if (value == u"False") return false;
  if (value == u"True") return true;
  const std::string narrow = ToUtf8(Trim(value));
  long long number = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
  return error == std::errc() && end == narrow.data() + narrow.size() && number != 0;
}

}  // namespace

TArchiveSettings ReadArchiveComment(std::string_view comment,
                                    const std::u16string& defaultEmulator) {
  TArchiveSettings settings;
  settings.emulator = defaultEmulator;
  TCodePagedStringList lines(kCodePageUtf8);
  lines.LoadFromBytes(comment);

  bool inSection = false;
  bool emulatorSeen = false, dosSeen = false;
  for (const std::u16string& rawLine : lines) {
    const std::u16string_view line = Trim(rawLine);
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      const size_t close = line.find(u']');
      inSection = close != std::u16string_view::npos &&
                  SameTextW(Trim(line.substr(1, close - 1)), kSection);
      continue;
    }
    const size_t equals = line.find(u'=');
    if (!inSection || equals == std::u16string_view::npos) continue;
    const std::u16string_view key = Trim(line.substr(0, equals));
    const std::u16string_view value = line.substr(equals + 1);
    if (!emulatorSeen && SameTextW(key, kEmulatorKey)) {
      settings.emulator = std::u16string(value);
      emulatorSeen = true;
    } else if (!dosSeen && SameTextW(key, kDosNamesKey)) {
      settings.dosFileNames = ParseBool(value);
      dosSeen = true;
    }
  }
  return settings;
}

std::string WriteArchiveComment(const std::u16string& emulator) {
  std::u16string text = u"[";
  text += kSection;
  text += u"]\r\n";
  text += kEmulatorKey;
  text += u"=" + emulator + u"\r\n";
  text += kDosNamesKey;
  text += u"=0\r\n\r\n";
  return WriteCodePagedText(text, TextFlags(kCodePageUtf8, true, false));
}

}  // namespace trelvan
