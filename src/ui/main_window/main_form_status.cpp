// Translation status: the state marks of the string list, the filter over them, the counts of
// the list and the tree, the "keep as is" mark and the jumps between untranslated strings.
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QStatusBar>
#include <QTimer>

#include "loc/message_table.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_filter_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/linked_texts.h"
#include "ui/support/localized_text.h"
#include "ui/support/qt_text.h"
#include "workspace/keep_as_is_step.h"
#include "workspace/step_captions.h"

namespace trelvan::ui {
namespace {

// Edits come a keystroke at a time; the counts follow once the typing pauses.
constexpr int kStatusRefreshDelayMs = 150;
constexpr int kStatusMessageMs = 4000;

// Gives the translated share in percent, or -1 when there are no strings. 199 of 200 gives 99. The
// product is formed in 64 bits, as 100 times a count above about 21 million would overflow an int.
int Share(const TStatusCounts& counts) {
  if (counts.total <= 0) return -1;
  // Rounded down, so that 100 % means every string.
  return static_cast<int>(int64_t{counts.translated} * 100 / counts.total);
}

}  // namespace

// Wires the filter, the count panel, the refresh timer and the callbacks through which the models
// ask for states and shares. The models and the status bar of the list must already exist.
void TMainForm::ConnectStatus() {
  // Every view row goes through the filter. Rows are picked when the filter or the list
  // changes, not as each keystroke changes a state, so the string being typed stays in view.
  stringFilter_ = new TStringFilterModel(this);
  stringFilter_->setDynamicSortFilter(false);
  stringFilter_->setSourceModel(stringModel_);
  stringList_->setModel(stringFilter_);
  // The state colour is a narrow strip at the start of the row, no taller than a line of text.
  stringList_->setIconSize(QSize(6, stringList_->fontMetrics().height()));
  // Anything that changes the history may change a state, so each such report also schedules new
  // counts.
  workspace_.SetHistoryChanged([this](TProject& project) {
    HistoryChanged(project);
    ScheduleStatusRefresh();
  });
  countPanel_ = new QLabel(listStatus_);
  countPanel_->setObjectName(QStringLiteral("TranslatedCount"));
  listStatus_->addPermanentWidget(countPanel_);
  filterBox_ = new QComboBox(listStatus_);
  filterBox_->setObjectName(QStringLiteral("StringFilter"));
  filterBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  filterBox_->setFocusPolicy(Qt::TabFocus);
  // The empty items are placeholders. The setters below fill them by index, and setItemText does
  // nothing for an index that does not exist.
  filterBox_->addItems({QString(), QString(), QString()});
  // The enum value serves as the item's index, and StringFilterChanged casts the index back. The
  // order of the items and the values of TStringFilter must therefore stay in step.
  const auto item = [box = filterBox_](TStringFilter filter) {
    return
        [box, at = static_cast<int>(filter)](const QString& text) { box->setItemText(at, text); };
  };
  LocTextWith(filterBox_, "all", u"FilterAll", u"All strings", item(TStringFilter::All));
  LocTextWith(filterBox_, "untranslated", u"FilterUntranslated", u"Untranslated",
              item(TStringFilter::Untranslated));
  LocTextWith(filterBox_, "problems", u"FilterProblems", u"Problems",
              item(TStringFilter::Problems));
  LocHint(filterBox_, u"StringFilterHint",
          u"Which strings the list shows: all, only untranslated ones, or only those longer than "
          u"the original, with characters without a code or without room in the last insertion");
  listStatus_->addPermanentWidget(filterBox_);
  // Connected after the items are added, because adding the first one makes it current and would
  // already call the slot.
  connect(filterBox_, &QComboBox::currentIndexChanged, this, &TMainForm::StringFilterChanged);

  statusRefreshTimer_ = new QTimer(this);
  statusRefreshTimer_->setSingleShot(true);
  statusRefreshTimer_->setInterval(kStatusRefreshDelayMs);
  connect(statusRefreshTimer_, &QTimer::timeout, this, &TMainForm::ShowStatusCounts);

  stringModel_->SetStateSource(
      [this](const TPointer& pointer, const TString& string) { return StateOf(pointer, string); });
  // The data pointer is only a key for the lookup. A node that has not been counted gives -1, the
  // same value as a list without strings.
  treeModel_->SetShareSource([this](TNodeKind, const void* data) {
    const auto found = shares_.find(data);
    return found == shares_.end() ? -1 : found->second;
  });
  connect(stringModel_, &QAbstractItemModel::modelReset, this, &TMainForm::ScheduleStatusRefresh);
}

// Answers the string model for one row of the shown list. The options are passed on at each call
// because the project's line break flag and the encoding mode can change between calls.
TStringState TMainForm::StateOf(const TPointer& pointer, const TString& string) {
  const TProject* project = ShownProject();
  const TPointerTable* list = selection_.ShownPtrTable();
  if (!project || !list) return TStringState::Untranslated;
  statusCache_.SetOptions({LineBreakDisplayFlag(project->tpFlags), EncodeMode()});
  return statusCache_.StateOf(*list, pointer, string, workspace_.WithoutRoom(*project, string));
}

void TMainForm::ScheduleStatusRefresh() {
  // Starting a running timer begins its wait again: keystrokes at 0, 100 and 200 ms lead to one
  // count at 350 ms. The timer is null until ConnectStatus creates it, after the history callback
  // is already installed.
  if (statusRefreshTimer_) statusRefreshTimer_->start();
}

// Counts all lists of the project again, then hands the results to the panel, the tree and the
// rows. The shares must be complete before SharesChanged, since the tree reads them through its
// callback.
void TMainForm::ShowStatusCounts() {
  // Nothing is counted during an insertion, and the timer is not started again.
  // RememberWithoutRoom schedules a refresh with the results.
  if (insertionRunning_) return;
  // Also drops the addresses of deleted groups and lists, so that a new object at the same address
  // cannot take over an old share.
  shares_.clear();
  const TProject* project = ShownProject();
  const TPointerTable* shown = selection_.ShownPtrTable();
  TStatusCounts shownCounts;
  // The edit that led here may have been one of a table; the rows on screen encode again.
  statusCache_.ForgetEncoded();
  if (project) {
    statusCache_.SetOptions({LineBreakDisplayFlag(project->tpFlags), EncodeMode()});
    for (const TGroup& group : project->tpGroups) {
      TStatusCounts groupCounts;
      for (const TPointerTable& list : group.grPtrTables) {
        const TStatusCounts counts = statusCache_.Count(list);
        shares_[&list] = Share(counts);
        // The group adds up strings instead of averaging percentages: lists with 1 of 1 and 0 of
        // 99 make 1 %, not 50 %.
        groupCounts.translated += counts.translated;
        groupCounts.total += counts.total;
        if (&list == shown) shownCounts = counts;
      }
      shares_[&group] = Share(groupCounts);
    }
  }
  countPanel_->setText(shownCounts.total > 0 ? ToQString(FormatLanguageText(
                                                   u"TranslatedCount", u"%d of %d translated",
                                                   {shownCounts.translated, shownCounts.total}))
                                             : QString());
  treeModel_->SharesChanged();
  stringModel_->StatesChanged();
}

void TMainForm::StringFilterChanged() {
  // Read before the filter changes, because filtering can take the current row out of the view.
  // The number is a row of the string model and so stays valid under the new filter.
  const int keep = CurrentStringRow();
  stringFilter_->SetFilter(static_cast<TStringFilter>(filterBox_->currentIndex()));
  if (keep >= 0 && ViewIndexOfRow(keep).isValid()) return SelectOnlyRow(keep);
  const QModelIndex first = stringFilter_->index(0, 0);
  // SelectOnlyRow expects a row of the model. The first row in the view may be row 17 there, hence
  // the mapping.
  if (first.isValid()) return SelectOnlyRow(stringFilter_->mapToSource(first).row());
  // No row is left in the view, so the panes are refreshed without selecting anything.
  ShowCurrentString();
}

void TMainForm::ToggleKeepAsIs() {
  TProject* project = ShownProject();
  const std::vector<int> rows = SelectedStringRows();
  if (!project || rows.empty()) return;
  std::vector<TString*> strings;
  for (const int row : rows) strings.push_back(stringModel_->StringAt(row));
  std::unique_ptr<TKeepAsIsStep> step =
      TKeepAsIsStep::Toggle(StepOfStrings(StepName(TCommand::MenuEditKeepAsIs), rows.front() + 1,
                                          static_cast<int32_t>(rows.size())),
                            std::move(strings));
  // Without a step there is nothing to change, and the history stays as it is.
  if (!step) return;
  // Perform receives a step still to be carried out, in contrast to Record, which is given a
  // finished change.
  workspace_.Perform(*project, std::move(step));
  stringModel_->StatesChanged();
  UpdateCommands();
}

// Looks for the next untranslated string among the rows the filter lets through and goes around
// the end of the list at most once.
void TMainForm::JumpToUntranslated(bool forward) {
  const int count = stringFilter_->rowCount();
  if (count == 0) return;
  const QModelIndex currentIndex = stringList_->currentIndex();
  // Without a current row the start lies just outside the list, so the first step lands on row 0
  // going forward and on the last row going back.
  const int current = currentIndex.isValid() ? currentIndex.row() : (forward ? -1 : count);
  for (int step = 1; step <= count; ++step) {
    const int ahead = current + (forward ? step : -step);
    // The remainder of a negative number is negative in C++, so count is added. With 5 rows, going
    // back from row 0 gives -1, then 4.
    const int row = (ahead % count + count) % count;
    // Back at the starting row, so every other row has been looked at.
    if (row == current) break;
    const QModelIndex index = stringFilter_->index(row, 0);
    if (index.data(TStringListModel::StateRole).toInt() !=
        static_cast<int>(TStringState::Untranslated))
      continue;
    SelectOnlyRow(stringFilter_->mapToSource(index).row());
    // The two differ only when the search has passed an end of the list.
    if (ahead != row)
      listStatus_->showMessage(
          forward
              ? LocalizedText(u"UntranslatedWrappedTop", u"Went on from the top of the list")
              : LocalizedText(u"UntranslatedWrappedBottom", u"Went on from the bottom of the list"),
          kStatusMessageMs);
    return;
  }
  listStatus_->showMessage(
      LocalizedText(u"NoOtherUntranslated", u"No other untranslated string in this list"),
      kStatusMessageMs);
}

// Collects the strings for which the last insertion found no room, which StateOf then takes into
// account. A report belongs to the group at the same index, and the loop stops at the shorter of
// the two vectors.
void TMainForm::RememberWithoutRoom(TProject& project, const std::vector<TGroup*>& groups,
                                    const std::vector<TGroupInsertReport>& reports) {
  std::vector<const TString*> strings;
  for (size_t i = 0; i < reports.size() && i < groups.size(); ++i)
    for (const TStringWithoutRoom& failed : reports[i].withoutRoom) {
      // The data of the whole pointer found no room: every string of it.
      const TPointerTable* list = groups[i]->grPtrTables.ItemAt(failed.string.listIndex);
      const TPointer* pointer =
          list ? list->ptPointers.ItemAt(failed.string.pointerIndex) : nullptr;
      // An index that no longer leads to a list or pointer is skipped.
      if (!pointer) continue;
      for (const TString& string : pointer->pnStrings) strings.push_back(&string);
    }
  // Called even when nothing failed, so the workspace then receives an empty set for the project.
  workspace_.SetWithoutRoom(project, strings);
  ScheduleStatusRefresh();
}

}  // namespace trelvan::ui
