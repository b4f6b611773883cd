#include "app/console_insertion.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/console_hooks.h"
#include "exchange/project_file.h"
#include "exchange/project_patch.h"
#include "insert/insert_engine.h"
#include "loc/number_text.h"
#include "model/rom_image.h"
#include "plugins/plugin_host.h"
#include "project/atomic_file.h"
#include "support/code_pages.h"
#include "support/files.h"
#include "support/format.h"
#include "support/utf.h"

namespace trelvan {
namespace {

/// Releases the run's plug-in list on every way out of the driver.
class TCurrentPluginsGuard final {
 public:
  TCurrentPluginsGuard() = default;
  ~TCurrentPluginsGuard() { ReleaseCurrentPlugins(); }
  TCurrentPluginsGuard(const TCurrentPluginsGuard&) = delete;
  TCurrentPluginsGuard& operator=(const TCurrentPluginsGuard&) = delete;
};

/// True when the range lies wholly inside an image of `imageSize` bytes. A negative count is an
/// empty range at its start.
bool RangeInsideImage(const TBlock& block, int64_t imageSize) {
  const int64_t end = int64_t{block.blStart} + std::max(block.blCount, 0);
  return block.blStart >= 0 && end <= imageSize;
}

/// The end of the highest range, 0 without ranges. Ranges that fit no image at all are left out
/// here, so a damaged data file cannot ask for an image beyond what a ROM can hold.
int32_t ImageSizeNeeded(const TProject& project) {
  constexpr int64_t kLargestImage = std::numeric_limits<int32_t>::max();
  int64_t size = 0;
  for (const TGroup& group : project.tpGroups)
    for (const TBlock& block : group.grBlocks)
      if (RangeInsideImage(block, kLargestImage))
        size = std::max(size, int64_t{block.blStart} + block.blCount);
  return static_cast<int32_t>(size);
}

/// Zeroes every range of every group. A range outside the image is reported and taken out of
/// its group, so the engine does not place text there either.
void ClearRanges(TProject& project) {
  for (TGroup& group : project.tpGroups) {
    std::vector<const TBlock*> outside;
    for (const TBlock& block : group.grBlocks) {
      if (!RangeInsideImage(block, project.tpROMSize())) {
        ConsoleWriteLn(
            FormatW(u"\"%s\" - insert range at %d (%d %s) lies outside the ROM image; "
                    u"skipped.",
                    {group.grName, block.blStart, block.blCount,
                     PluralForm(block.blCount, u"byte", u"bytes", u"bytes")}));
        outside.push_back(&block);
        continue;
      }
      if (block.blCount > 0)
        std::fill_n(project.tpROM.begin() + block.blStart, block.blCount, uint8_t{0});
    }
    for (const TBlock* block : outside) group.grBlocks.Remove(block);
  }
}

/// Whether the destination names the very file the originals are read from; writing it would
/// destroy the text the project is extracted from.
bool DestinationIsSourceROM(const TProject& project) {
  if (project.tpSourceROM.empty()) return false;
  std::error_code error;
  const bool same = std::filesystem::equivalent(ToFileSystemPath(project.tpSourceROM),
                                                ToFileSystemPath(project.tpDestinationROM), error);
  return same && !error;
}

void WriteUnableToInsert(const std::u16string& destination) {
  ConsoleWriteLn(FormatW(u"Unable to insert text to \"%s\".", {destination}));
}

bool WriteConsolePatch(const TProject& project, const std::u16string& patchFile) {
  ConsoleWrite(FormatW(u"Writing patch \"%s\"... ", {patchFile}));
  std::u16string error;
  if (!CreateProjectPatch(project, patchFile, error)) {
    ConsoleWriteLn(u"Failed: " + error);
    return false;
  }
  ConsoleWriteLn(u"Done.");
  return true;
}

}  // namespace

TConsoleExitCode InsertAllGroups(TProject& project, const TInsertOptions& options) {
  if (project.tpGroups.Empty()) return ceAllInserted;
  const int32_t imageSize = ImageSizeNeeded(project);
  const std::u16string destination = project.tpDestinationROM;
  // Checked first: given an empty name the loader would read the source ROM instead.
  if (!CheckFileName(u"tpDestinationROM", destination, true)) return ceLoadOrWriteFailed;
  if (DestinationIsSourceROM(project)) {
    ConsoleWriteLn(FormatW(u"The destination ROM \"%s\" is the source ROM; it is left unchanged.",
                           {destination}));
    WriteUnableToInsert(destination);
    return ceLoadOrWriteFailed;
  }

  TROMImageGuard image(project);
  if (!image.Load(true, destination, imageSize)) return ceLoadOrWriteFailed;
  bool allInserted = true;
  try {
    ClearRanges(project);
    for (TGroup& group : project.tpGroups)
      if (!InsertGroupText(group, project, {}, options)) allInserted = false;
  } catch (const EInsertPluginError& error) {
    // Nothing is written: a half-inserted group would leave pointers into stale text.
    ConsoleWriteLn(FromUtf8(error.what()));
    WriteUnableToInsert(destination);
    return ceLoadOrWriteFailed;
  } catch (const std::exception&) {
    WriteUnableToInsert(destination);
    return ceLoadOrWriteFailed;
  }

  // Through a temporary file: a failed write leaves the old ROM whole.
  const std::string_view bytes(reinterpret_cast<const char*>(project.tpROM.data()),
                               project.tpROM.size());
  if (!WriteFileAtomically(ToFileSystemPath(destination), bytes)) {
    WriteUnableToInsert(destination);
    return ceLoadOrWriteFailed;
  }
  // Pointers the plug-in could not read went in with their kept translations, but a build
  // script must notice them like text that did not fit.
  if (project.tpUnreadPointers > 0) allInserted = false;
  return allInserted ? ceAllInserted : ceTextDidNotFit;
}

int RunConsoleInsertion(TConsoleWriteProc write, TConsoleWriteProc writeLine,
                        const std::u16string& programFolder, const TConsoleArguments& arguments) {
  const std::u16string& projectFile = arguments.projectFile;
  SetConsoleWrite(std::move(write));
  SetConsoleWriteLn(std::move(writeLine));
  SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string&) {});

  ConsoleWrite(u"Loading libraries... ");
  TDLLs& plugins = NewCurrentPlugins();
  const TCurrentPluginsGuard pluginsGuard;
  SetPluginProgramFolder(programFolder);
  LoadPlugins(plugins);
  if (plugins.Empty()) {
    ConsoleWriteLn(u"Failed.");
    return ceLoadOrWriteFailed;
  }
  ConsoleWriteLn(u"Done.");

  ConsoleWrite(FormatW(u"Loading \"%s\"... ", {projectFile}));
  if (ProgramCodePageList().empty()) FillCodePageList(ProgramCodePageList());
  // Declared after the plug-in guard: the project goes first, then its plug-ins.
  const auto project = std::make_unique<TProject>();
  if (!ReadProjectFile(*project, projectFile, true)) {
    ConsoleWriteLn(u"Failed.");
    return ceLoadOrWriteFailed;
  }
  ConsoleWriteLn(u"Done.");
  ConsoleWriteLn(u"Inserting text...");
  SetInsertionHooks(ConsoleInsertionHooks());
  const TConsoleExitCode inserted = InsertAllGroups(*project, arguments.insertOptions);
  if (arguments.patchFile.empty() || inserted == ceLoadOrWriteFailed) return inserted;
  return WriteConsolePatch(*project, arguments.patchFile) ? inserted : ceLoadOrWriteFailed;
}

}  // namespace trelvan
