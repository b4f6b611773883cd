#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/pointer_table.h"

namespace trelvan::ui {

/// The strings of one pointer list, numbered across its pointers, read straight from the core.
class TStringListModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  /// Whether a string holds characters its table has no code for; such rows are marked.
  using TUncodableCheck = std::function<bool(const TPointer& pointer, const TString& string)>;

  using QAbstractListModel::QAbstractListModel;

  void SetUncodableCheck(TUncodableCheck check) { uncodable_ = std::move(check); }

  /// Shows the strings of `ptrTable` (nil: none); the model never owns it.
  void SetPtrTable(TPointerTable* ptrTable);
  TPointerTable* PtrTable() const { return ptrTable_; }
  /// Re-reads the row layout after strings were added or removed.
  void Reload();
  /// Tells the views that the text of a row changed.
  void RowTextChanged(int row);

  /// The string at a row and its pointer; nils outside the list.
  TString* StringAt(int row, TPointer** pointer = nullptr) const;
  /// The row of the first string of `pointer`, -1 when it is not in the list.
  int FirstRowOf(const TPointer* pointer) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void Layout();

  TPointerTable* ptrTable_ = nullptr;
  std::vector<TPointer*> pointers_;
  std::vector<int32_t> firstRows_;  ///< first row of each pointer, then the row count
  TUncodableCheck uncodable_;
};

/// The list line of a string: its 1-based number and its translation cut at 256 characters.
QString StringListLine(int row, const TString& string);

}  // namespace trelvan::ui
