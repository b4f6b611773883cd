#pragma once

#include <string>
#include <string_view>

#include "frontend/text_exchange.h"

namespace trelvan {

/// The name of the undo step that an exchange `command` (Paste, Cut, Load From File) makes on
/// `target`: the strings, the list or the group it worked on.
std::u16string ExchangeStepCaption(std::u16string_view command, const TExchangeTarget& target);

}  // namespace trelvan
