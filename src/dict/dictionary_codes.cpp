/*
 * Writes the strings of a dictionary group into a table as character entries. DictionaryToTable
 * first has the options checked, then walks the strings twice: once to collect the table's own
 * characters that would be lost, and once to write. Both passes derive an entry's code from the
 * string's position and its text from EntryText, so the first pass predicts what the second will
 * do.
 */
#include "dict/dictionary_codes.h"

#include <algorithm>

#include "dict/dictionary_text.h"
#include "dict/dictionary_words.h"
#include "support/escape_text.h"
#include "tables/table_items.h"
#include "tables/tbl_file.h"
#include "tables/text_codec.h"

namespace trelvan {
namespace {

bool HasValidCodeSize(const TGroup& dictionary) {
  return dictionary.grDictCodeSize >= 1 && dictionary.grDictCodeSize <= 4;
}

bool EndsWith(const std::u16string& text, const std::u16string& end) {
  // An empty ending never matches, so a missing terminator suffix lets the caller go on to its
  // other candidates.
  return !end.empty() && end.size() <= text.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TTableItem* FindByCode(const TTable& table, const std::string& code) {
  // If several entries share a code, the first in the chain is the one found and updated.
  for (TTableItem& item : table.tbChars)
    if (item.tiCodes == code) return &item;
  return nullptr;
}

// The text the entry of one dictionary string gets; empty removes the entry. A word the table
// reader would drop as damaged on the next load (U+FFFD, or a lone surrogate, which is saved as
// something else) is refused instead of written.
std::u16string EntryText(const TProject& project, const TPointer& pointer, const TString& string,
                         bool& refused) {
  // The second table takes precedence; with neither set the text is empty, which removes the
  // entry.
  const TTable* textTable = pointer.pnTable2 ? pointer.pnTable2 : pointer.pnTable1;
  std::u16string text =
      textTable ? WithoutTerminatorEscape(project, pointer, textTable, string.stNew) : u"";
  refused = text.find(u'\uFFFD') != std::u16string::npos ||
            FindLoneSurrogate(text) != std::u16string::npos;
  if (refused) text.clear();
  return text;
}

}  // namespace

TDictOptionsProblem CheckGenerationOptions(const TGroup& dictionary) {
  return dictionary.grDictMaxWordLen <= 0 ? TDictOptionsProblem::WordLength
                                          : TDictOptionsProblem::None;
}

TDictOptionsProblem CheckCodeOptions(const TGroup& dictionary) {
  if (!HasValidCodeSize(dictionary) && dictionary.grDictFirstBytes.empty())
    return TDictOptionsProblem::EmptyCode;
  // Equal numbers pass: a one-byte code gives 256 values, so 256 strings fit and 257 do not.
  // Without a valid size there is room for one string.
  if (DictionarySlotCount(dictionary) > DictionaryCodeCount(dictionary))
    return TDictOptionsProblem::TooManyCodes;
  return TDictOptionsProblem::None;
}

int64_t DictionaryCodeCount(const TGroup& dictionary) {
  // The shift is done in 64 bits because four code bytes give 2^32 codes, more than 32 bits hold.
  return HasValidCodeSize(dictionary) ? int64_t{1} << (8 * dictionary.grDictCodeSize) : 1;
}

std::u16string ReplacedCharactersText(const std::vector<TReplacedCharacter>& characters,
                                      size_t limit) {
  std::u16string text;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (i > 0) text += u", ";
    // Tested after the separator is added, so three characters with a limit of 2 end in ", …"
    // after the second.
    if (i == limit) return text + u"\u2026";
    text += CodeToHex(characters[i].code) + u"=" + EscapeText(characters[i].text);
  }
  return text;
}

std::string DictionaryCode(const TGroup& dictionary, int32_t index) {
  std::string code = dictionary.grDictFirstBytes;
  if (!HasValidCodeSize(dictionary)) return code;
  // Unsigned arithmetic makes the wrap well defined, also for a negative origin.
  const uint32_t counter =
      static_cast<uint32_t>(dictionary.grDictCodeOrigin) + static_cast<uint32_t>(index);
  const int size = dictionary.grDictCodeSize;
  for (int i = 0; i < size; ++i) {
    // Picks which byte of the counter comes next. For size 2 and counter 0x1235, big-endian order
    // appends 12 then 35, little-endian 35 then 12.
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

TDictToTableResult DictionaryToTable(const TProject& project, TGroup& dictionary,
                                     bool replaceCharacters) {
  TDictToTableResult result;
  TTable* table = dictionary.grDictTable;
  if (!dictionary.grIsDictionary || !table) return result;
  result.problem = CheckCodeOptions(dictionary);
  if (result.problem != TDictOptionsProblem::None) return result;

  // A text shorter than any word this dictionary makes is one of the table's own characters;
  // longer ones are taken for words an earlier run wrote, and are updated without a question.
  const auto shortestWord = static_cast<size_t>(std::max(DictionaryThreshold(dictionary), 0));
  // This pass only looks: the table stays untouched until the collected replacements are known to
  // be allowed.
  int32_t index = 0;
  ForEachDictionaryString(dictionary, [&](TPointer& pointer, TString& string) {
    std::string code = DictionaryCode(dictionary, index++);
    const TTableItem* item = FindByCode(*table, code);
    if (!item || item->tiString.size() >= shortestWord) return;
    bool refused = false;
    // An entry that already holds the same text loses nothing and is not reported; a refused word
    // yields empty text, so the character it would remove is.
    if (EntryText(project, pointer, string, refused) != item->tiString)
      result.replaced.push_back({std::move(code), item->tiString});
  });
  if (!result.replaced.empty() && !replaceCharacters) return result;

  // Numbering restarts so that each string gets the same code as in the first pass.
  index = 0;
  ForEachDictionaryString(dictionary, [&](TPointer& pointer, TString& string) {
    const std::string code = DictionaryCode(dictionary, index++);
    TTableItem* item = FindByCode(*table, code);
    // Remembered before an entry is appended, since it later decides between changed and added,
    // and whether a removal counts.
    const bool found = item != nullptr;
    if (!found) item = AddCharItem(*table);
    item->tiCodes = code;
    bool refused = false;
    item->tiString = EntryText(project, pointer, string, refused);
    if (refused) ++result.refused;
    if (item->tiString.empty()) {
      // An entry appended just above for an empty text goes again uncounted. A refused word that
      // had an entry counts as both refused and removed.
      table->tbChars.Remove(item);
      if (found) ++result.removed;
    } else {
      ++(found ? result.changed : result.added);
    }
  });
  // Entries were edited in place, so the table's derived data is brought up to date once, after
  // the last change.
  UpdateTableStats(*table);
  return result;
}

}  // namespace trelvan
