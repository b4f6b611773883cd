#pragma once

#include "model/project.h"

namespace trelvan::ui {

/// The shared selection state of the main window; every part of the window reads it here.
struct TWindowSelection {
  const void* selectedData =
      nullptr;  ///< record of the selected tree node, reselected after rebuilds
  TProject* selectedRoot = nullptr;           ///< project of the selected tree node's branch
  TGroup* selectedGroup = nullptr;            ///< group that contains the selected tree node
  TPointerTable* selectedPtrTable = nullptr;  ///< pointer list that contains the selected node
  TGroup* currentGroup = nullptr;             ///< group of the selected group tab
  TString* currentString = nullptr;           ///< string shown in the panes
  TPointer* currentPointer = nullptr;         ///< pointer that owns currentString
  TProject* lastTreeRoot = nullptr;           ///< project whose groups are in the group tabs

  /// The pointer list shown in the string list: the active one of the current group.
  TPointerTable* ShownPtrTable() const {
    return currentGroup ? currentGroup->grActivePtrTable : nullptr;
  }

  /// Forgets everything that points into `project`, before it is released.
  void Forget(const TProject* project) {
    if (selectedRoot != project && lastTreeRoot != project) return;
    *this = TWindowSelection{};
  }
};

}  // namespace trelvan::ui
