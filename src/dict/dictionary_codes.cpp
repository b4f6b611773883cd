#include "dict/dictionary_codes.h"

#include "dict/dictionary_text.h"
#include "dict/dictionary_words.h"
#include "tables/table_items.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

bool HasValidCodeSize(const TGroup& dictionary) {
  return dictionary.grDictCodeSize >= 1 && dictionary.grDictCodeSize <= 4;
}

bool EndsWith(const std::u16string& text, const std::u16string& end) {
  return !end.empty() && end.size() <= text.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TTableItem* FindByCode(const TTable& table, const std::string& code) {
  for (TTableItem& item : table.tbChars)
    if (item.tiCodes == code) return &item;
  return nullptr;
}

}  // namespace

TDictOptionsProblem CheckGenerationOptions(const TGroup& dictionary) {
  return dictionary.grDictMaxWordLen <= 0 ? TDictOptionsProblem::WordLength
                                          : TDictOptionsProblem::None;
}

TDictOptionsProblem CheckCodeOptions(const TGroup& dictionary) {
  return !HasValidCodeSize(dictionary) && dictionary.grDictFirstBytes.empty()
             ? TDictOptionsProblem::EmptyCode
             : TDictOptionsProblem::None;
}

std::string DictionaryCode(const TGroup& dictionary, int32_t index) {
  std::string code = dictionary.grDictFirstBytes;
  if (!HasValidCodeSize(dictionary)) return code;
  const uint32_t counter =
      static_cast<uint32_t>(dictionary.grDictCodeOrigin) + static_cast<uint32_t>(index);
  const int size = dictionary.grDictCodeSize;
  for (int i = 0; i < size; ++i) {
    const int byte = dictionary.grDictBigEndian ? size - 1 - i : i;
    code += static_cast<char>((counter >> (8 * byte)) & 0xFF);
  }
  return code;
}

std::u16string WithoutTerminatorEscape(const TProject& project, const TPointer& pointer,
                                       const TTable* textTable, std::u16string text) {
  if ((project.tpFlags & kNoDictTerminatorFlag) != 0) return text;
  // Generation's own suffix first: it may come from another table than the text table.
  const std::u16string added = TerminatorSuffix(project, pointer);
  if (EndsWith(text, added)) return text.erase(text.size() - added.size());
  if (!textTable) return text;
  for (const TTableItem& end : textTable->tbEnds) {
    const std::u16string escape = HexDumpBytes(end.tiCodes);
    if (EndsWith(text, escape)) return text.erase(text.size() - escape.size());
  }
  return text;
}

TDictToTableResult DictionaryToTable(const TProject& project, TGroup& dictionary) {
  TDictToTableResult result;
  TTable* table = dictionary.grDictTable;
  if (!dictionary.grIsDictionary || !table) return result;
  result.problem = CheckCodeOptions(dictionary);
  if (result.problem != TDictOptionsProblem::None) return result;

  int32_t index = 0;
  ForEachDictionaryString(dictionary, [&](TPointer& pointer, TString& string) {
    const std::string code = DictionaryCode(dictionary, index++);
    TTableItem* item = FindByCode(*table, code);
    const bool found = item != nullptr;
    if (!found) item = AddCharItem(*table);
    item->tiCodes = code;
    const TTable* textTable = pointer.pnTable2 ? pointer.pnTable2 : pointer.pnTable1;
    item->tiString =
        textTable ? WithoutTerminatorEscape(project, pointer, textTable, string.stNew) : u"";
    // The table reader drops such a line as damaged: the entry would vanish on the next load.
    if (item->tiString.find(u'\uFFFD') != std::u16string::npos) {
      item->tiString.clear();
      ++result.refused;
    }
    if (item->tiString.empty()) {
      table->tbChars.Remove(item);
      if (found) ++result.removed;
    } else {
      ++(found ? result.changed : result.added);
    }
  });
  UpdateTableStats(*table);
  return result;
}

}  // namespace trelvan
