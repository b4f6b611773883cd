/*
 * Looks up records by name in the project's lists. Each FindByName overload passes its list and a
 * small name accessor to FindFirst, which walks the list in order and returns the address of the
 * first matching record itself, so the result must not be used after that record is removed.
 */
#include "model/find_by_name.h"

#include <string>

#include "model/project_lifecycle.h"
#include "support/upper_case.h"

namespace trelvan {
namespace {

template <typename T, typename NameOf>
T* FindFirst(const TRecordList<T>& list, std::u16string_view name, NameOf nameOf) {
  if (list.Empty()) return nullptr;
  const std::u16string wanted = UpperCaseW(name);
  for (T& record : list) {
    if (UpperCaseW(nameOf(record)) == wanted) return &record;
  }
  return nullptr;
}

}  // namespace

TTable* FindByName(const TTables& tables, std::u16string_view name) {
  return FindFirst(tables, name, [](const TTable& t) -> std::u16string_view { return t.tbName; });
}

TGroup* FindByName(const TGroups& groups, std::u16string_view name) {
  return FindFirst(groups, name, [](const TGroup& g) -> std::u16string_view { return g.grName; });
}

TPointerTable* FindByName(const TPointerTables& ptrTables, std::u16string_view name) {
  return FindFirst(ptrTables, name,
                   [](const TPointerTable& p) -> std::u16string_view { return p.ptName; });
}

TProject* FindByName(const TProjects& projects, std::u16string_view name) {
  // No string_view return type here: ProjectPath builds a new string, and a view of it would
  // dangle as soon as the lambda returned.
  return FindFirst(projects, name, [](const TProject& p) { return ProjectPath(p); });
}

}  // namespace trelvan
