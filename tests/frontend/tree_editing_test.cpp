/*
 * Checks editing of the project tree: naming, adding, moving, removing and clearing records. The
 * tests build small projects in memory and address a node by its kind, the record or chain itself,
 * and what holds it; that third part is a chain, an owner or null, depending on the kind.
 * PlanRemoval tells what a removal would ask, refuse and select next, and RemoveItem carries it
 * out. Several tests check what must follow an edit elsewhere, such as table statistics, a group's
 * active list or references to a removed table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tree_additions.h"
#include "frontend/tree_captions.h"
#include "frontend/tree_clearing.h"
#include "frontend/tree_removal.h"
#include "frontend/tree_reordering.h"
#include "loc/message_table.h"
#include "support/code_pages.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

// A state other than isCode and isBreak lands in the end chain. The statistics come last, since
// the maximum code lengths depend on the codes just stored.
TTableItem* AddEntry(TTable& table, TItemState state, std::string codes, std::u16string text = {}) {
  TTableItem* item = state == isCode    ? AddCharItem(table)
                     : state == isBreak ? AddBreakItem(table)
                                        : AddEndItem(table);
  item->tiCodes = std::move(codes);
  item->tiString = std::move(text);
  UpdateTableStats(table);
  return item;
}

// The first free number wins, and only projects without a file block one. The extension is
// ignored, so "Project1.tpr" without a file blocks "Project1"; case counts, so "project1" does
// not.
TEST(TreeNaming, NewProjectsSkipNamesOfFileLessProjectsOnly) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::u16string, bool>> open;  // file name, has a file
    std::u16string expected;
  };
  const Case cases[] = {
      {"none open", {}, u"Project1"},
      {"two new ones", {{u"Project1", false}, {u"Project2", false}}, u"Project3"},
      {"a saved file of that name", {{u"Project1.tpr", true}}, u"Project1"},
      {"the extension is ignored", {{u"Project1.tpr", false}}, u"Project2"},
      {"exact comparison", {{u"project1", false}}, u"Project1"},
  };
  for (const Case& c : cases) {
    TProjects projects;
    for (const auto& [name, hasFile] : c.open) {
      TProject* project = projects.Add();
      project->tpFileName = name;
      project->tpHasFile = hasFile;
    }
    EXPECT_EQ(NewProjectName(projects), c.expected) << c.what;
  }
}

// "table2" does not take the number 2, as names are compared with case. The first call therefore
// fills the gap with Table2, and the second finds 1 to 3 in use.
TEST(TreeNaming, TablesAndGroupsTakeTheFirstGap) {
  TProject project;
  for (const char16_t* name : {u"Table1", u"Table3", u"table2"}) {
    project.tpTables.Add()->tbName = name;
  }
  EXPECT_EQ(AddNewTable(project)->tbName, u"Table2");
  EXPECT_EQ(AddNewTable(project)->tbName, u"Table4");
  project.tpGroups.Add()->grName = u"Group2";
  EXPECT_EQ(AddNewGroup(project, u"standard.tpl")->grName, u"Group1");
  EXPECT_EQ(project.tpGroups.Last()->grPlugin, u"standard.tpl") << "the plug-in shown is stored";
}

TEST(TreeAdding, NewProjectIsUnsavedWithoutFileAndUtf8) {
  TProjects projects;
  projects.Add()->tpFileName = u"Project1";
  TProject* project = AddNewProject(projects);
  ASSERT_EQ(projects.Last(), project);
  EXPECT_EQ(project->tpFileName, u"Project2");
  EXPECT_FALSE(project->tpHasFile);
  EXPECT_TRUE(project->tpSaved);
  EXPECT_TRUE(project->tpSourceROM.empty() && project->tpDestinationROM.empty());
  // 65001 is the UTF-8 code page; the new project is checked for it only if the program's list
  // offers it.
  bool listHasUtf8 = false;
  for (const auto& page : ProgramCodePageList()) listHasUtf8 |= page.CodePage == 65001;
  if (listHasUtf8) {
    EXPECT_EQ(project->GetCodePage(), 65001u);
  }
}

// The new code is one byte holding the number of entries the chain had before. It wraps at 256:
// with 257 characters present the byte is 257 - 256 = 1.
TEST(TreeAdding, NewEntryCodeIsTheChainCountBefore) {
  struct Case {
    TNodeKind folder;
    TItemState state;
    int32_t existing;
    char expectedCode;
  };
  const Case cases[] = {
      {TNodeKind::TerminatorsFolder, isTerminate, 2, '\x02'},
      {TNodeKind::LineBreaksFolder, isBreak, 0, '\x00'},
      {TNodeKind::CharactersFolder, isCode, 257, '\x01'},
  };
  for (const Case& c : cases) {
    TTable table;
    // Codes of three bytes here and five in the other chain show that the count, not a code
    // length, decides the new code.
    for (int32_t i = 0; i < c.existing; ++i) AddEntry(table, c.state, std::string(3, 'x'));
    // A neighbour in another chain does not count.
    AddEntry(table, c.state == isCode ? isBreak : isCode, "\x41\x42\x43\x44\x45", u"five");
    TTableItems& chain = c.state == isCode    ? table.tbChars
                         : c.state == isBreak ? table.tbBreaks
                                              : table.tbEnds;
    const TAddedItem added = AddItemToFolder({c.folder, &chain, &table});
    ASSERT_EQ(added.kind, TNodeKind::TableEntry);
    const auto* item = static_cast<const TTableItem*>(added.record);
    EXPECT_EQ(chain.Last(), item);
    EXPECT_EQ(item->tiCodes, std::string(1, c.expectedCode));
    EXPECT_EQ(item->tiState, c.state);
    EXPECT_TRUE(item->tiString.empty());
  }
  TTable table;
  AddNewTableEntry(table, TNodeKind::TerminatorsFolder);
  EXPECT_EQ(table.tbMaxEndLen, 1) << "statistics are recomputed";
}

// A new list takes over tables, dictionary, pointer size, interval, byte order and the seek flag
// from the list already in the group, but not its variables. The destination parameters are copied
// into an object of their own, so the two lists do not share them. In a group without lists the
// defaults apply.
TEST(TreeAdding, NewRangeAndPointerList) {
  TGroup group;
  const TAddedItem range =
      AddItemToFolder({TNodeKind::InsertRangesFolder, &group.grBlocks, &group});
  ASSERT_EQ(range.kind, TNodeKind::InsertRange);
  EXPECT_EQ(InsertRangeCaption(*static_cast<TBlock*>(range.record)), u"0000000-0000000");

  TTable source;
  TGroup dictionary;
  TPointerTable* first = group.AddPtrTable();
  first->ptName = u"List1";
  first->ptSrcTable = &source;
  first->ptDictionary = &dictionary;
  first->ptPointerSize = 3;
  first->ptInterval = 7;
  first->ptBIG_ENDIAN = true;
  // The opposite of a new list's default, so the check below can tell a copied value from a
  // default one.
  first->ptSeekSame = false;
  first->ptDest = std::make_unique<TDestParams>();
  first->ptDest->ptDestStrLen = 12;
  first->ptVariables.items.Add()->vrName = u"v";
  const TAddedItem added =
      AddItemToFolder({TNodeKind::PointerListsFolder, &group.grPtrTables, &group});
  ASSERT_EQ(added.kind, TNodeKind::PointerList);
  const auto* list = static_cast<TPointerTable*>(added.record);
  EXPECT_EQ(list->ptName, u"List2");
  EXPECT_EQ(list->ptGroup, &group);
  EXPECT_EQ(list->ptSrcTable, &source);
  EXPECT_EQ(list->ptDictionary, &dictionary);
  EXPECT_EQ(list->ptPointerSize, 3);
  EXPECT_EQ(list->ptInterval, 7);
  EXPECT_TRUE(list->ptBIG_ENDIAN);
  EXPECT_FALSE(list->ptSeekSame);
  ASSERT_TRUE(list->ptDest);
  EXPECT_NE(list->ptDest.get(), first->ptDest.get()) << "its own destination parameters";
  EXPECT_EQ(list->ptDest->ptDestStrLen, 12);
  EXPECT_TRUE(list->ptVariables.items.Empty());

  TGroup empty;
  const TPointerTable* fresh = AddNewPointerList(empty);
  EXPECT_EQ(fresh->ptName, u"List1");
  EXPECT_TRUE(fresh->ptSeekSame) << "the defaults of a new list";
  EXPECT_FALSE(fresh->ptDest);
}

// Next to a record such as a range, the new item goes into the folder around it, while a folder
// takes it directly. A null record in the result means that nothing was added.
TEST(TreeAdding, RecordsAddToTheirFolderAndFoldersToThemselves) {
  TTable table;
  for (const TNodeKind kind :
       {TNodeKind::InsertRange, TNodeKind::PointerList, TNodeKind::TableEntry}) {
    EXPECT_TRUE(AddItemUsesParentFolder(kind)) << static_cast<int>(kind);
  }
  for (const TNodeKind kind : {TNodeKind::Pointer, TNodeKind::Group, TNodeKind::CharactersFolder}) {
    EXPECT_FALSE(AddItemUsesParentFolder(kind)) << static_cast<int>(kind);
  }
  const TAddedItem none = AddItemToFolder({TNodeKind::TablesFolder, &table, &table});
  EXPECT_EQ(none.record, nullptr);
  EXPECT_EQ(AddItemToFolder({TNodeKind::CharactersFolder, &table.tbChars, nullptr}).record, nullptr)
      << "a folder without its owner";
}

// The target is the table when the node is its characters folder or one of its character entries;
// a terminator of the same table gives null. The terminator also stays out of the count of 224.
TEST(TreeAdding, AnsiFillTargetsTheCharactersOfTheTable) {
  TProject project;
  TTable& table = *project.tpTables.Add();
  TTableItem* end = AddEntry(table, isTerminate, "\xFF");
  EXPECT_EQ(AnsiFillTarget(project, {TNodeKind::CharactersFolder, &table.tbChars, &table}), &table);
  EXPECT_EQ(AnsiFillTarget(project, {TNodeKind::TableEntry, end, &table.tbEnds}), nullptr);
  TTableItem* last = AnsiFillTable(table);
  EXPECT_EQ(table.tbCharCount(), 224);
  EXPECT_EQ(last, table.tbChars.Last());
  EXPECT_EQ(AnsiFillTarget(project, {TNodeKind::TableEntry, last, &table.tbChars}), &table);
}

// Comparing addresses shows that a move changes the order and keeps the records themselves. The
// first record cannot go up, the last cannot go down, and a project node is refused.
TEST(TreeMoving, RecordsSwapWithTheirNeighbour) {
  TProject project;
  TGroup* a = project.tpGroups.Add();
  TGroup* b = project.tpGroups.Add();
  TGroup* c = project.tpGroups.Add();
  auto order = [&] {
    std::vector<TGroup*> groups;
    for (TGroup& g : project.tpGroups) groups.push_back(&g);
    return groups;
  };
  EXPECT_FALSE(CanMoveItem(project, {TNodeKind::Group, a, &project.tpGroups}, TMoveDirection::Up));
  EXPECT_FALSE(MoveItem(project, {TNodeKind::Group, c, &project.tpGroups}, TMoveDirection::Down));
  EXPECT_TRUE(MoveItem(project, {TNodeKind::Group, b, &project.tpGroups}, TMoveDirection::Up));
  EXPECT_EQ(order(), (std::vector<TGroup*>{b, a, c}));
  EXPECT_TRUE(MoveItem(project, {TNodeKind::Group, b, &project.tpGroups}, TMoveDirection::Down));
  EXPECT_EQ(order(), (std::vector<TGroup*>{a, b, c}));
  EXPECT_FALSE(CanMoveItem(project, {TNodeKind::Project, &project, nullptr}, TMoveDirection::Down));

  TPointerTable* list = a->AddPtrTable();
  TPointer* p1 = list->ptPointers.Add();
  TPointer* p2 = list->ptPointers.Add();
  // The parent of a pointer node is the list itself, not its ptPointers.
  EXPECT_TRUE(MoveItem(project, {TNodeKind::Pointer, p1, list}, TMoveDirection::Down));
  EXPECT_EQ(list->ptPointers.First(), p2);
}

// Both entries have the code 41, and the lookup returns the one that stands first in the chain. It
// must see the new order after a move; a result kept from before would still be "A".
TEST(TreeMoving, MovedEntryWinsTheLookupOfItsCode) {
  TProject project;
  TTable& table = *project.tpTables.Add();
  AddEntry(table, isCode, "\x41", u"A");
  TTableItem* second = AddEntry(table, isCode, "\x41", u"B");
  ASSERT_EQ(FindCodeItem(table, "\x41")->tiString, u"A");
  ASSERT_TRUE(
      MoveItem(project, {TNodeKind::TableEntry, second, &table.tbChars}, TMoveDirection::Up));
  EXPECT_EQ(FindCodeItem(table, "\x41"), second);
}

// The plan is made while the record is still in place, because its neighbours decide the next
// selection: the following record, else the previous one, else the folder. A question of -1 means
// that no confirmation is needed.
TEST(TreeRemoval, SelectionAfterRemovingARange) {
  struct Case {
    const char* what;
    int32_t count;
    int32_t removed;
    int32_t selected;  // -1: the folder
  };
  const Case cases[] = {
      {"the last selects the previous", 3, 2, 1},
      {"a middle one selects the next", 3, 1, 2},
      {"the first selects the next", 3, 0, 1},
      {"the only one selects the folder", 1, 0, -1},
  };
  for (const Case& c : cases) {
    TProject project;
    TGroup& group = *project.tpGroups.Add();
    std::vector<TBlock*> ranges;
    for (int32_t i = 0; i < c.count; ++i) ranges.push_back(AddNewInsertRange(group));
    const TNodeRef node{TNodeKind::InsertRange, ranges[c.removed], &group.grBlocks};
    const TRemovePlan plan = PlanRemoval(project, node);
    ASSERT_TRUE(plan.removable) << c.what;
    EXPECT_EQ(plan.question, -1) << c.what;
    EXPECT_EQ(plan.selectParent, c.selected < 0) << c.what;
    // For the folder, selectAfter holds the address of the chain, the same value a folder node
    // carries as its record.
    EXPECT_EQ(plan.selectAfter, c.selected < 0 ? static_cast<void*>(&group.grBlocks)
                                               : static_cast<void*>(ranges[c.selected]))
        << c.what;
    EXPECT_TRUE(RemoveItem(project, node));
    EXPECT_EQ(group.grBlocks.Count(), c.count - 1) << c.what;
    EXPECT_LT(group.grBlocks.IndexOf(ranges[c.removed]), 0) << c.what;
  }
}

// Groups, tables and lists each ask with a message of their own, while pointers and table entries
// go without a question. The tables folder itself cannot be removed.
TEST(TreeRemoval, QuestionsByKind) {
  TProject project;
  TTable* table = project.tpTables.Add();
  TTableItem* entry = AddEntry(*table, isBreak, "\x0A");
  TGroup* group = project.tpGroups.Add();
  TPointerTable* list = group->AddPtrTable();
  TPointer* pointer = list->ptPointers.Add();
  struct Case {
    TNodeRef node;
    int32_t question;
  };
  const Case cases[] = {
      {{TNodeKind::Group, group, &project.tpGroups}, msg::GroupRemoveConfirm},
      {{TNodeKind::Table, table, &project.tpTables}, msg::TableRemoveConfirm},
      {{TNodeKind::PointerList, list, &group->grPtrTables}, msg::ListRemoveConfirm},
      {{TNodeKind::Pointer, pointer, list}, -1},
      {{TNodeKind::TableEntry, entry, &table->tbBreaks}, -1},
  };
  for (const Case& c : cases) {
    const TRemovePlan plan = PlanRemoval(project, c.node);
    EXPECT_TRUE(plan.removable && plan.refusal.empty()) << static_cast<int>(c.node.kind);
    EXPECT_EQ(plan.question, c.question) << static_cast<int>(c.node.kind);
  }
  EXPECT_FALSE(
      PlanRemoval(project, {TNodeKind::TablesFolder, &project.tpTables, &project}).removable);
}

// The refusal names the user as a path of group, list and pointer, the last as eight hex digits:
// 0xABCD reads 0000ABCD. Once the list itself uses the table too, the path stops at the list, so
// that use is reported ahead of its pointer's.
TEST(TreeRemoval, TableInUseIsRefusedWithItsUser) {
  TProject project;
  TTable* table = project.tpTables.Add();
  TTable* other = project.tpTables.Add();
  TGroup* group = project.tpGroups.Add();
  group->grName = u"Menu";
  TPointerTable* list = group->AddPtrTable();
  list->ptName = u"Items";
  TPointer* pointer = list->ptPointers.Add();
  pointer->pnPtr = 0xABCD;
  pointer->pnTable2 = table;
  const TNodeRef node{TNodeKind::Table, table, &project.tpTables};
  EXPECT_EQ(PlanRemoval(project, node).refusal,
            u"Unable to remove TBL, because it is used in [Menu->Items->0000ABCD].");
  list->ptDestTable = table;
  EXPECT_EQ(PlanRemoval(project, node).refusal,
            u"Unable to remove TBL, because it is used in [Menu->Items].");
  // RemoveItem refuses on its own, whether or not the caller has looked at the plan.
  EXPECT_FALSE(RemoveItem(project, node));
  EXPECT_EQ(project.tpTables.Count(), 2);

  group->grDictTable = other;  // not a use that keeps the table
  EXPECT_TRUE(RemoveItem(project, {TNodeKind::Table, other, &project.tpTables}));
  // The removal also clears the group's reference, which would otherwise point to a table no
  // longer in the project.
  EXPECT_EQ(group->grDictTable, nullptr);
}

// The active list passes to the remaining one and becomes null with the last. Otherwise
// grActivePtrTable would keep the address of a removed list.
TEST(TreeRemoval, RemovedListHandsTheActiveListToTheSelectedOne) {
  TProject project;
  TGroup& group = *project.tpGroups.Add();
  TPointerTable* first = group.AddPtrTable();
  TPointerTable* second = group.AddPtrTable();
  group.grActivePtrTable = second;
  ASSERT_TRUE(RemoveItem(project, {TNodeKind::PointerList, second, &group.grPtrTables}));
  EXPECT_EQ(group.grActivePtrTable, first);
  ASSERT_TRUE(RemoveItem(project, {TNodeKind::PointerList, first, &group.grPtrTables}));
  EXPECT_EQ(group.grActivePtrTable, nullptr);
}

// The removed entry alone gave the maximum of 3 bytes, so the value has to be worked out again
// from the entries left.
TEST(TreeRemoval, RemovedEntryUpdatesTheStatistics) {
  TProject project;
  TTable& table = *project.tpTables.Add();
  AddEntry(table, isCode, "\x41", u"A");
  TTableItem* longest = AddEntry(table, isCode, "\x42\x43\x44", u"BCD");
  ASSERT_EQ(table.tbMaxCodeLen, 3);
  ASSERT_TRUE(RemoveItem(project, {TNodeKind::TableEntry, longest, &table.tbChars}));
  EXPECT_EQ(table.tbCharCount(), 1);
  EXPECT_EQ(table.tbMaxCodeLen, 1);
}

// ClearNode returns what it had to keep, so an empty result means that everything went. The active
// list must be reset too, as it points to one of the removed lists.
TEST(TreeClearing, GroupLosesListsRangesAndActiveList) {
  TProject project;
  TGroup& group = *project.tpGroups.Add();
  AddNewInsertRange(group);
  TPointerTable* list = group.AddPtrTable();
  list->ptPointers.Add()->pnStrings.Add();
  group.grActivePtrTable = list;
  EXPECT_TRUE(ClearNode(project, {TNodeKind::Group, &group, &project.tpGroups}).empty());
  EXPECT_TRUE(group.grPtrTables.Empty());
  EXPECT_TRUE(group.grBlocks.Empty());
  EXPECT_EQ(group.grActivePtrTable, nullptr);
}

// "Font" is the source table of a list and stays, "Spare" goes. The kept table is reported with
// its name and the same refusal text a single removal gives.
TEST(TreeClearing, TablesFolderKeepsTablesInUse) {
  TProject project;
  TTable* used = project.tpTables.Add();
  used->tbName = u"Font";
  project.tpTables.Add()->tbName = u"Spare";
  TGroup* group = project.tpGroups.Add();
  group->grName = u"G";
  group->AddPtrTable()->ptName = u"L";
  group->grPtrTables.First()->ptSrcTable = used;
  const auto kept = ClearNode(project, {TNodeKind::TablesFolder, &project.tpTables, &project});
  ASSERT_EQ(project.tpTables.Count(), 1);
  EXPECT_EQ(project.tpTables.First(), used);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].source, u"Font");
  EXPECT_EQ(kept[0].text, u"Unable to remove TBL, because it is used in [G->L].");
}

// The terminator's two bytes had set tbMaxEndLen to 2; clearing the chain brings it back to 0
// while the character stays.
TEST(TreeClearing, ChainFolderEmptiesOnlyItsChain) {
  TProject project;
  TTable& table = *project.tpTables.Add();
  AddEntry(table, isTerminate, "\xFF\xFF");
  AddEntry(table, isCode, "\x41", u"A");
  ClearNode(project, {TNodeKind::TerminatorsFolder, &table.tbEnds, &table});
  EXPECT_EQ(table.tbEndCount(), 0);
  EXPECT_EQ(table.tbMaxEndLen, 0);
  EXPECT_EQ(table.tbCharCount(), 1);
  EXPECT_FALSE(CanClearNode(TNodeKind::Pointer));
  EXPECT_TRUE(CanClearNode(TNodeKind::CharactersFolder));
}

// The translation becomes the first terminator of the pointer's table, written as code escapes: FF
// 00 gives "/FF/00". A pointer without a table has no terminator to take, so its string becomes
// empty.
TEST(TreeClearing, TranslationsBecomeTheFirstTerminator) {
  TTable table;
  // The length is given because the zero byte would otherwise end the string.
  AddEntry(table, isTerminate, std::string("\xFF\x00", 2));
  TGroup group;
  TPointerTable* list = group.AddPtrTable();
  TPointer* ended = list->ptPointers.Add();
  ended->pnTable2 = &table;
  ended->pnStrings.Add()->stNew = u"old";
  TPointer* plain = group.AddPtrTable()->ptPointers.Add();
  plain->pnStrings.Add()->stNew = u"old";
  ClearGroupTranslations(group);
  EXPECT_EQ(ended->pnStrings.First()->stNew, u"/FF/00");
  EXPECT_EQ(plain->pnStrings.First()->stNew, u"");
}

}  // namespace
}  // namespace trelvan
