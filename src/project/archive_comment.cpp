/*
 * Converts between an archive's comment and the settings stored in it as INI text. Reading decodes
 * the bytes into lines and looks up two keys, each with a fallback; writing fills an INI object
 * and encodes its text.
 */
#include "project/archive_comment.h"

#include "support/code_paged_string_list.h"
#include "support/stream_ini_file.h"
#include "support/text_reader_writer.h"

namespace trelvan {
namespace {

constexpr std::u16string_view kSection = u"Project";
constexpr std::u16string_view kEmulatorKey = u"Emulator";
constexpr std::u16string_view kDosNamesKey = u"DOS_FNames";

}  // namespace

TArchiveSettings ReadArchiveComment(std::string_view comment,
                                    const std::u16string& defaultEmulator) {
  // The comment is read like the member names: UTF-8 unless a byte-order mark says otherwise.
  TCodePagedStringList lines(kCodePageUtf8);
  lines.LoadFromBytes(comment);
  TStreamIniFileW ini;
  ini.SetStrings(lines.Lines());

  TArchiveSettings settings;
  settings.emulator = ini.ReadString(kSection, kEmulatorKey, defaultEmulator);
  settings.dosFileNames = ini.ReadBool(kSection, kDosNamesKey, true);
  return settings;
}

std::string WriteArchiveComment(const std::u16string& emulator) {
  TStreamIniFileW ini;
  ini.WriteString(kSection, kEmulatorKey, emulator);
  // The key must be written even though it is false, because ReadArchiveComment takes a missing
  // one as true.
  ini.WriteBool(kSection, kDosNamesKey, false);
  return WriteCodePagedText(ini.Text(), TextFlags(kCodePageUtf8, true, false));
}

}  // namespace trelvan
