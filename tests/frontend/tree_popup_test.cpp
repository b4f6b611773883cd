/*
 * Compares the popup menu built for a tree node with a table that spells out the full entry list
 * for each node kind tried. The single test walks the table and asks TreePopupEntries for the
 * entries of each kind. Whole vectors are compared, so a moved command, a lost separator or an
 * extra entry fails the case, and a deliberate menu change has to be entered here too.
 */
#include "frontend/tree_popup.h"

#include <gtest/gtest.h>

#include <vector>

namespace trelvan {
namespace {

using C = TCommand;
// An entry without a command is a separator line, which lets separators sit in the same vector as
// the commands and count in the comparison.
constexpr TPopupEntry kLine = std::nullopt;

struct PopupCase {
  TNodeKind kind;
  std::vector<TPopupEntry> entries;
};

TEST(TreePopup, ListsTheCommandsOfEachKindInMenuOrder) {
  // A kind with nothing to offer, here None, expects an empty vector, not a lone separator.
  const std::vector<PopupCase> cases = {
      {TNodeKind::Project,
       {C::MenuFileSave, C::MenuFileSaveAs, kLine, C::MenuProjectItemUp, C::MenuProjectItemDown,
        C::MenuFileClose}},
      {TNodeKind::PointerList,
       {C::MenuProjectPointersAdd,
        C::MenuProjectItemsAddFromFile,
        kLine,
        C::MenuEditLoad,
        C::MenuEditSave,
        kLine,
        C::MenuProjectItemUp,
        C::MenuProjectItemDown,
        C::MenuProjectItemRemove,
        kLine,
        C::MenuEditCut,
        C::MenuEditCopy,
        C::MenuEditPaste,
        kLine,
        C::MenuEditClear,
        kLine,
        C::PointersSortAsc,
        C::PointersSortDesc,
        kLine,
        C::MenuProjectGroupTextReload,
        C::MenuProjectGroupTextReset,
        kLine,
        C::MenuProjectPointersToggleInsertFields,
        C::MenuProjectPointerFixPointersPositions,
        C::MenuProjectPointersTableLinksReset,
        kLine,
        C::MenuProjectPointersVarOptions}},
      {TNodeKind::Group,
       {C::MenuProjectItemUp, C::MenuProjectItemDown, C::MenuProjectItemRemove, kLine,
        C::MenuEditClear, kLine, C::MenuProjectGroupTextReload, C::MenuProjectGroupTextReset, kLine,
        C::MenuProjectGroupDictOptions, C::MenuProjectGroupDictGenerate,
        C::MenuProjectGroupDictToTable, kLine, C::MenuProjectGroupTextInsert}},
      {TNodeKind::Pointer,
       {C::MenuProjectItemUp, C::MenuProjectItemDown, C::MenuProjectItemRemove}},
      {TNodeKind::CharactersFolder,
       {C::MenuProjectItemAdd, C::MenuProjectItemsAddFromFile, C::MenuProjectTableAnsiFill, kLine,
        C::MenuEditLoad, C::MenuEditSave, kLine, C::MenuEditCut, C::MenuEditCopy, C::MenuEditPaste,
        kLine, C::MenuEditClear}},
      {TNodeKind::TerminatorsFolder,
       {C::MenuProjectItemAdd, C::MenuProjectItemsAddFromFile, kLine, C::MenuEditLoad,
        C::MenuEditSave, kLine, C::MenuEditCut, C::MenuEditCopy, C::MenuEditPaste, kLine,
        C::MenuEditClear}},
      {TNodeKind::TablesFolder,
       {C::MenuProjectTableAdd, C::MenuProjectItemsAddFromFile, kLine, C::MenuEditClear}},
      {TNodeKind::PointerListsFolder, {C::MenuProjectItemAdd, kLine, C::MenuEditClear}},
      {TNodeKind::None, {}},
  };
  for (const PopupCase& c : cases) {
    // The trace gives the kind as its number, because two differing entry lists would not say
    // which menu they belong to.
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(TreePopupEntries(c.kind), c.entries);
  }
}

}  // namespace
}  // namespace trelvan
