#pragma once

#include <string_view>

#include "model/group.h"
#include "model/pointer_table.h"
#include "model/project.h"
#include "tables/table.h"

namespace trelvan {

// The first record whose name equals `name` ignoring case (full Unicode upper-casing of both
// sides, so "strasse" finds "Straße"); nil when none does.

TTable* FindByName(const TTables& tables, std::u16string_view name);
TGroup* FindByName(const TGroups& groups, std::u16string_view name);
/// Compares ptName.
TPointerTable* FindByName(const TPointerTables& ptrTables, std::u16string_view name);
/// Compares the full path of the project file, tpDirectory + tpFileName.
TProject* FindByName(const TProjects& projects, std::u16string_view name);

}  // namespace trelvan
