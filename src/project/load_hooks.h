#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

/// How reading a project speaks to whoever opened it. A console run prints fixed English lines
/// and asks nothing; the window lists messages and asks about missing files with its boxes.
/// The readers hand both forms of each problem to `report` and never choose themselves.
struct TLoadHooks {
  /// kind, source file, the console's line, the message list's text (either may be empty).
  std::function<void(int32_t kind, const std::u16string& source, const std::u16string& consoleLine,
                     const std::u16string& message)>
      report;
  TFileNameResolver* questions = nullptr;  ///< nil answers every question no
  /// A plug-in the project names that the current list lacks is loaded from the Lib folder.
  bool loadNamedPlugins = false;

  void Report(int32_t kind, const std::u16string& source, const std::u16string& consoleLine,
              const std::u16string& message) const;
};

/// Prints the console lines, asks nothing and loads the plug-ins the project names.
TLoadHooks ConsoleLoadHooks();
/// Sends the messages to the message list and asks `questions` (may be nil).
TLoadHooks MessageListLoadHooks(TFileNameResolver* questions = nullptr);

}  // namespace trelvan
