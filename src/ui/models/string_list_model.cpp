/*
 * Shows the strings of all pointers in one pointer list as a single flat run of rows.
 * SetPtrTable() fills pointers_ and firstRows_ in step, StringAt() uses them to turn a row back
 * into a pointer and its string, and data() builds text and marks from that pair. The layout keeps
 * addresses and counts, so Reload() must follow when strings or pointers are added or removed.
 * States come from an installed callback, and one table gives each its colour and name.
 */
#include "ui/models/string_list_model.h"

#include <QColor>
#include <algorithm>

#include "ui/support/localized_text.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

constexpr QRgb kUncodableBackground = 0xFFFFCDCD;

struct TStateLook {
  TStringState state;
  QRgb colour;
  const char16_t* key;
  const char16_t* english;
};

// Problems are warm colours, done strings green, untranslated grey: a glance down the strip
// finds what needs work.
constexpr TStateLook kStateLooks[] = {
    {TStringState::Untranslated, 0xFFB4B4B4, u"StateUntranslated", u"Untranslated"},
    {TStringState::Translated, 0xFF2E9E44, u"StateTranslated", u"Translated"},
    {TStringState::KeptAsIs, 0xFF3A7BD5, u"StateKeptAsIs", u"Kept as is"},
    {TStringState::Longer, 0xFFF0A020, u"StateLonger", u"Longer than the original"},
    {TStringState::Uncodable, 0xFFD02020, u"StateUncodable", u"Characters without a code"},
    {TStringState::WithoutRoom, 0xFF8E24AA, u"StateWithoutRoom",
     u"Found no room in the last insertion"},
};

// A state missing from the table takes the look of the first entry, so there is always a reference
// to return.
const TStateLook& LookOf(TStringState state) {
  for (const TStateLook& look : kStateLooks)
    if (look.state == state) return look;
  return kStateLooks[0];
}

}  // namespace

QColor StateColour(TStringState state) {
  return QColor::fromRgba(LookOf(state).colour);
}

QString StateHint(TStringState state) {
  // The names are escaped because they go into HTML. Each arg() call fills both places in one
  // pass, so a "%2" inside a translated name stays as it is.
  const TStateLook& look = LookOf(state);
  // Rich text, so that the legend shows each colour beside its name.
  QString hint =
      QStringLiteral("<b>%1</b><br><br>%2")
          .arg(LocalizedText(look.key, look.english).toHtmlEscaped(),
               LocalizedText(u"StateLegend", u"Colours at the start of a row:").toHtmlEscaped());
  for (const TStateLook& each : kStateLooks)
    hint += QStringLiteral("<br><font color=\"%1\">\u25A0</font> %2")
                .arg(QColor::fromRgba(each.colour).name(),
                     LocalizedText(each.key, each.english).toHtmlEscaped());
  return hint;
}

QString StringListLine(int row, const TString& string) {
  constexpr size_t kShownLength = 256;
  const std::u16string_view text(string.stNew);
  // Row 0 gives "000001 "; numbers beyond six digits simply grow wider.
  QString line = QStringLiteral("%1 ").arg(row + 1, 6, 10, QLatin1Char('0'));
  // Cut before line ends are replaced, so the limit counts stored UTF-16 units and matches the
  // size test for the dots below.
  QString shown = ToQString(text.substr(0, kShownLength));
  // One row per string: line ends show as a mark instead of breaking the row.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
  // Must come after the pair was replaced, or each CR LF would show two marks.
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
  // Pointers with 2, 0 and 3 strings get the first rows 0, 2 and 2, and the closing entry is 5.
  for (TPointer& pointer : ptrTable_->ptPointers) {
    pointers_.push_back(&pointer);
    firstRows_.push_back(row);
    row += pointer.pnStrings.Count();
  }
  // Added even for a list without pointers, so firstRows_ is empty only when no list is set.
  firstRows_.push_back(row);
}

void TStringListModel::RowTextChanged(int row) {
  const QModelIndex changed = index(row);
  if (changed.isValid()) emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void TStringListModel::StatesChanged() {
  const int rows = rowCount();
  // Text is left out, because a state change does not alter the line itself.
  if (rows > 0) emit dataChanged(index(0), index(rows - 1), {Qt::DecorationRole, StateRole});
}

TString* TStringListModel::StringAt(int row, TPointer** pointer) const {
  if (pointer) *pointer = nullptr;
  if (row < 0 || row >= rowCount()) return nullptr;
  // The pointer whose first row is the last one not after `row`; pointers without strings
  // share their first row with the next, so take the last of equal ones.
  const auto after = std::upper_bound(firstRows_.begin(), firstRows_.end() - 1, row);
  // With first rows 0, 2, 2 and the count 5, row 2 finds position 3 and so pointer 2, passing over
  // the empty pointer 1. The first entry is 0 and the row is not negative, so the subtraction
  // cannot go below zero. The search stops before the closing count, which belongs to no pointer.
  const size_t at = static_cast<size_t>(after - firstRows_.begin()) - 1;
  TPointer* owner = pointers_[at];
  if (pointer) *pointer = owner;
  return owner->pnStrings.ItemAt(row - firstRows_[at]);
}

// Searches the pointers in order, so the cost grows with the list. A pointer without strings gives
// the row where its strings would start.
int TStringListModel::FirstRowOf(const TPointer* pointer) const {
  const auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
  if (it == pointers_.end()) return -1;
  return firstRows_[static_cast<size_t>(it - pointers_.begin())];
}

int TStringListModel::rowCount(const QModelIndex& parent) const {
  // A flat list has no rows under a row, and firstRows_ is empty until a list is set.
  if (parent.isValid() || firstRows_.empty()) return 0;
  return firstRows_.back();
}

QVariant TStringListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  TPointer* pointer = nullptr;
  const TString* string = StringAt(index.row(), &pointer);
  if (!string) return {};
  if (role == Qt::DisplayRole) return StringListLine(index.row(), *string);
  // Without a source these roles fall through to an empty value, which TStringFilterModel takes as
  // no state.
  if (stateOf_ && (role == Qt::DecorationRole || role == Qt::ToolTipRole || role == StateRole)) {
    const TStringState state = stateOf_(*pointer, *string);
    if (role == StateRole) return static_cast<int>(state);
    if (role == Qt::DecorationRole) return StateColour(state);
    return StateHint(state);
  }
  // Only the rows on screen are asked, so the check costs one encoding per visible row.
  if (role == Qt::BackgroundRole && uncodable_ && uncodable_(*pointer, *string))
    return QColor(kUncodableBackground);
  return {};
}

}  // namespace trelvan::ui
