/*
 * Checks that removing a table, group, pointer list or pointer also clears the references to it
 * elsewhere in the project. The links between records are plain pointers, while the lists own the
 * records, so a removal that missed a link would leave it dangling. LinkedProject builds the web
 * of references, and the tests then remove something and compare what had to be cleared with what
 * had to stay.
 */
#include "model/record_removal.h"

#include <gtest/gtest.h>

namespace trelvan {
namespace {

/// Two tables and two groups whose records refer to each other in every way the model allows.
struct LinkedProject {
  // The project owns the records; the pointers below are shortcuts to them and must not be
  // dereferenced once their record has been removed.
  TProject project;
  TTable* t1;
  TTable* t2;
  TGroup* dict;  // a dictionary group that fills t1
  TGroup* main;  // its list uses both tables and the dictionary
  TPointerTable* list;
  TPointerTable* dictList;
  TPointer* pointer;

  // Tables and the dictionary group are created before the records that refer to them, as the
  // links need existing addresses.
  LinkedProject() {
    t1 = project.tpTables.Add();
    t2 = project.tpTables.Add();
    dict = project.tpGroups.Add();
    dict->grIsDictionary = true;
    dict->grDictTable = t1;
    dictList = dict->AddPtrTable();
    dictList->ptSrcTable = t1;
    dictList->ptDictionary = dict;  // a group may name itself
    main = project.tpGroups.Add();
    main->grDictTable = t2;
    list = main->AddPtrTable();
    list->ptSrcTable = t1;
    list->ptDestTable = t2;
    list->ptDictionary = dict;
    pointer = list->ptPointers.Add();
    pointer->pnTable1 = t1;
    pointer->pnTable2 = t1;
    // The second pointer refers to t2 alone, which gives the tests that remove t1 a record that
    // must not change.
    TPointer* other = list->ptPointers.Add();
    other->pnTable1 = t2;
    other->pnTable2 = t2;
    list->ptCursor = pointer;
    main->grActivePtrTable = list;
  }
};

TEST(RemoveTable, ClearsEveryReferenceToItAndKeepsTheOthers) {
  LinkedProject p;
  // t1 is referred to at three levels: by the dictionary group, by both lists and by the first
  // pointer, there twice. The removal has to reach them all.
  RemoveTable(p.project, p.t1);
  ASSERT_EQ(p.project.tpTables.Count(), 1);
  EXPECT_EQ(p.project.tpTables.First(), p.t2);
  EXPECT_EQ(p.dict->grDictTable, nullptr);
  EXPECT_EQ(p.dictList->ptSrcTable, nullptr);
  EXPECT_EQ(p.list->ptSrcTable, nullptr);
  EXPECT_EQ(p.pointer->pnTable1, nullptr);
  EXPECT_EQ(p.pointer->pnTable2, nullptr);
  // References to the table that stays are untouched.
  EXPECT_EQ(p.main->grDictTable, p.t2);
  EXPECT_EQ(p.list->ptDestTable, p.t2);
  EXPECT_EQ(p.list->ptPointers.Last()->pnTable1, p.t2);
  EXPECT_EQ(p.list->ptPointers.Last()->pnTable2, p.t2);
}

TEST(RemoveTable, ATableOfAnotherProjectOrNilChangesNothing) {
  LinkedProject p;
  // The second project is built the same way, so its t1 has the same position and contents but
  // another address; a match by anything but address would remove the wrong table.
  LinkedProject other;
  RemoveTable(p.project, other.t1);
  RemoveTable(p.project, nullptr);
  EXPECT_EQ(p.project.tpTables.Count(), 2);
  EXPECT_EQ(other.project.tpTables.Count(), 2);
  EXPECT_EQ(p.list->ptSrcTable, p.t1);
  EXPECT_EQ(other.list->ptSrcTable, other.t1);
}

TEST(RemoveGroup, ClearsTheDictionaryOfOtherGroupsLists) {
  LinkedProject p;
  RemoveGroup(p.project, p.dict);
  ASSERT_EQ(p.project.tpGroups.Count(), 1);
  // Just the link to the removed group is cleared. The list keeps t1 as its source table, because
  // that table belongs to the project and not to the dictionary group.
  EXPECT_EQ(p.list->ptDictionary, nullptr);
  EXPECT_EQ(p.list->ptSrcTable, p.t1);
  EXPECT_EQ(p.main->grActivePtrTable, p.list);
}

TEST(RemoveGroup, RemovingTheUserKeepsTheDictionaryGroup) {
  LinkedProject p;
  RemoveGroup(p.project, p.main);
  ASSERT_EQ(p.project.tpGroups.Count(), 1);
  // The dictionary group's own list names that same group, which is still there, so the link has
  // to survive.
  EXPECT_EQ(p.dictList->ptDictionary, p.dict);
  EXPECT_EQ(p.dict->grDictTable, p.t1);
}

TEST(RemovePtrTable, ClearsTheActiveListOnlyWhenItIsThatList) {
  LinkedProject p;
  // The new list is not the active one, so removing it must leave grActivePtrTable alone.
  TPointerTable* second = p.main->AddPtrTable();
  RemovePtrTable(*p.main, second);
  EXPECT_EQ(p.main->grActivePtrTable, p.list);
  RemovePtrTable(*p.dict, p.list);  // not the dictionary group's list: nothing happens
  EXPECT_EQ(p.main->grPtrTables.Count(), 1);
  RemovePtrTable(*p.main, p.list);
  EXPECT_EQ(p.main->grActivePtrTable, nullptr);
  EXPECT_EQ(p.main->grPtrTables.Count(), 0);
}

TEST(RemovePointer, ClearsTheCursorOnlyWhenItIsThatPointer) {
  LinkedProject p;
  // The last pointer is not the one the cursor is on, so the cursor stays.
  RemovePointer(*p.list, p.list->ptPointers.Last());
  EXPECT_EQ(p.list->ptCursor, p.pointer);
  RemovePointer(*p.dictList, p.pointer);  // a stranger to that list
  EXPECT_EQ(p.list->ptPointers.Count(), 1);
  RemovePointer(*p.list, p.pointer);
  EXPECT_EQ(p.list->ptCursor, nullptr);
  EXPECT_EQ(p.list->ptPointers.Count(), 0);
}

TEST(ClearLists, LeaveNoReferenceToWhatTheyReleased) {
  LinkedProject p;
  ClearTables(p.project);
  EXPECT_EQ(p.project.tpTables.Count(), 0);
  // The groups outlive the tables here, so their links at group, list and pointer level are walked
  // to find one left behind.
  for (const TGroup& group : p.project.tpGroups) {
    EXPECT_EQ(group.grDictTable, nullptr);
    for (const TPointerTable& list : group.grPtrTables) {
      EXPECT_EQ(list.ptSrcTable, nullptr);
      EXPECT_EQ(list.ptDestTable, nullptr);
      for (const TPointer& pointer : list.ptPointers) {
        EXPECT_EQ(pointer.pnTable1, nullptr);
        EXPECT_EQ(pointer.pnTable2, nullptr);
      }
    }
  }

  // From here on the clearing goes from the inside out. ClearPtrTables releases p.list, so the
  // checks that read it have to come first.
  ClearPointers(*p.list);
  EXPECT_EQ(p.list->ptCursor, nullptr);
  EXPECT_EQ(p.list->ptPointers.Count(), 0);

  ClearPtrTables(*p.main);
  EXPECT_EQ(p.main->grActivePtrTable, nullptr);
  EXPECT_EQ(p.main->grPtrTables.Count(), 0);

  ClearGroups(p.project);
  EXPECT_EQ(p.project.tpGroups.Count(), 0);
}

}  // namespace
}  // namespace trelvan
