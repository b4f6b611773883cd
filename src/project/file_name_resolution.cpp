#include "project/file_name_resolution.h"

#include "loc/message_table.h"
#include "support/code_pages.h"
#include "support/files.h"
#include "support/format.h"
#include "support/paths.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan {
namespace {

/// The stored name read against the project folder; "" when it names no existing file.
std::u16string ExistingFile(const std::u16string& expanded, const std::u16string& folder) {
  if (FileExists(expanded)) return UsablePath(expanded);
  // A Windows absolute path ("D:\roms\game.smc") names no file here; the project folder is
  // where a moved project most likely keeps its files.
  if (!ExtractFileDrive(expanded).empty() && !folder.empty()) {
    const std::u16string beside = ExpandRelativePath(folder, ExtractFileName(expanded));
    if (FileExists(beside)) return UsablePath(beside);
  }
  return {};
}

}  // namespace

TResolvedFileName ResolveFileName(std::string_view stored, const std::u16string& folder,
                                  uint32_t codePage, bool required, const TLoadHooks& hooks) {
  TResolvedFileName result;
  std::u16string expanded;
  if (!stored.empty()) {
    const std::u16string first =
        codePage != 0 ? CodePageToWide(codePage, stored) : FromUtf8(stored);
    expanded = ExpandRelativePath(folder, NormalizeStoredPath(first));
    result.fileName = ExistingFile(expanded, folder);
    if (result.fileName.empty() && codePage == 0) {
      const std::u16string ansi = CodePageToWide(SystemAnsiCodePage(), stored);
      result.fileName = ExistingFile(ExpandRelativePath(folder, NormalizeStoredPath(ansi)), folder);
    }
    if (!result.fileName.empty()) return result;
  }

  result.report = stored.empty() ? std::u16string(u"File name is not specified.")
                                 : FormatW(u"File \"%s\" not found.", {expanded});
  hooks.Report(mkError, u"", result.report, u"");  // the window's question says it instead
  const std::u16string question = FormatMessageText(
      required ? msg::FileNotFoundMustBeLoaded : msg::FileNotFoundLoadConfirm, {expanded});
  TFileNameResolver* questions = hooks.questions;
  if (questions && questions->AskForReplacement(question, required)) {
    if (const auto chosen = questions->ChooseFile(expanded); chosen && !chosen->empty()) {
      result.fileName = UsablePath(*chosen);
      if (result.fileName.empty()) result.fileName = *chosen;
      result.replaced = true;
      return result;
    }
  }
  result.ok = !required;
  return result;
}

}  // namespace trelvan
