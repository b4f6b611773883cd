/*
 * Holds the fixed texts and shortcuts of the window's commands in one compile-time array and
 * derives their language keys. The array doubles as an index: a command's numeric value is its
 * position, so a lookup is a plain subscript, and a compile-time check keeps that true. Callers
 * either walk the whole table, as the constructor of TMainActions does to create its actions, or
 * fetch one entry by command, and can pass an entry on to the key functions. Nothing here changes
 * at run time, so no call has to come first.
 */
#include "ui/main_window/command_table.h"

#include <array>
#include <string_view>

#include "support/utf.h"

namespace trelvan::ui {
namespace {

using C = TCommand;

// The size is deduced from the entries, which lets InEnumOrder notice a missing one. A new command
// needs its entry at the same position here as in TCommand. Fields are filled by position, so an
// entry that sets a tag must write captionKey before it, with nullptr for none, as MenuEditLoad
// does. An absent shortcut or hint is an empty string and not nullptr, because TMainActions reads
// the first character of both without a null check. The action name also becomes the QAction's
// object name, so renaming it changes that and, where captionKey is null, the language keys.
constexpr std::array kCommands = {
    TCommandInfo{C::MenuFileNew, "MenuFileNewAction", "New Project", "Ctrl+N",
                 "Creates a new project"},
    TCommandInfo{C::MenuFileOpen, "MenuFileOpenAction", "Open Project...", "Ctrl+O",
                 "Opens an existing project"},
    TCommandInfo{C::MenuFileSave, "MenuFileSaveAction", "Save", "Ctrl+S",
                 "Saves the active project"},
    TCommandInfo{C::MenuFileSaveAs, "MenuFileSaveAsAction", "Save As...", "Ctrl+Alt+S",
                 "Saves the active project with a new name"},
    TCommandInfo{C::MenuFileSaveAll, "MenuFileSaveAllAction", "Save All", "",
                 "Saves all opened projects"},
    TCommandInfo{C::MenuFileClose, "MenuFileCloseAction", "Close", "Ctrl+Alt+X",
                 "Closes the active project"},
    TCommandInfo{C::MenuFileCloseAll, "MenuFileCloseAllAction", "Close All", "",
                 "Closes all opened projects"},
    TCommandInfo{C::MenuFileExit, "MenuFileExitAction", "Exit", "", "Quits the program"},
    TCommandInfo{C::Export, "Export", "Export as bilingual CSV", "", ""},
    TCommandInfo{C::ImportCsv, "ImportCsv", "Import Bilingual CSV...", "",
                 "Reads the translations of the shown list from a bilingual CSV"},
    TCommandInfo{C::MenuEditLoad, "MenuEditLoadAction", "Load From File...", "Ctrl+Alt+L",
                 "Loads the contents from an existing file", nullptr, 1},
    TCommandInfo{C::MenuEditSave, "MenuEditSaveAction", "Save To File...", "Ctrl+F2",
                 "Saves the contents to a new file"},
    TCommandInfo{C::MenuEditUndo, "MenuEditUndoAction", "Undo", "Ctrl+Z",
                 "Takes back the last edit"},
    TCommandInfo{C::MenuEditRedo, "MenuEditRedoAction", "Redo", "Ctrl+Y",
                 "Does again the last edit taken back"},
    TCommandInfo{C::MenuEditCut, "MenuEditCutAction", "Cut", "Ctrl+X",
                 "Cuts the selected contents and puts them on the Clipboard", nullptr, 1},
    TCommandInfo{C::MenuEditCopy, "MenuEditCopyAction", "Copy", "Ctrl+C",
                 "Copies the selected contents and puts them on the Clipboard"},
    TCommandInfo{C::MenuEditPaste, "MenuEditPasteAction", "Paste", "Ctrl+V",
                 "Inserts the contents from the Clipboard"},
    TCommandInfo{C::MenuEditSelectAll, "MenuEditSelectAllAction", "Select All", "Ctrl+A",
                 "Selects the entire text"},
    TCommandInfo{C::MenuEditClear, "MenuEditClearAction", "Clear", "Ctrl+Del",
                 "Clears the contents of the active program element"},
    TCommandInfo{C::MenuSearchFind, "MenuSearchFindAction", "Find...", "Ctrl+F",
                 "Tries to find the typed sentence in the projects"},
    TCommandInfo{C::MenuSearchFindReplace, "MenuSearchFindReplaceAction", "Find And Replace...",
                 "Ctrl+R", "Tries to find and replace the typed sentence in the projects"},
    TCommandInfo{C::MenuSearchFindNext, "MenuSearchFindNextAction", "Find Next", "F3",
                 "Tries to find or replace the last typed sentence in the projects again"},
    TCommandInfo{C::MenuProjectTableAdd, "MenuProjectTableAddAction", "Add TBL", "Ctrl+T",
                 "Adds a new TBL item to the active project"},
    TCommandInfo{C::MenuProjectTableAnsiFill, "MenuProjectTableAnsiFillAction", "ANSI Fill", "",
                 "Fills the active TBL item with the characters from the ANSI character set"},
    TCommandInfo{C::MenuProjectGroupAdd, "MenuProjectGroupAddAction", "Add Group", "Ctrl+G",
                 "Adds a new group to the active project"},
    TCommandInfo{C::MenuProjectGroupTextReload, "MenuProjectGroupTextReloadAction",
                 "Reload Source Text", "Ctrl+F7", "Reloads all text in the active group or list"},
    TCommandInfo{C::MenuProjectGroupTextReset, "MenuProjectGroupTextResetAction",
                 "Restore Source Text", "Ctrl+F8",
                 "Restores edited text to the original state in the active program element"},
    TCommandInfo{C::MenuProjectGroupDictOptions, "MenuProjectGroupDictOptionsAction",
                 "DTE/MTE Dictionary...", "Ctrl+Alt+D",
                 "Shows the DTE/MTE dictionary options dialog"},
    TCommandInfo{C::MenuProjectGroupDictGenerate, "MenuProjectGroupDictGenerateAction",
                 "Generate Dictionary", "Ctrl+Alt+G", "Generates the DTE/MTE dictionary"},
    TCommandInfo{C::MenuProjectGroupDictToTable, "MenuProjectGroupDictToTableAction",
                 "Dictionary To TBL", "Ctrl+Shift+F6",
                 "Puts all generated dictionary words into selected TBL"},
    TCommandInfo{C::MenuProjectGroupTextInsert, "MenuProjectGroupTextInsertAction",
                 "Recalculate And Insert", "F9",
                 "Recalculates all pointers in the active project group and inserts the edited "
                 "text to the ROM"},
    TCommandInfo{C::MenuProjectTextInsert, "MenuProjectTextInsertAction",
                 "Recalculate And Insert All", "Ctrl+F9",
                 "Recalculates all pointers in all project groups and inserts the edited text to "
                 "the ROM"},
    TCommandInfo{C::MenuProjectPointersAdd, "MenuProjectPointersAddAction", "Add Pointers...",
                 "Ctrl+Alt+P", "Adds a new pointers to the active pointers list"},
    TCommandInfo{C::MenuProjectPointersToggleInsertFields,
                 "MenuProjectPointersToggleInsertFieldsAction", "Toggle Insertion Fields",
                 "Ctrl+Alt+E",
                 "Adds or removes additional text inserting fields to/from the pointers list "
                 "properties"},
    TCommandInfo{C::MenuProjectPointerFixPointersPositions,
                 "MenuProjectPointerFixPointersPositionsAction", "Fix Pointers Positions",
                 "Ctrl+Alt+F",
                 "Fixes all pointers positions using ptDestXXX fields starting from first pointer "
                 "in list"},
    TCommandInfo{C::MenuProjectPointersTableLinksReset, "MenuProjectPointersTableLinksResetAction",
                 "Reset TBL Links", "Ctrl+Alt+T",
                 "Sets the TBL links to all pointers in the active pointers list"},
    TCommandInfo{C::MenuProjectPointersVarOptions, "MenuProjectPointersVarOptionsAction",
                 "Near-Pointer Variables...", "Ctrl+Alt+V",
                 "Shows the near-pointer variables options dialog"},
    TCommandInfo{C::PointersSortAsc, "PointersSortAscAction", "Ascending Sort", "",
                 "Ascending sorts pointers in list", "MenuProjectPointersAscSort"},
    TCommandInfo{C::PointersSortDesc, "PointersSortDescAction", "Descending Sort", "",
                 "Descending sorts pointers in list", "MenuProjectPointersDescSort", 1},
    TCommandInfo{C::MenuProjectItemAdd, "MenuProjectItemAddAction", "Add Item", "Ctrl+Alt+A",
                 "Adds a new item to the active project"},
    TCommandInfo{C::MenuProjectItemsAddFromFile, "MenuProjectItemsAddFromFileAction",
                 "Add From File...", "Ctrl+Alt+O", "Adds the contents from an existing file"},
    TCommandInfo{C::MenuProjectItemUp, "MenuProjectItemUpAction", "Move Item Up", "Ctrl+U",
                 "Moves the active project item up"},
    TCommandInfo{C::MenuProjectItemDown, "MenuProjectItemDownAction", "Move Item Down", "Ctrl+H",
                 "Moves the active project item down"},
    TCommandInfo{C::MenuProjectItemRemove, "MenuProjectItemRemoveAction", "Remove Item", "Ctrl+D",
                 "Removes the active project item"},
    TCommandInfo{C::MenuProjectEmulatorSelect, "MenuProjectEmulatorSelectAction",
                 "Select Emulator...", "",
                 "Selects an emulator executable file to run one of the project ROM's"},
    TCommandInfo{C::MenuProjectRunRom1, "MenuProjectRunRom1Action", "Run Source ROM...", "F11",
                 "Runs the source ROM in the selected emulator"},
    TCommandInfo{C::MenuProjectRunRom2, "MenuProjectRunRom2Action", "Run Destination ROM...", "F12",
                 "Runs the destination ROM in the selected emulator"},
    TCommandInfo{C::MenuOptionsFont, "MenuOptionsFontAction", "Font...", "",
                 "Shows font selection dialog"},
    TCommandInfo{C::MenuHelpPlugins, "MenuHelpPluginsAction", "Plugins...", "",
                 "Shows information about all loaded plugins"},
    TCommandInfo{C::MenuHelpAbout, "MenuHelpAboutAction", "About...", "Ctrl+F1",
                 "Shows information about the program"},
    TCommandInfo{C::TabsSourceSaveToFile, "TabsSourceSaveToFileAction", "Save Source Text...", "",
                 "Saves the editing group or pointers list source text to a new file", nullptr, 1},
    TCommandInfo{C::TabsCopySourceText, "TabsCopySourceTextAction", "Copy Source Text", "",
                 "Copies the selected group or list source text and puts it on the Clipboard"},
    TCommandInfo{C::MenuOtherClearMessageList, "MenuOtherClearMessageListAction", "Clear", "",
                 "Clears the messages list"},
    TCommandInfo{C::MenuFileCreatePatch, "MenuFileCreatePatchAction", "Create Patch...", "",
                 "Writes the difference between the source and the destination ROM as an IPS or "
                 "BPS patch"},
    TCommandInfo{C::MenuOptionsFewestBytes, "MenuOptionsFewestBytesAction", "Fewest-Bytes Encoding",
                 "",
                 "Encodes translations with the fewest bytes the table allows instead of the "
                 "longest match at each place"},
    TCommandInfo{C::MenuProjectGroupDictOptimise, "MenuProjectGroupDictOptimiseAction",
                 "Generate Optimised Dictionary", "Ctrl+Alt+Shift+G",
                 "Chooses the DTE/MTE dictionary words by the bytes they save"},
    TCommandInfo{C::MenuEditKeepAsIs, "MenuEditKeepAsIsAction", "Keep As Is", "Ctrl+K",
                 "Marks the selected strings to stay as the original, or takes the mark off"},
    TCommandInfo{C::MenuSearchNextUntranslated, "MenuSearchNextUntranslatedAction",
                 "Next Untranslated", "Ctrl+Shift+Down", "Goes to the next untranslated string"},
    TCommandInfo{C::MenuSearchPreviousUntranslated, "MenuSearchPreviousUntranslatedAction",
                 "Previous Untranslated", "Ctrl+Shift+Up",
                 "Goes to the previous untranslated string"},
};

// Compares position and command value at compile time. With MenuFileNew at 0 and MenuFileOpen at
// 1, swapping the two entries makes index 0 hold value 1 and gives false. An entry left out of the
// middle moves the following ones down: the entry now at i has the value i + 1, which fails too. A
// duplicated entry shows up in the same way, since the second copy sits one place past its value.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (static_cast<size_t>(kCommands[i].command) != i) return false;
  // The loop alone cannot see entries missing at the end, because those present are still in
  // order. A command added just before Count without an entry leaves the size one smaller than
  // Count, and this comparison rejects it.
  return kCommands.size() == static_cast<size_t>(TCommand::Count);
}
// A mismatch stops the build. Otherwise CommandInfo could quietly return the entry of another
// command, or read past the end for a command without one.
static_assert(InEnumOrder(), "one entry per command, in the order of TCommand");

}  // namespace

