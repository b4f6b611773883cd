// Add Pointers: the checks, the dialog for the offsets and the refresh after the core has added
// the pointers and extracted their strings.
#include <optional>

#include "loc/message_table.h"
#include "plugins/plugin_host.h"
#include "pointers/pointer_list_add.h"
#include "ui/dialogs/add_pointers_dialog.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"
#include "ui/widgets/project_tree_view.h"
#include "ui/widgets/property_grid.h"
#include "workspace/record_steps.h"
#include "workspace/step_captions.h"

namespace trelvan::ui {

void TMainForm::AddPointers() {
  TProject* project = ShownProject();
  TPointerTable* list = selection_.SelectedPtrTable();
  if (!project || !list) return;
  messageArea_->ClearAndHide();
  // A value still being typed in the grid counts, the pointer size above all.
  propertyGrid_->CheckValues();
  TDLLs none;
  const TDLLs* plugins = CurrentPlugins();
  TDLL* plugin = CheckBeforeAddingPointers(*project, *list, plugins ? *plugins : none);
  if (!plugin) return;

  TAddPointersDialog dialog(this);
  const int32_t title =
      list->ptPointerSize > 0 ? msg::AddPointersDialogTitle1 : msg::AddPointersDialogTitle2;
  TAddPointersRange range;
  for (;;) {
    if (!dialog.Execute(ToQString(GetMessageText(title)))) return;
    range = dialog.Range();
    // Hexadecimal offsets typed without "h" read pointers from the wrong place: ask first.
    const std::optional<TPointersOutside> outside =
        PointersOutsideSourceImage(*project, *list, range.start, range.finish);
    if (!outside) return;
    if (outside->outside == 0 || LocMessageDlg(ToQString(PointersOutsideQuestion(*outside)),
                                               mtWarning, kButtonsYesNo) == mrYes)
      break;
  }
  const int32_t kept = list->ptPointers.Count();
  const TAddPointersResult result =
      trelvan::AddPointers(*project, *list, *plugin, range.start, range.finish);
  workspace_.Record(
      *project,
      AppendedPointers(StepOfList(StepName(TCommand::MenuProjectPointersAdd), *list), *list, kept));

  // The first new pointer, which is the list's first when it was empty; else the old selection.
  ShowStructure(project, result.first ? result.first : selection_.SelectedData());
  if (list == selection_.ShownPtrTable()) RefreshList();
  TreeDoubleClick(tree_->currentIndex());
}

}  // namespace trelvan::ui
