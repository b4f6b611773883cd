#pragma once

#include <QSortFilterProxyModel>

namespace trelvan::ui {

/// Which strings the string list shows.
enum class TStringFilter : int { All, Untranslated, Problems };

/// The string list seen through a filter on the rows' states. Rows are picked when the filter
/// is set or the list is shown again, not as a translation is typed: the string being edited
/// stays in view even when it no longer matches.
class TStringFilterModel final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetFilter(TStringFilter filter);
  TStringFilter Filter() const { return filter_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  TStringFilter filter_ = TStringFilter::All;
};

}  // namespace trelvan::ui
