#pragma once

#include <span>
#include <string>

#include "frontend/command_rules.h"

namespace trelvan::ui {

/// What the window shows of a command: its action name, English caption, shortcut and hint.
/// The caption key for the language files is the action name without "Action" unless
/// `captionKey` says otherwise; the hint key is the caption key followed by "Hint".
struct TCommandInfo {
  TCommand command;
  const char* actionName;
  const char* caption;
  const char* shortcut;  ///< QKeySequence text, "" for none
  const char* hint;      ///< the description after the caption, "" for none
  const char* captionKey = nullptr;
  int tag = 0;
};

/// Every command of the window, in the order of TCommand.
std::span<const TCommandInfo> CommandTable();
const TCommandInfo& CommandInfo(TCommand command);

/// The language keys of a command's caption and hint.
std::u16string CaptionKey(const TCommandInfo& info);
std::u16string HintKey(const TCommandInfo& info);

}  // namespace trelvan::ui
