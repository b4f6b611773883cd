/*
 * Chooses a patch format by the file extension, builds the whole patch in memory and writes it in
 * one atomic step. Nothing touches the disk until the patch exists, so an unknown extension or a
 * failed IPS build leaves no file behind. Errors and the warning are separate: the warning is set
 * only after a successful write.
 */
#include "exchange/patch_file.h"

#include <optional>

#include "exchange/bps_patch.h"
#include "exchange/ips_patch.h"
#include "loc/message_table.h"
#include "project/atomic_file.h"
#include "support/files.h"
#include "support/format.h"
#include "support/paths.h"

namespace trelvan {
namespace {

// Folds A to Z in the text only, so `lowerCase` must already be in lower case: ".IPS" matches
// u".ips".
bool SameLetters(std::u16string_view text, std::u16string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? text[i] - u'A' + u'a' : text[i];
    if (c != lowerCase[i]) return false;
  }
  return true;
}

}  // namespace

TPatchFormat PatchFormatOf(std::u16string_view fileName) {
  const std::u16string extension = ExtractFileExt(fileName);
  if (SameLetters(extension, u".ips")) return pfIps;
  if (SameLetters(extension, u".bps")) return pfBps;
  return pfUnknown;
}

std::u16string UnknownPatchFormatText(std::u16string_view fileName) {
  return FormatW(u"The patch file \"%s\" must end in .ips or .bps.", {std::u16string(fileName)});
}

std::u16string IpsTruncationText() {
  return LanguageText(u"IpsShortensRom",
                      u"The patch also shortens the ROM; some patchers refuse or ignore that, "
                      u"so a BPS patch is the safe choice.");
}

bool WritePatchFile(const std::u16string& patchFile, std::string_view source,
                    std::string_view target, std::u16string& error, std::u16string* warning) {
  // Cleared before any return, so a caller that reuses the string never sees the warning of an
  // earlier patch.
  if (warning) warning->clear();
  std::optional<std::string> patch;
  switch (PatchFormatOf(patchFile)) {
    case pfIps:
      patch = MakeIpsPatch(source, target, error);
      break;
    case pfBps:
      patch = MakeBpsPatch(source, target);
      break;
    case pfUnknown:
      error = UnknownPatchFormatText(patchFile);
      return false;
  }
  // Only the IPS branch takes `error`, because that format can fail to express a difference.
  if (!patch) return false;
  if (!WriteFileAtomically(ToFileSystemPath(patchFile), *patch)) {
    error = FormatW(u"Cannot write \"%s\".", {patchFile});
    return false;
  }
  // The record after "EOF" is the common way to shorten, but some appliers (mGBA among them)
  // refuse the whole patch for it.
  if (warning && PatchFormatOf(patchFile) == pfIps && target.size() < source.size())
    *warning = IpsTruncationText();
  return true;
}

}  // namespace trelvan
