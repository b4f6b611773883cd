/*
 * Presents a list of value records to a Qt view as key and value cells and takes edits back. Cell
 * access goes through RowAt, so data and flags answer an index outside the rows with nothing. An
 * edit runs from setData through the installed writer, or through CheckValue when none is set;
 * then the cell is refreshed, and a refusal or a change is signalled. Row pointers lead into rows_
 * and hold only until SetRows replaces it.
 */
#include "ui/models/value_rows_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include "frontend/value_check.h"
#include "loc/number_text.h"
#include "ui/support/localized_text.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

constexpr int kValueColumn = 1;

QStringList ToQStringList(const std::vector<std::u16string>& texts) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::u16string& text : texts) list.append(ToQString(text));
  return list;
}

}  // namespace

// The begin and end calls must surround the assignment: the reset invalidates the indexes views
// still hold and makes them read the row count again.
void TValueRowsModel::SetRows(TValueRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// With three rows, 0 to 2 give a descriptor, while -1 and 3 give null.
const TValue* TValueRowsModel::RowAt(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.rows.size()) return nullptr;
  return &rows_.rows[static_cast<size_t>(row)];
}

// A valid parent is a cell, and cells of a table have no children.
int TValueRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.rows.size());
}

int TValueRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TValueRowsModel::data(const QModelIndex& index, int role) const {
  const TValue* row = index.isValid() ? RowAt(index.row()) : nullptr;
  if (!row) return {};
  const bool value = index.column() == kValueColumn;
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(value ? ValueText(*row) : row->Key);
    case Qt::EditRole:
      return value ? QVariant(ToQString(ValueText(*row))) : QVariant();
    case Qt::ForegroundRole:
      // Rows that cannot be changed look it, as in any disabled control.
      if (row->CanEdit) return {};
      // Both columns of such a row get this brush; an editable row returned an empty variant above
      // and keeps the view's own colour.
      return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    case PickListRole:
      return value ? QVariant(ToQStringList(PickList(*row))) : QVariant();
    case EditorRole:
      return value ? QVariant(static_cast<int>(row->Editor)) : QVariant();
    case FilterRole:
      return value ? QVariant(ToQString(row->Name)) : QVariant();
    // The comparison with Hex relies on the order in which TValueType declares its kinds: those up
    // to and including Hex get the hint.
    case Qt::ToolTipRole:
      // A typed number takes every form people write one in.
      if (!value || !row->CanEdit || row->Editor != TValueEditor::Text ||
          row->ValueType > TValueType::Hex)
        return {};
      return LocalizedText(u"NumberFormsHint", kNumberFormsHint);
    default:
      return {};
  }
}

Qt::ItemFlags TValueRowsModel::flags(const QModelIndex& index) const {
  const TValue* row = index.isValid() ? RowAt(index.row()) : nullptr;
  if (!row) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kValueColumn && row->CanEdit) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TValueRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != kValueColumn) return false;
  const TValue* row = index.isValid() ? RowAt(index.row()) : nullptr;
  if (!row || !row->CanEdit) return false;
  // Copied now because `row` dangles once a listener replaces the rows.
  const int rowIndex = index.row();
  const std::u16string text = FromQString(value.toString());
  const TValueCheck result = writer_ ? writer_(*row, text) : CheckValue(*row, text);
  // The cell shows the stored value again, whether the text was taken or not; the listeners
  // come last because they may replace the rows.
  emit dataChanged(index, index);
  if (!result.accepted) {
    emit valueRefused(rowIndex, ToQString(result.message));
    return false;
  }
  // An accepted text that changes nothing still returns true, just without this signal.
  if (result.changed) emit valueWritten(rowIndex);
  return true;
}

}  // namespace trelvan::ui
