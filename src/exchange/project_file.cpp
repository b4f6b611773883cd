/*
 * Routes a project file to the legacy importer or the archive reader by its extension, and cleans
 * up after failure. OpenProjectFile builds on ReadProjectFile and adds the project to the list
 * before reading, so a failed read must also take it out again.
 */
#include "exchange/project_file.h"

#include "exchange/legacy_import.h"
#include "model/project_lifecycle.h"
#include "project/project_archive.h"
#include "support/paths.h"
#include "support/upper_case.h"

namespace trelvan {

bool IsLegacyProjectFile(const std::u16string& fileName) {
  return UpperCaseW(ExtractFileExt(fileName)) == u".TPJ";
}

bool ReadProjectFile(TProject& project, const std::u16string& fileName, const TLoadHooks& hooks) {
  if (!IsLegacyProjectFile(fileName)) return ReadProjectArchive(project, fileName, hooks);
  const bool ok = ImportLegacyProject(project, fileName, hooks);
  // The importer leaves a half-built project on failure.
  if (!ok) ResetProject(project);
  return ok;
}

TProject* OpenProjectFile(TProjects& projects, const std::u16string& fileName,
                          const TLoadHooks& hooks) {
  TProject* project = projects.Add();
  if (ReadProjectFile(*project, fileName, hooks)) return project;
  ReleaseProject(projects, project);
  return nullptr;
}

}  // namespace trelvan
