#pragma once

#include <functional>
#include <vector>

#include "model/project.h"

namespace trelvan {

/// Which part of the selection changed.
enum class TSelectionPart {
  TreeNode,  ///< the selected tree node and the branch it lies in
  GroupTab,  ///< the group of the group tabs, or the project whose groups they show
  String,    ///< the string in the translation panes
};

/// What the translator has selected: the tree node's record and the project, group and pointer
/// list it lies in, the group of the group tabs and the string in the panes. Each change is told
/// to the listeners, so a view follows the selection without the others telling it.
class TSelection {
 public:
  using TListener = std::function<void(TSelectionPart part)>;

  TSelection() = default;

  /// Listeners are called in the order they came, after the value has changed.
  void Listen(TListener listener) { listeners_.push_back(std::move(listener)); }

  const void* SelectedData() const { return selectedData_; }
  TProject* SelectedRoot() const { return selectedRoot_; }
  TGroup* SelectedGroup() const { return selectedGroup_; }
  TPointerTable* SelectedPtrTable() const { return selectedPtrTable_; }
  TGroup* CurrentGroup() const { return currentGroup_; }
  TString* CurrentString() const { return currentString_; }
  TPointer* CurrentPointer() const { return currentPointer_; }
  TProject* LastTreeRoot() const { return lastTreeRoot_; }
  /// The pointer list shown in the string list: the active one of the current group.
  TPointerTable* ShownPtrTable() const {
    return currentGroup_ ? currentGroup_->grActivePtrTable : nullptr;
  }

  /// The record of the selected tree node; it is selected again after the tree is rebuilt.
  void SetSelectedData(const void* data) { Set(selectedData_, data, TSelectionPart::TreeNode); }
  void SetSelectedRoot(TProject* project) { Set(selectedRoot_, project, TSelectionPart::TreeNode); }
  void SetSelectedGroup(TGroup* group) { Set(selectedGroup_, group, TSelectionPart::TreeNode); }
  void SetSelectedPtrTable(TPointerTable* list) {
    Set(selectedPtrTable_, list, TSelectionPart::TreeNode);
  }
  void SetCurrentGroup(TGroup* group) { Set(currentGroup_, group, TSelectionPart::GroupTab); }
  void SetLastTreeRoot(TProject* project) { Set(lastTreeRoot_, project, TSelectionPart::GroupTab); }
  void SetCurrentString(TString* string) { Set(currentString_, string, TSelectionPart::String); }
  void SetCurrentPointer(TPointer* pointer) {
    Set(currentPointer_, pointer, TSelectionPart::String);
  }

  /// Selects nothing.
  void Clear();
  /// Selects nothing when anything selected lies in `project`, before it is released.
  void Forget(const TProject* project);

 private:
  explicit TSelection(std::vector<TListener> listeners) : listeners_(std::move(listeners)) {}

  template <typename T>
  void Set(T*& field, T* value, TSelectionPart part) {
    if (field == value) return;
    field = value;
    Notify(part);
  }
  void Notify(TSelectionPart part) const;

  const void* selectedData_ = nullptr;
  TProject* selectedRoot_ = nullptr;
  TGroup* selectedGroup_ = nullptr;
  TPointerTable* selectedPtrTable_ = nullptr;
  TGroup* currentGroup_ = nullptr;
  TString* currentString_ = nullptr;
  TPointer* currentPointer_ = nullptr;
  TProject* lastTreeRoot_ = nullptr;
  std::vector<TListener> listeners_;
};

}  // namespace trelvan
