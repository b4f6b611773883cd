#pragma once

#include <string>

#include "model/project.h"

namespace trelvan {

/// Full path of the project file: tpDirectory followed by tpFileName.
std::u16string ProjectPath(const TProject& project);

/// How a project is named to the user: its full path once it has a file, else tpFileName alone.
std::u16string ProjectCaption(const TProject& project);

/// Gives a freshly created project the state of "new": no file, nothing to save, `fileName` as
/// its name and UTF-8 as its code page (when the program's list offers it).
void InitNewProject(TProject& project, const std::u16string& fileName);

/// Releases everything the project owns (groups, tables, ROM image) and gives it its defaults
/// again in place, so the record keeps its place in the list of open projects.
void ResetProject(TProject& project);

/// Removes the project from the list of open projects and frees it with all it owns; nothing
/// for nil or a project the list does not hold.
void ReleaseProject(TProjects& projects, TProject* project);

}  // namespace trelvan
