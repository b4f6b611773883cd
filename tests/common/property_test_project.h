#pragma once

#include <memory>
#include <string>

#include "model/project.h"

namespace trelvan::test {

/// A project for the property rows: two tables, dictionary and plain groups, a pointer list
/// with insertion fields, near-pointer variables and two pointers, and a list without pointers.
struct PropertyTestProject {
  TProject project;
  TTable* main = nullptr;
  TTable* kana = nullptr;
  TGroup* script = nullptr;  ///< a dictionary group itself, so its own lists must not offer it
  TGroup* dict = nullptr;
  TGroup* plain = nullptr;
  TGroup* words = nullptr;
  TPointerTable* list = nullptr;
  TPointerTable* spare = nullptr;
  TPointer* pointer = nullptr;
  TPointer* shortPointer = nullptr;  ///< parameter data read before the interval grew

  PropertyTestProject() {
    main = AddTable(u"Main");
    kana = AddTable(u"Kana");
    script = AddGroup(u"Script", true);
    dict = AddGroup(u"Dict", true);
    plain = AddGroup(u"Plain", false);
    words = AddGroup(u"Words", true);

    list = script->AddPtrTable();
    list->ptName = u"Menu";
    list->ptSrcTable = main;
    list->ptReference = 0x1234;
    list->ptPointerSize = 2;
    list->ptInterval = 6;
    list->ptDest = std::make_unique<TDestParams>();
    // After the pointer: Len (1 byte) and Flag (2 bytes), one byte spare; before it: Pre.
    AddVariable(u"Len", false, vtByte);
    AddVariable(u"Flag", false, vtSmallInt);
    AddVariable(u"Pre", true, vtWord);
    list->ptVariables.vrBeforeBytes = 2;
    list->ptVariables.vrAfterUsed = 3;
    list->ptVariables.vrBeforeUsed = 2;

    pointer = list->ptPointers.Add();
    pointer->pnPos = 0x100;
    pointer->pnPtr = 0x2000;
    pointer->pnReference = 0x10;
    pointer->pnInsertPos = 0x100;
    pointer->pnInsertRef = -1;
    pointer->pnTable1 = main;
    pointer->pnParamData = std::string("\x05\xFE\xFF\x00\x34\x12", 6);
    shortPointer = list->ptPointers.Add();
    shortPointer->pnParamData = std::string("\x07\x01\x00", 3);

    spare = script->AddPtrTable();
    spare->ptName = u"Spare";
  }

  TTable* AddTable(std::u16string name) {
    TTable* table = project.tpTables.Add();
    table->tbName = std::move(name);
    return table;
  }

  TGroup* AddGroup(std::u16string name, bool dictionary) {
    TGroup* group = project.tpGroups.Add();
    group->grName = std::move(name);
    group->grIsDictionary = dictionary;
    return group;
  }

  void AddVariable(std::u16string name, bool before, uint8_t type) {
    TVariable* variable = list->ptVariables.items.Add();
    variable->vrName = std::move(name);
    variable->vrBefore = before;
    variable->vrType = type;
  }
};

}  // namespace trelvan::test