// The span refers to the constant array itself, so it stays valid for the whole run, and so do
// references to its entries. Index i of the span is the command with value i, and its length
// equals TCommand::Count.
std::span<const TCommandInfo> CommandTable() {
  return kCommands;
}

// A direct subscript with no search and no range check: the caller must pass a real command, since
// Count is one past the last entry. The reference points into the table and can be kept.
const TCommandInfo& CommandInfo(TCommand command) {
  return kCommands[static_cast<size_t>(command)];
}

// Gives the key in UTF-16. For MenuFileNewAction the last six letters go and MenuFileNew is left;
// PointersSortAscAction names its own key, MenuProjectPointersAscSort, which is used whole.
std::u16string CaptionKey(const TCommandInfo& info) {
  // An explicit key wins and is taken as it stands: the suffix rule below is not applied to it.
  if (info.captionKey) return FromUtf8(info.captionKey);
  // A view over the table's literal, so shortening it moves only the end of the view and leaves
  // the action name whole.
  std::string_view name = info.actionName;
  // Names need not end in "Action": Export and ImportCsv have no suffix and pass unchanged. The 6
  // is the length of the suffix tested for, so the two must change together.
  if (name.ends_with("Action")) name.remove_suffix(6);
  return FromUtf8(name);
}

// Builds on CaptionKey so that an explicit caption key carries over to the hint:
// PointersSortAscAction gives MenuProjectPointersAscSortHint, and MenuFileNewAction gives
// MenuFileNewHint. A key comes back even for an entry with an empty hint, such as Export, so
// TMainActions checks the hint text before it asks for the key.
std::u16string HintKey(const TCommandInfo& info) {
  return CaptionKey(info) + u"Hint";
}

}  // namespace trelvan::ui
