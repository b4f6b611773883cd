#pragma once

#include <string>
#include <vector>

#include "model/project.h"

namespace trelvan {

/// One member of a project archive, named as the archive shows it.
struct TArchiveMember {
  std::u16string name;
  std::string data;
};

/// What writing a project gives: the table and group text members in archive order (each
/// table's member right after its name was written, each group's text right after its record)
/// and the data file that follows them.
struct TDataFileImage {
  std::vector<TArchiveMember> members;
  std::string dataFile;
};

/// Builds the data file of `project` with its table and group text members. ROM paths are
/// stored relative to tpDirectory where they can be.
TDataFileImage WriteDataFile(const TProject& project);

}  // namespace trelvan
