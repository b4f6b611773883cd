#pragma once

#include <QIcon>

#include "frontend/command_rules.h"

namespace trelvan::ui {

/// The toolbar and menu icon of a command; a null icon for commands shown without one.
QIcon CommandIcon(TCommand command);

}  // namespace trelvan::ui
