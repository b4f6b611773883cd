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

bool ReadProjectFile(TProject& project, const std::u16string& fileName, bool consoleMode,
                     TFileNameResolver* resolver) {
  if (!IsLegacyProjectFile(fileName))
    return ReadProjectArchive(project, fileName, consoleMode, resolver);
  const bool ok = ImportLegacyProject(project, fileName, consoleMode, resolver);
  if (!ok) ResetProject(project);
  return ok;
}

TProject* OpenProjectFile(TProjects& projects, const std::u16string& fileName, bool consoleMode,
                          TFileNameResolver* resolver) {
  TProject* project = projects.Add();
  if (ReadProjectFile(*project, fileName, consoleMode, resolver)) return project;
  ReleaseProject(projects, project);
  return nullptr;
}

}  // namespace trelvan
