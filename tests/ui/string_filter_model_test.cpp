/*
 * Checks which strings the filter model lets through for each filter, when a changed state takes
 * effect, and how states are shown in the list. The chain is a table with one pointer, a list
 * model over it and the filter model on top. Each string carries its own state as its only
 * character, and the state source turns it back, so a test sets a state by writing text.
 */
#include "ui/models/string_filter_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <vector>

#include "ui/models/string_list_model.h"

namespace trelvan::ui {
namespace {

using S = TStringState;

// One pointer with a string per state; the state source reads it back from the text.
struct StringFilterModelTest : ::testing::Test {
  StringFilterModelTest() {
    TPointer* pointer = list.ptPointers.Add();
    for (const S state : kStates)
      pointer->pnStrings.Add()->stNew = std::u16string(1, static_cast<char16_t>(state));
    strings.SetStateSource(
        [](const TPointer&, const TString& string) { return static_cast<S>(string.stNew[0]); });
    strings.SetPtrTable(&list);
    // With dynamic filtering off, a data change in the source does not filter its rows again, so a
    // line does not vanish while the user works on it.
    filter.setDynamicSortFilter(false);
    filter.setSourceModel(&strings);
  }

  // Filter rows are mapped back to the list model, so the expected numbers are positions in
  // kStates.
  std::vector<int> SourceRowsShown() {
    std::vector<int> rows;
    for (int row = 0; row < filter.rowCount(); ++row)
      rows.push_back(filter.mapToSource(filter.index(row, 0)).row());
    return rows;
  }

  // Untranslated stands first and last, so its filter has to skip the five rows in between and
  // still find both ends.
  static constexpr S kStates[] = {S::Untranslated, S::Translated,  S::KeptAsIs,    S::Longer,
                                  S::Uncodable,    S::WithoutRoom, S::Untranslated};
  // Each member refers to the one above it, so they must be destroyed from the filter back to the
  // table.
  TPointerTable list;
  TStringListModel strings;
  TStringFilterModel filter;
};

TEST_F(StringFilterModelTest, EachFilterShowsTheRowsOfItsStates) {
  QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const struct {
    TStringFilter filter;
    std::vector<int> rows;
  } cases[] = {
      {TStringFilter::Untranslated, {0, 6}},
      {TStringFilter::Problems, {3, 4, 5}},
      {TStringFilter::All, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    filter.SetFilter(c.filter);
    EXPECT_EQ(SourceRowsShown(), c.rows) << static_cast<int>(c.filter);
  }
}

TEST_F(StringFilterModelTest, ARowKeepsItsPlaceUntilTheFilterIsSetAgain) {
  filter.SetFilter(TStringFilter::Untranslated);
  ASSERT_EQ(SourceRowsShown(), (std::vector<int>{0, 6}));
  list.ptPointers.First()->pnStrings.First()->stNew = std::u16string(1, char16_t(S::Translated));
  // Announces changed states without a reset: row 0 is translated by now but keeps its place.
  strings.StatesChanged();
  EXPECT_EQ(SourceRowsShown(), (std::vector<int>{0, 6}));
  // Reloading makes the filter ask for the states again, and row 0 drops out.
  strings.Reload();
  EXPECT_EQ(SourceRowsShown(), (std::vector<int>{6}));
}

TEST_F(StringFilterModelTest, EachStateHasItsOwnColourAndNamesItInTheHint) {
  std::vector<QRgb> colours;
  // Stops before the seventh entry, which repeats the first state and would fail the check for a
  // new colour.
  for (int row = 0; row < 6; ++row) {
    const QModelIndex index = strings.index(row);
    const QColor colour = index.data(Qt::DecorationRole).value<QColor>();
    EXPECT_EQ(colour, StateColour(kStates[row]));
    EXPECT_EQ(std::count(colours.begin(), colours.end(), colour.rgba()), 0) << row;
    colours.push_back(colour.rgba());
    // The tooltip may go on after the state, so its start is compared with the hint's first line,
    // the part before the line break.
    EXPECT_TRUE(index.data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(StateHint(kStates[row]).section(QStringLiteral("<br>"), 0, 0)));
  }
}

}  // namespace
}  // namespace trelvan::ui
