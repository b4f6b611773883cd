#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string_view>

#include "frontend/value_check.h"
#include "frontend/value_rows.h"

namespace trelvan::ui {

/// The property rows of one tree node as a two-column table: key and value.
class TValueRowsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  /// Extra data of a value cell for its editor.
  enum Role {
    PickListRole = Qt::UserRole + 1,  ///< QStringList, empty for rows without pick list
    EditorRole,                       ///< int: the row's TValueEditor
    FilterRole,                       ///< file-name rows: the filter of the file dialog
  };

  /// Checks a typed value and stores it: CheckValue unless the window records it as a step.
  using TValueWriter = std::function<TValueCheck(const TValue& row, std::u16string_view text)>;

  using QAbstractTableModel::QAbstractTableModel;

  void SetValueWriter(TValueWriter writer) { writer_ = std::move(writer); }

  /// Shows `rows`; the records they edit are never owned.
  void SetRows(TValueRows rows);
  const TValueRows& Rows() const { return rows_; }
  /// The descriptor of a row; nil outside the rows.
  const TValue* RowAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// Checks a typed value and stores it in the record; false when it was refused. Either way the
  /// cell shows the stored value afterwards.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  /// A typed value was refused; `message` says why.
  void valueRefused(int row, const QString& message);
  /// A typed value was stored and differs from the old one.
  void valueWritten(int row);

 private:
  TValueRows rows_;
  TValueWriter writer_;
};

}  // namespace trelvan::ui
