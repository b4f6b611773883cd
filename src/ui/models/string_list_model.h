#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/pointer_table.h"
#include "workspace/string_status.h"

namespace trelvan::ui {

/// The strings of one pointer list, numbered across its pointers, read straight from the core.
class TStringListModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  /// Whether a string holds characters its table has no code for; such rows are marked.
  using TUncodableCheck = std::function<bool(const TPointer& pointer, const TString& string)>;
  /// The translation state of a string; rows show it as a colour mark at their start.
  using TStateSource = std::function<TStringState(const TPointer& pointer, const TString& string)>;

  enum Role : int {
    StateRole = Qt::UserRole + 1,  ///< int: the row's TStringState; none without a source
  };

  using QAbstractListModel::QAbstractListModel;

  void SetUncodableCheck(TUncodableCheck check) { uncodable_ = std::move(check); }
  void SetStateSource(TStateSource source) { stateOf_ = std::move(source); }

  /// Shows the strings of `ptrTable` (nil: none); the model never owns it.
  void SetPtrTable(TPointerTable* ptrTable);
  TPointerTable* PtrTable() const { return ptrTable_; }
  /// Re-reads the row layout after strings were added or removed.
  void Reload();
  /// Tells the views that the text of a row changed.
  void RowTextChanged(int row);
  /// Tells the views that the state marks of every row may have changed.
  void StatesChanged();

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
  TStateSource stateOf_;
};

/// The colour that marks a state at the start of a row.
QColor StateColour(TStringState state);
/// The name of a state and, below it, what every colour means: the hint of a row.
QString StateHint(TStringState state);

/// The list line of a string: its 1-based number and its translation cut at 256 characters.
QString StringListLine(int row, const TString& string);

}  // namespace trelvan::ui
