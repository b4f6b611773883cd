#pragma once

#include <string>
#include <string_view>

#include "model/project.h"
#include "project/file_name_resolution.h"

namespace trelvan {

enum class TMemberStatus { Found, Missing, Damaged };

/// Where the data file reader finds the table and group text members it names.
class TMemberSource {
 public:
  virtual ~TMemberSource() = default;
  /// Fills `bytes` with the member of exactly that name (letter case aside).
  virtual TMemberStatus ReadMember(const std::u16string& name, std::string& bytes) = 0;
};

struct TDataFileReadOptions {
  bool dosFileNames = false;  ///< table and group names are in the system ANSI code page
  TLoadHooks hooks = MessageListLoadHooks();  ///< reports and questions
};

/// Fills `project` (fresh, with tpDirectory, tpFileName and tpEmulator set) from a data file:
/// the tables and group texts come from `members`, the original strings are extracted again
/// from the source ROM through each group's plug-in. Returns false on any error, after the
/// reports the error calls for; the project is then half filled and must be discarded.
bool ReadDataFile(TProject& project, std::string_view data, TMemberSource& members,
                  const TDataFileReadOptions& options);

}  // namespace trelvan
