#pragma once

#include <string>
#include <vector>

#include "model/group.h"
#include "model/project.h"
#include "tables/table_items.h"

namespace trelvan::test {

/// A project with a text group whose list names a dictionary group, and the dictionary group
/// with `slots` strings under one pointer. Table "main" ends strings with code 00.
struct TDictProject {
  TProject project;
  TTable* table = nullptr;
  TGroup* text = nullptr;
  TGroup* dictionary = nullptr;
  TPointerTable* textList = nullptr;
  TPointer* dictPointer = nullptr;

  explicit TDictProject(const std::vector<std::u16string>& translations, int slots) {
    project.tpFlags = 1;
    table = project.tpTables.Add();
    table->tbName = u"main";
    AddEndItem(*table)->tiCodes = std::string(1, '\0');
    UpdateTableStats(*table);

    dictionary = project.tpGroups.Add();
    dictionary->grIsDictionary = true;
    dictionary->grDictTable = table;
    dictPointer = dictionary->AddPtrTable()->ptPointers.Add();
    dictPointer->pnTable1 = table;
    for (int i = 0; i < slots; ++i) dictPointer->pnStrings.Add();

    text = project.tpGroups.Add();
    textList = text->AddPtrTable();
    textList->ptDictionary = dictionary;
    for (const std::u16string& translation : translations) {
      TPointer* pointer = textList->ptPointers.Add();
      pointer->pnTable1 = table;
      pointer->pnStrings.Add()->stNew = translation;
    }
  }

  std::vector<std::u16string> DictionaryTexts() const {
    std::vector<std::u16string> texts;
    for (const TString& string : dictPointer->pnStrings) texts.push_back(string.stNew);
    return texts;
  }
};

}  // namespace trelvan::test
