#pragma once

#include <QIcon>
#include <QString>

#include "frontend/command_rules.h"

namespace trelvan::ui {

/// The icon theme compiled into the program, asked for names the desktop's theme lacks.
inline constexpr char kBundledIconTheme[] = "trelvan-breeze";

/// The freedesktop icon name of a command; empty for commands shown without an icon.
QString CommandIconName(TCommand command);

/// The toolbar and menu icon of a command from the desktop's icon theme, or from the bundled
/// one where the desktop's theme lacks it; a null icon for commands shown without one.
QIcon CommandIcon(TCommand command);

}  // namespace trelvan::ui
