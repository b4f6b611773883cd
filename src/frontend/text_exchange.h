#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/tree_node_ref.h"
#include "model/project.h"
#include "plugins/plugin_host.h"

namespace trelvan {

/// The element of the window whose content Cut, Copy, Paste and the file commands take or give.
enum class TExchangeElement : int32_t {
  None,
  TranslatePane,
  SourcePane,
  StringList,
  GroupTabs,
  ListTabs,
  Tree,
};

/// What the window shows when an exchange command runs.
struct TExchangeTarget {
  TExchangeElement element = TExchangeElement::None;
  TProject* project = nullptr;    ///< the shown project
  TGroup* group = nullptr;        ///< the current group (the group tabs)
  TPointerTable* list = nullptr;  ///< the current group's shown pointer list
  std::vector<int32_t> rows;      ///< selected rows of the string list, ascending
  TNodeRef node;                  ///< the tree's selected node
  std::u16string paneText;        ///< the whole text of the active pane
};

/// What an exchange changed, so the window knows what to show again.
enum class TExchangeChange : int32_t {
  None,
  Translations,  ///< strings got new translations: refresh the list
  Structure,     ///< records were added or removed: rebuild the tree
};

struct TExchangeResult {
  std::u16string text;  ///< the text copied
  TExchangeChange change = TExchangeChange::None;
  const void* select = nullptr;  ///< the record to select after a rebuild, nil: keep
};

/// The string of each row of a list, numbered through its pointers in order.
struct TListString {
  TPointer* pointer = nullptr;
  TString* string = nullptr;
};
std::vector<TListString> ListStrings(TPointerTable& list);

/// True when Cut empties a tree node (a table, a table folder, the insert ranges or a pointer
/// list) and so asks ClearConfirm first.
bool CutAsksConfirmation(const TExchangeTarget& target);

/// The text of the target: a pane's whole text; translations of the selected strings, of the
/// group or of the list in string block form; a table or a table folder as TBL lines; the insert
/// ranges as "start-finish" lines; a pointer list's positions. With `cut` the content copied is
/// also emptied: translations get the terminator of their pointer's destination table, tree
/// nodes lose their entries, ranges or pointers (the caller has asked first).
TExchangeResult CopyStringData(const TExchangeTarget& target, bool cut);

/// Puts `text` into the target (the panes are the window's own business): the blocks into the
/// strings from the first selected one on, or into every string of the group or the list; TBL
/// lines into a table or a table folder, or into a new table named after `fileName` on the
/// Tables folder; list lines into a pointer list (through the plug-ins) or the insert ranges.
/// `replace` (Load From File) empties the target first; without it the text is added.
TExchangeResult PasteStringData(const TExchangeTarget& target, std::u16string_view text,
                                const std::u16string& fileName, bool replace, const TDLLs& plugins);

/// Whether Load From File reads a TBL (with the table file's charset detection) rather than text.
bool TakesTableFile(const TExchangeTarget& target);

/// Load From File and Add From File: reads `fileName` (a TBL with charset detection for the
/// table targets, else text in the project's code page) and pastes it. False when the file
/// cannot be read; nothing changed then and the caller reports LoadFileError.
[[nodiscard]] bool LoadStringData(const TExchangeTarget& target, const std::u16string& fileName,
                                  bool replace, const TDLLs& plugins, TExchangeResult& result);

/// The original texts in string block form, decoded as the source pane shows them: every
/// string of the group on the group tabs, else of the shown list; empty without either.
std::u16string SourceStringData(const TExchangeTarget& target);

}  // namespace trelvan
