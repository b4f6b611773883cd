#include "app/console_insertion.h"

#include <memory>
#include <utility>

#include "app/console_hooks.h"
#include "exchange/project_file.h"
#include "exchange/project_patch.h"
#include "insert/insert_engine.h"
#include "jobs/group_insertion.h"
#include "jobs/insert_report_lines.h"
#include "plugins/plugin_host.h"
#include "support/code_pages.h"
#include "support/format.h"
#include "support/sinks.h"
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

void WriteUnableToInsert(const std::u16string& destination) {
  ConsoleWriteLn(FormatW(u"Unable to insert text to \"%s\".", {destination}));
}

/// While the project loads, the "Loading" line waits for its verdict; a report of the loader
/// ends that line first and stands on a line of its own, and the verdict then follows it.
class TLoadingLineScope final {
 public:
  TLoadingLineScope() : writeLine_(SetConsoleWriteLn(nullptr)) {
    SetConsoleWriteLn([this](const std::u16string& text) {
      if (open_) {
        open_ = false;
        if (writeLine_) writeLine_(u"");
      }
      if (writeLine_) writeLine_(text);
    });
  }
  ~TLoadingLineScope() { SetConsoleWriteLn(writeLine_); }
  TLoadingLineScope(const TLoadingLineScope&) = delete;
  TLoadingLineScope& operator=(const TLoadingLineScope&) = delete;

 private:
  TConsoleWriteProc writeLine_;
  bool open_ = true;
};

bool ReadConsoleProject(TProject& project, const std::u16string& projectFile) {
  ConsoleWrite(FormatW(u"Loading \"%s\"... ", {projectFile}));
  bool loaded = false;
  {
    const TLoadingLineScope loading;
    loaded = ReadProjectFile(project, projectFile, ConsoleLoadHooks());
  }
  ConsoleWriteLn(loaded ? u"Done." : u"Failed.");
  return loaded;
}

/// A legacy project finds its plug-ins by method, so it needs them all; a project archive names
/// its plug-ins and the reader opens just those. Without a plug-in file nothing can be inserted.
bool PreparePlugins(TDLLs& plugins, const std::u16string& projectFile) {
  if (!IsLegacyProjectFile(projectFile)) return !PluginFileNames().empty();
  LoadPlugins(plugins);
  return !plugins.Empty();
}

bool WriteConsolePatch(const TProject& project, const std::u16string& patchFile) {
  ConsoleWrite(FormatW(u"Writing patch \"%s\"... ", {patchFile}));
  std::u16string error;
  std::u16string warning;
  if (!CreateProjectPatch(project, patchFile, error, &warning)) {
    ConsoleWriteLn(u"Failed: " + error);
    return false;
  }
  ConsoleWriteLn(u"Done.");
  if (!warning.empty()) ConsoleWriteLn(warning);
  return true;
}

}  // namespace

TConsoleExitCode InsertAllGroups(TProject& project, const TInsertOptions& options) {
  TInsertRunListener listener;
  listener.note = [](const std::u16string& line) { ConsoleWriteLn(line); };
  bool charactersLeftOut = false;
  listener.groupReport = [&charactersLeftOut](const TGroupInsertReport& report) {
    for (const std::u16string& line : GroupReportLines(report)) ConsoleWriteLn(line);
    if (!report.unwritable.empty()) charactersLeftOut = true;
  };
  const TInsertRunResult result =
      InsertGroups(project, AllGroups(project), options, true, listener);
  switch (result.status) {
    case TInsertStatus::NotLoaded:
      return ceLoadOrWriteFailed;
    case TInsertStatus::DestinationIsSource:
    case TInsertStatus::EngineFailed:
      if (!result.message.empty()) ConsoleWriteLn(result.message);
      WriteUnableToInsert(project.tpDestinationROM);
      return ceLoadOrWriteFailed;
    case TInsertStatus::WriteFailed:
    case TInsertStatus::Cancelled:  // the console asks no question, so it never cancels
      WriteUnableToInsert(project.tpDestinationROM);
      return ceLoadOrWriteFailed;
    case TInsertStatus::TextDidNotFit:
      return ceTextDidNotFit;
    case TInsertStatus::AllInserted:
      break;
  }
  // Pointers the plug-in could not read went in with their kept translations, and characters
  // without a code were left out: a build script must notice both like text that did not fit.
  return project.tpUnreadPointers > 0 || charactersLeftOut ? ceTextDidNotFit : ceAllInserted;
}

int RunConsoleInsertion(TConsoleWriteProc write, TConsoleWriteProc writeLine,
                        const std::u16string& programFolder, const TConsoleArguments& arguments,
                        const std::function<void(int)>& finished) {
  const std::u16string& projectFile = arguments.projectFile;
  SetConsoleWrite(std::move(write));
  SetConsoleWriteLn(std::move(writeLine));
  SetReportMessage([](int32_t, const std::u16string&, int32_t, bool, const std::u16string&) {});

  ConsoleWrite(u"Loading libraries... ");
  TDLLs& plugins = NewCurrentPlugins();
  const TCurrentPluginsGuard pluginsGuard;
  SetPluginProgramFolder(programFolder);
  if (!PreparePlugins(plugins, projectFile)) {
    ConsoleWriteLn(u"Failed.");
    return ceLoadOrWriteFailed;
  }
  ConsoleWriteLn(u"Done.");

  if (ProgramCodePageList().empty()) FillUncheckedCodePageList(ProgramCodePageList());
  // Declared after the plug-in guard: the project goes first, then its plug-ins.
  const auto project = std::make_unique<TProject>();
  if (!ReadConsoleProject(*project, projectFile)) return ceLoadOrWriteFailed;
  ConsoleWriteLn(u"Inserting text...");
  SetInsertionHooks(ConsoleInsertionHooks());
  const TConsoleExitCode inserted = InsertAllGroups(*project, arguments.insertOptions);
  const int status = arguments.patchFile.empty() || inserted == ceLoadOrWriteFailed ||
                             WriteConsolePatch(*project, arguments.patchFile)
                         ? inserted
                         : ceLoadOrWriteFailed;
  if (finished) finished(status);
  return status;
}

}  // namespace trelvan
