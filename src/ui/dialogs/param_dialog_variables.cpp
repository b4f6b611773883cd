// The variable commands of the near-pointer dialog: add, move, remove, type, flags, rename.
#include <QMetaObject>
#include <QTreeWidget>

#include "loc/message_table.h"
#include "ui/dialogs/param_dialog.h"
#include "ui/support/localized_text.h"
#include "ui/support/message_box.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

void TParamDialog::AddVariable() {
  if (!editor_) return;
  const TVarSide side = ShownSide();
  const int32_t index = editor_->Add(side);
  if (index < 0) {
    // Without bytes on this side nothing can ever be added: say why instead of doing nothing.
    if (editor_->Bytes(side) == 0)
      LocMessageDlg(LocalizedText(u"VarNoBytes",
                                  u"There are no bytes for variables on this side: give the "
                                  u"pointer list an interval (ptInterval) and set the bytes "
                                  u"before and after the pointer first."),
                    mtInformation, kButtonsOK);
    return;
  }
  QTreeWidget* tree = page_[Index(side)].tree;
  filling_ = true;
  auto* item = new QTreeWidgetItem(
      tree, {ToQString(editor_->Variables(side)[static_cast<size_t>(index)].name)});
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  filling_ = false;
  Select(side, index);
  ShowUsed(side);
}

void TParamDialog::MoveVariable(bool up) {
  if (!editor_) return;
  const TVarSide side = ShownSide();
  const int32_t index = SelectedIndex(side);
  if (index < 0) return;
  const int32_t moved = up ? editor_->MoveUp(side, index) : editor_->MoveDown(side, index);
  if (moved == index) return;
  QTreeWidget* tree = page_[Index(side)].tree;
  filling_ = true;
  QTreeWidgetItem* item = tree->takeTopLevelItem(index);
  tree->insertTopLevelItem(moved, item);
  filling_ = false;
  Select(side, moved);
}

void TParamDialog::RemoveVariable() {
  if (!editor_) return;
  const TVarSide side = ShownSide();
  const int32_t index = SelectedIndex(side);
  if (index < 0) return;
  const int32_t next = editor_->Remove(side, index);
  filling_ = true;
  delete page_[Index(side)].tree->takeTopLevelItem(index);
  filling_ = false;
  Select(side, next);
  ShowUsed(side);
}

void TParamDialog::TypeChosen(TVarSide side, int index) {
  if (!editor_) return;
  const int32_t selected = SelectedIndex(side);
  if (selected < 0 || index < 0) return;
  if (!editor_->SetType(side, selected, static_cast<uint8_t>(index))) ShowSelected(side);
  ShowUsed(side);
}

void TParamDialog::FlagClicked(TVarSide side, int32_t bits, bool on) {
  if (!editor_) return;
  editor_->SetFlag(side, SelectedIndex(side), bits, on);
}

void TParamDialog::CaptionChanged(TVarSide side, QTreeWidgetItem* item) {
  if (filling_ || !editor_) return;
  // The in-place editor is still open while its text arrives; a message box shown now would
  // take its focus and have it commit again. Deal with the name once it has closed.
  // Until it is dealt with, OK stays disabled: a duplicate name must never be accepted.
  ++pendingRenames_;
  QMetaObject::invokeMethod(
      this,
      [this, side, item] {
        --pendingRenames_;
        RenameEdited(side, item);
      },
      Qt::QueuedConnection);
}

void TParamDialog::RenameEdited(TVarSide side, QTreeWidgetItem* item) {
  if (!editor_) return;
  QTreeWidget* tree = page_[Index(side)].tree;
  const int32_t index = tree->indexOfTopLevelItem(item);
  if (index < 0) return;
  const TRenameResult result = editor_->Rename(side, index, FromQString(item->text(0)));
  if (result == TRenameResult::Renamed) return;
  filling_ = true;
  item->setText(0, ToQString(editor_->Variables(side)[static_cast<size_t>(index)].name));
  filling_ = false;
  if (result == TRenameResult::Duplicate)
    LocMessageDlg(ToQString(GetMessageText(msg::VarIsAlreadyExist)), mtError, kButtonsOK);
}

}  // namespace trelvan::ui
