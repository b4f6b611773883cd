// Commands that rework a pointer list or its text: fix positions, table links, insertion
// fields, sorts, and reloading or restoring the source text.
#include <QApplication>
#include <QListView>
#include <QTabBar>

#include "loc/message_table.h"
#include "model/rom_image.h"
#include "model/string_codec.h"
#include "plugins/plugin_host.h"
#include "pointers/pointer_list_commands.h"
#include "pointers/text_extraction.h"
#include "tables/text_codec.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/models/project_tree_model.h"
#include "ui/models/string_list_model.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "ui/widgets/translate_memo.h"
#include "workspace/list_field_steps.h"
#include "workspace/record_steps.h"
#include "workspace/step_captions.h"

namespace trelvan::ui {

// Changes one pointer list and leaves an undo step for it. Each case keeps the old state before
// the change and records the step after it, because Record takes a change that has already been
// made.
void TMainForm::ReworkPointerList(TCommand command) {
  TProject* project = ShownProject();
  TPointerTable* list = selection_.SelectedPtrTable();
  if (!project || !list) return;
  using C = TCommand;
  const std::u16string caption = StepOfList(StepName(command), *list);
  switch (command) {
    case C::MenuProjectPointerFixPointersPositions:
    case C::MenuProjectPointersTableLinksReset: {
      // Has to exist before either command touches the list, since TakeChanges builds the step
      // from the fields as they were at this point.
      TPointerFieldsSnapshot before(*list);
      if (command == C::MenuProjectPointersTableLinksReset) {
        messageArea_->ClearAndHide();
        ResetTableLinks(*list);
      } else if (!FixPointersPositions(*list)) {
        // A false result leaves no step in the history and skips the grid rebuild below.
        return;
      }
      workspace_.Record(*project, before.TakeChanges(caption));
      break;
    }
    case C::MenuProjectPointersToggleInsertFields: {
      // Comes before the copy below, so that anything the check changes in the list counts as the
      // old state and not as part of this step.
      propertyGrid_->CheckValues();
      // A deep copy, because the toggle works on ptDest itself. Null records that the list had no
      // insertion fields.
      auto before = list->ptDest ? std::make_unique<TDestParams>(*list->ptDest) : nullptr;
      ToggleInsertionFields(*list);
      workspace_.Record(*project,
                        std::make_unique<TDestParamsStep>(caption, *list, std::move(before)));
      break;
    }
    case C::PointersSortAsc:
    case C::PointersSortDesc: {
      // The old order of the pointers, which the step takes over so that an undo can bring it
      // back.
      std::vector<TPointer*> before = list->ptPointers.Records();
      SortPointers(*list, command == C::PointersSortDesc);
      auto step =
          std::make_unique<TReorderStep<TPointer>>(caption, list->ptPointers, std::move(before));
      // Sorting a list that is already in order adds nothing to the history.
      if (step->Changed()) workspace_.Record(*project, std::move(step));
      // A sort moves records without altering their fields, so this case renews the tree and the
      // rows and returns before the grid rebuild that the other commands share.
      ShowStructure(project, selection_.SelectedData());
      if (list == selection_.ShownPtrTable()) RefreshList();
      return;
    }
    default:
      return;
  }
  propertyGrid_->Rebuild();
  if (list == selection_.ShownPtrTable()) ShowCurrentString();
}

// Reads the strings of a group or a single list from the source image again. Every check that can
// fail comes before the edit, so a wrong file name, an absent plugin or a failed load leaves
// strings and history as they were.
void TMainForm::ReloadSourceText() {
  TProject* project = ShownProject();
  if (!project) return;
  messageArea_->ClearAndHide();
  if (!CheckFileName(u"tpSourceROM", project->tpSourceROM, false)) return;
  // The target follows the focus.
  QWidget* focus = QApplication::focusWidget();
  // At most one of these two gets set. If both stay null there is no owner and the command ends
  // quietly.
  TGroup* group = nullptr;
  TPointerTable* list = nullptr;
  if (focus == groupTabs_) {
    group = selection_.CurrentGroup();
  } else if (focus == stringList_ || focus == listTabs_) {
    list = selection_.ShownPtrTable();
  } else {
    // Focus anywhere else falls back to the tree's current node. RestoreSourceText is stricter and
    // uses the tree only while it has the focus.
    const QModelIndex node = tree_->currentIndex();
    const TNodeKind kind = node.isValid() ? TProjectTreeModel::KindOf(node) : TNodeKind::None;
    if (kind == TNodeKind::Group) group = static_cast<TGroup*>(TProjectTreeModel::DataOf(node));
    if (kind == TNodeKind::PointerList)
      list = static_cast<TPointerTable*>(TProjectTreeModel::DataOf(node));
  }
  // The plugin is named by the group, so a single list is handled through the group it belongs to.
  TGroup* owner = group ? group : (list ? list->ptGroup : nullptr);
  if (!owner) return;
  TDLLs* plugins = CurrentPlugins();
  TDLL* plugin = plugins ? FindPlugin(*plugins, owner->grPlugin) : nullptr;
  if (!plugin) {
    LocMessageDlg(ToQString(MissingPluginText(owner->grPlugin)), mtError, kButtonsOK);
    return;
  }
  TROMImageGuard image(*project);
  if (!image.Load(false, project->tpSourceROM, -1)) return;
  // Emptied before the strings are replaced, so the grid does not go on showing an object the
  // reload has dropped. ShowProperties at the end fills it again.
  propertyGrid_->Clear();
  const std::u16string name = StepName(TCommand::MenuProjectGroupTextReload);
  // All strings changed inside the callback form one undo step, captioned with the group or the
  // list.
  workspace_.EditStrings(*project, group ? StepOfGroup(name, *group) : StepOfList(name, *list),
                         [&] {
                           if (group)
                             ReloadGroup(*project, *group, *plugin);
                           else
                             ReloadPtrTable(*project, *list, *plugin);
                         });
  // The string model needs a reload only when the shown group was affected. That includes a reload
  // of one list in it, as owner is then that list's group.
  if (owner == selection_.CurrentGroup()) {
    stringModel_->Reload();
    RefreshList();
  }
  ShowProperties();
}

// Puts the source text back as the translation, for whatever has the focus: the translation pane,
// the selected rows, a list or a group. It works from the original bytes held in each string and
// reads no file.
void TMainForm::RestoreSourceText() {
  TProject* project = ShownProject();
  if (!project) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus == translateMemo_) {
    // Goes through the pane like typed text and not through EditStrings. setPlainText also clears
    // the pane's own undo history.
    translateMemo_->setPlainText(originalMemo_->toPlainText());
    return;
  }
  messageArea_->ClearAndHide();
  const std::u16string name = StepName(TCommand::MenuProjectGroupTextReset);
  if (focus == stringList_) {
    const std::vector<int> rows = SelectedStringRows();
    if (rows.empty()) return;
    // The caption counts strings from one: rows 4, 5 and 6 pass 5 as the first string and 3 as the
    // number of strings.
    workspace_.EditStrings(
        *project, StepOfStrings(name, rows.front() + 1, static_cast<int32_t>(rows.size())), [&] {
          for (const int row : rows) {
            TPointer* pointer = nullptr;
            TString* string = stringModel_->StringAt(row, &pointer);
            // A row without a string is passed over, and the rest of the selection is still
            // restored.
            if (!string) continue;
            // Decoded with the pointer's own table and the project's line break flag, the same way
            // CurrentSourceText produces the source text for a search.
            string->stNew =
                DecodeString(*selection_.ShownPtrTable(), pointer->pnTable1, string->stOriginal,
                             LineBreakDisplayFlag(project->tpFlags));
          }
        });
    RefreshList();
    return;
  }
  TGroup* group = nullptr;
  TPointerTable* list = nullptr;
  if (focus == groupTabs_) {
    group = selection_.CurrentGroup();
  } else if (focus == listTabs_) {
    list = selection_.ShownPtrTable();
  } else if (focus == tree_) {
    const QModelIndex node = tree_->currentIndex();
    const TNodeKind kind = node.isValid() ? TProjectTreeModel::KindOf(node) : TNodeKind::None;
    if (kind == TNodeKind::Group) group = static_cast<TGroup*>(TProjectTreeModel::DataOf(node));
    if (kind == TNodeKind::PointerList)
      list = static_cast<TPointerTable*>(TProjectTreeModel::DataOf(node));
  }
  if (!group && !list) return;
  workspace_.EditStrings(*project, group ? StepOfGroup(name, *group) : StepOfList(name, *list),
                         [&] {
                           if (group)
                             RestoreGroup(*project, *group);
                           else
                             RestorePtrTable(*project, *list);
                         });
  // Other groups are not on screen, so their rows need no refresh.
  if ((group ? group : list->ptGroup) == selection_.CurrentGroup()) RefreshList();
}

}  // namespace trelvan::ui
