/*
 * Builds the names a project is shown and found by, and moves a project record through its states:
 * new, reset in place, released.
 */
#include "model/project_lifecycle.h"

namespace trelvan {

namespace {
constexpr uint32_t kUtf8CodePage = 65001;
}  // namespace

std::u16string ProjectPath(const TProject& project) {
  return project.tpDirectory + project.tpFileName;
}

std::u16string ProjectCaption(const TProject& project) {
  return project.tpHasFile ? ProjectPath(project) : project.tpFileName;
}

void InitNewProject(TProject& project, const std::u16string& fileName) {
  project.tpHasFile = false;
  project.tpSaved = true;
  project.tpFileName = fileName;
  // When the list does not offer this page, tpCodePage keeps the index it had before the call.
  project.SetCodePage(kUtf8CodePage);
}

void ResetProject(TProject& project) {
  project = TProject();
}

void ReleaseProject(TProjects& projects, TProject* project) {
  projects.Remove(project);
}

}  // namespace trelvan
