#include "ui/models/string_list_model.h"

#include <QColor>
#include <algorithm>

#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

constexpr QRgb kUncodableBackground = 0xFFFFCDCD;

}  // namespace

QString StringListLine(int row, const TString& string) {
  constexpr size_t kShownLength = 256;
  const std::u16string_view text(string.stNew);
  QString line = QStringLiteral("%1 ").arg(row + 1, 6, 10, QLatin1Char('0'));
  QString shown = ToQString(text.substr(0, kShownLength));
  // One row per string: line ends show as a mark instead of breaking the row.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
  shown.replace(QLatin1Char('\n'), QChar(0x21B5)).replace(QLatin1Char('\r'), QChar(0x21B5));
  line += shown;
  if (text.size() > kShownLength) line += QStringLiteral("...");
  return line;
}

void TStringListModel::SetPtrTable(TPointerTable* ptrTable) {
  beginResetModel();
  ptrTable_ = ptrTable;
  Layout();
  endResetModel();
}

void TStringListModel::Reload() {
  SetPtrTable(ptrTable_);
}

void TStringListModel::Layout() {
  pointers_.clear();
  firstRows_.clear();
  if (!ptrTable_) return;
  pointers_.reserve(ptrTable_->ptPointers.Count());
  firstRows_.reserve(ptrTable_->ptPointers.Count() + 1);
  int32_t row = 0;
  for (TPointer& pointer : ptrTable_->ptPointers) {
    pointers_.push_back(&pointer);
    firstRows_.push_back(row);
    row += pointer.pnStrings.Count();
  }
  firstRows_.push_back(row);
}

void TStringListModel::RowTextChanged(int row) {
  const QModelIndex changed = index(row);
  if (changed.isValid()) emit dataChanged(changed, changed, {Qt::DisplayRole});
}

TString* TStringListModel::StringAt(int row, TPointer** pointer) const {
  if (pointer) *pointer = nullptr;
  if (row < 0 || row >= rowCount()) return nullptr;
  // The pointer whose first row is the last one not after `row`; pointers without strings
  // share their first row with the next, so take the last of equal ones.
  const auto after = std::upper_bound(firstRows_.begin(), firstRows_.end() - 1, row);
  const size_t at = static_cast<size_t>(after - firstRows_.begin()) - 1;
  TPointer* owner = pointers_[at];
  if (pointer) *pointer = owner;
  return owner->pnStrings.ItemAt(row - firstRows_[at]);
}

int TStringListModel::FirstRowOf(const TPointer* pointer) const {
  const auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
  if (it == pointers_.end()) return -1;
  return firstRows_[static_cast<size_t>(it - pointers_.begin())];
}

int TStringListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || firstRows_.empty()) return 0;
  return firstRows_.back();
}

QVariant TStringListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  TPointer* pointer = nullptr;
  const TString* string = StringAt(index.row(), &pointer);
  if (!string) return {};
  if (role == Qt::DisplayRole) return StringListLine(index.row(), *string);
  // Only the rows on screen are asked, so the check costs one encoding per visible row.
  if (role == Qt::BackgroundRole && uncodable_ && uncodable_(*pointer, *string))
    return QColor(kUncodableBackground);
  return {};
}

}  // namespace trelvan::ui
