/*
 * Builds a small project in memory, without reading a file, and keeps pointers to its records so
 * that tests can reach them directly. The project owns the records; a pointer is good only while
 * its record stays in the project.
 */
#pragma once

#include <string>

#include "model/project.h"
#include "tables/table_items.h"

namespace trelvan::test {

/// A small project with a node of every kind of the project tree.
struct TreeTestProject {
  TProject project;
  TTable* table = nullptr;
  TTableItem* terminator = nullptr;
  TTableItem* lineBreak = nullptr;
  TTableItem* letters = nullptr;
  TTableItem* escaped = nullptr;
  TGroup* group = nullptr;
  TBlock* range = nullptr;
  TPointerTable* list = nullptr;
  TPointer* pointer = nullptr;
  TPointer* widePointer = nullptr;
  TGroup* emptyGroup = nullptr;

  TreeTestProject() {
    project.tpHasFile = true;
    project.tpDirectory = u"/games/";
    project.tpFileName = u"quest.tpx";

    table = project.tpTables.Add();
    table->tbName = u"Main";
    // The length is given because a plain "\0" literal would make an empty string.
    terminator = AddItem(AddEndItem(*table), std::string(1, '\0'), u"");
    lineBreak = AddItem(AddBreakItem(*table), "\xFE", u"\r\n");
    letters = AddItem(AddCharItem(*table), "AB", u"AB");
    escaped = AddItem(AddCharItem(*table), "\x80\x0A", u"a\tb\"c\\");
    // Runs after the last entry is filled in, so that the statistics cover them all.
    UpdateTableStats(*table);

    group = project.tpGroups.Add();
    group->grName = u"Script";
    range = group->grBlocks.Add();
    range->blStart = 0x10;
    range->blCount = 0x10;
    list = group->AddPtrTable();
    list->ptName = u"Menu";
    pointer = AddPointer(*list, 0x12AB);
    // Needs eight hex digits where the pointer before it needs four.
    widePointer = AddPointer(*list, 0x12345678);
    emptyGroup = project.tpGroups.Add();
    emptyGroup->grName = u"Empty";
  }

  // Fills an entry that is already in its table and hands the same pointer back.
  static TTableItem* AddItem(TTableItem* item, std::string codes, std::u16string text) {
    item->tiCodes = std::move(codes);
    item->tiString = std::move(text);
    return item;
  }

  static TPointer* AddPointer(TPointerTable& list, int32_t target) {
    TPointer* pointer = list.ptPointers.Add();
    pointer->pnPtr = target;
    return pointer;
  }
};

}  // namespace trelvan::test
