#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/group.h"
#include "support/record_list.h"
#include "tables/table.h"

namespace trelvan {

/// One open project.
struct TProject {
  TProject();

  bool tpHasFile = false;
  bool tpSaved = false;
  std::u16string tpSourceROM;
  std::u16string tpDestinationROM;
  std::u16string tpFileName;  ///< project file name without its folder
  std::u16string tpEmulator;
  std::u16string tpDirectory;  ///< folder of the project file, ending with a separator
  TGroups tpGroups;
  TTables tpTables;
  int32_t tpCodePage = 0;      ///< index into the program's code-page list, not a number
  int32_t tpFlags = 1;         ///< bit 0: line breaks are shown as line ends
  std::vector<uint8_t> tpROM;  ///< ROM image while an operation needs it
  /// Pointers for which the plug-in gave no usable strings since the project was made; they
  /// kept their translations and were reported. Not saved.
  int32_t tpUnreadPointers = 0;

  int32_t tpROMSize() const { return static_cast<int32_t>(tpROM.size()); }

  /// The code-page number at tpCodePage of the program's list.
  uint32_t GetCodePage() const;
  /// Stores the index of the last list entry with that number (of an unchecked entry only when
  /// this system knows the page); unchanged when none matches.
  void SetCodePage(uint32_t codePage);
};

using TProjects = TRecordList<TProject>;

}  // namespace trelvan
