#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/group.h"

namespace trelvan {

// How an undo step names what it did: the command's name and what it worked on.

/// "Restore Source Text of group Script".
std::u16string StepOfGroup(std::u16string_view command, const TGroup& group);
/// "Clear of list Menu".
std::u16string StepOfList(std::u16string_view command, const TPointerTable& list);
/// "Paste of string 12" for one string, "Paste of 5 strings" for more.
std::u16string StepOfStrings(std::u16string_view command, int32_t firstNumber, int32_t count);

/// A menu caption as a step's name: without its accelerator mark and its closing dots.
std::u16string CommandStepName(std::u16string_view caption);

}  // namespace trelvan
