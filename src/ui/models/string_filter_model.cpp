/*
 * Passes rows of the string list by translation state, read through StateRole of the source model;
 * choosing a different filter tests the rows again.
 */
#include "ui/models/string_filter_model.h"

#include "ui/models/string_list_model.h"
#include "workspace/string_status.h"

namespace trelvan::ui {

void TStringFilterModel::SetFilter(TStringFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  invalidateFilter();
}

bool TStringFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (filter_ == TStringFilter::All) return true;
  const QVariant state =
      sourceModel()->index(sourceRow, 0, sourceParent).data(TStringListModel::StateRole);
  // Without a state source no state is known, and both narrowing filters hide the row.
  if (!state.isValid()) return false;
  const auto value = static_cast<TStringState>(state.toInt());
  return filter_ == TStringFilter::Untranslated ? value == TStringState::Untranslated
                                                : IsProblem(value);
}

}  // namespace trelvan::ui
