#pragma once

#include <string>
#include <string_view>

#include "model/project.h"

namespace trelvan {

/// Extension of the archive member that lists the strings marked "keep as is". A project
/// without marks has no such member, so its archive is what it was before the marks existed.
inline constexpr std::u16string_view kKeepMarksMemberExt = u".keep";

/// One line "group list string" per marked string: indexes from 0 of the group in the project,
/// of the list in its group and of the string across the list's pointers, in list order. Empty
/// when no string is marked.
std::string WriteKeepMarks(const TProject& project);

/// Marks the strings the member names. Lines that are not three numbers, and numbers of groups,
/// lists or strings the project does not have, are passed over.
void ReadKeepMarks(TProject& project, std::string_view member);

}  // namespace trelvan
