#pragma once

#include <cstdint>

#include "frontend/node_kind.h"

namespace trelvan {

/// Every command of the main window, named after its action without the "Action" ending.
enum class TCommand : int32_t {
  // File
  MenuFileNew,
  MenuFileOpen,
  MenuFileSave,
  MenuFileSaveAs,
  MenuFileSaveAll,
  MenuFileClose,
  MenuFileCloseAll,
  MenuFileExit,
  Export,
  ImportCsv,
  // Edit
  MenuEditLoad,
  MenuEditSave,
  MenuEditUndo,
  MenuEditRedo,
  MenuEditCut,
  MenuEditCopy,
  MenuEditPaste,
  MenuEditSelectAll,
  MenuEditClear,
  // Search
  MenuSearchFind,
  MenuSearchFindReplace,
  MenuSearchFindNext,
  // Project
  MenuProjectTableAdd,
  MenuProjectTableAnsiFill,
  MenuProjectGroupAdd,
  MenuProjectGroupTextReload,
  MenuProjectGroupTextReset,
  MenuProjectGroupDictOptions,
  MenuProjectGroupDictGenerate,
  MenuProjectGroupDictToTable,
  MenuProjectGroupTextInsert,
  MenuProjectTextInsert,
  MenuProjectPointersAdd,
  MenuProjectPointersToggleInsertFields,
  MenuProjectPointerFixPointersPositions,
  MenuProjectPointersTableLinksReset,
  MenuProjectPointersVarOptions,
  PointersSortAsc,
  PointersSortDesc,
  MenuProjectItemAdd,
  MenuProjectItemsAddFromFile,
  MenuProjectItemUp,
  MenuProjectItemDown,
  MenuProjectItemRemove,
  MenuProjectEmulatorSelect,
  MenuProjectRunRom1,
  MenuProjectRunRom2,
  // Other
  MenuOptionsFont,
  MenuHelpPlugins,
  MenuHelpAbout,
  TabsSourceSaveToFile,
  TabsCopySourceText,
  MenuOtherClearMessageList,
  // Beyond the classic set
  MenuFileCreatePatch,
  MenuOptionsFewestBytes,
  MenuProjectGroupDictOptimise,
  MenuEditKeepAsIs,
  MenuSearchNextUntranslated,
  MenuSearchPreviousUntranslated,
  Count
};

/// The control that has the keyboard focus, as far as the rules care.
enum class TFocus : int32_t {
  Other,
  Tree,
  StringList,
  OriginalMemo,
  TranslateMemo,
  GroupTabs,
  ListTabs,
  PropertyGrid,
};

/// The active text control: a focused edit or memo, the tree's caption editor or the property
/// grid's cell editor.
struct TTextControlState {
  bool exists = false;
  bool readOnly = false;
  bool hasSelection = false;
  bool hasText = false;
  bool canUndo = false;
  bool canRedo = false;
};

/// A snapshot of everything the enabling rules read; the window fills it when it is idle.
struct TCommandState {
  TFocus focus = TFocus::Other;
  TTextControlState text;  ///< the active text control (read-only ones included)
  bool clipboardHasText = false;
  bool projectCanUndo = false;  ///< the shown project's history has a step to undo
  bool projectCanRedo = false;

  // Tree
  TNodeKind treeNodeKind = TNodeKind::None;  ///< kind of the selected node, None without one
  int32_t treeNodeChildCount = 0;
  bool treeNodeHasPrevious = false;
  bool treeNodeHasNext = false;

  // Projects
  int32_t openProjectCount = 0;
  bool allSaved = true;
  bool projectShown = false;         ///< SelectedRoot is set and carries its project
  int32_t projectGroupCount = 0;     ///< of the shown project
  int32_t projectTableCount = 0;     ///< of the shown project
  bool projectHasSourceRom = false;  ///< tpSourceROM is not empty
  bool projectHasDestinationRom = false;

  // Selection
  bool currentGroupSet = false;
  bool currentGroupHasPointers = false;    ///< some pointer list of CurrentGroup holds a pointer
  int32_t activePtrTablePointerCount = 0;  ///< of CurrentGroup's grActivePtrTable
  bool selectedGroupSet = false;
  bool selectedGroupIsDictionary = false;
  bool selectedGroupHasDictTable = false;
  bool selectedGroupHasPointers = false;  ///< some pointer list of SelectedGroup holds a pointer
  bool selectedPtrTableSet = false;
  int32_t selectedPtrTablePointerCount = 0;
  bool selectedPtrTableWritesBack = false;  ///< effective dest pointer size or string length > 0

  // Panes and tabs
  int32_t stringListCount = 0;
  int32_t stringListSelectedCount = 0;
  bool translateMemoEditable = false;
  int32_t originalMemoLineCount = 0;
  int32_t translateMemoLineCount = 0;
  int32_t groupTabCount = 0;
  int32_t listTabCount = 0;
  bool messageAreaVisible = false;
};

/// Whether a command is enabled in the given state; commands without a rule are always enabled.
bool IsCommandEnabled(TCommand command, const TCommandState& state);

}  // namespace trelvan
