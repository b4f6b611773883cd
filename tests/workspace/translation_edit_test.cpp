/*
 * Checks helpers for editing a translation: the code text for a line break, the text that stands
 * for a cleared translation, and the string length written into a pointer's parameter bytes. Codes
 * appear in text as a slash and two hex digits for each byte.
 */
#include "workspace/translation_edit.h"

#include <gtest/gtest.h>

#include "tables/table_items.h"

namespace trelvan {
namespace {

TTable TableWith(std::initializer_list<std::string> breaks,
                 std::initializer_list<std::string> ends) {
  // The items keep the order of the arguments, which matters because the tests ask for the first
  // or second entry.
  TTable table;
  for (const std::string& codes : breaks) AddBreakItem(table)->tiCodes = codes;
  for (const std::string& codes : ends) AddEndItem(table)->tiCodes = codes;
  UpdateTableStats(table);
  return table;
}

TEST(TranslationEdit, LineBreakCodesOfTheFirstOrSecondEntry) {
  const TTable one = TableWith({"\xFE"}, {});
  EXPECT_EQ(LineBreakCodesText(one, false), u"/FE");
  EXPECT_EQ(LineBreakCodesText(one, true), u"/FE") << "one entry serves Shift+Enter too";
  // The explicit length keeps the zero byte, at which a plain literal would end.
  const TTable two = TableWith({"\xFE", std::string("\x0A\x00", 2)}, {});
  EXPECT_EQ(LineBreakCodesText(two, true), u"/0A/00");
  EXPECT_EQ(LineBreakCodesText(TableWith({}, {}), false), u"");
}

TEST(TranslationEdit, ClearedTranslationIsTheFirstTerminator) {
  const TTable table = TableWith({}, {"\xFF", "\x00"});
  EXPECT_EQ(ClearedTranslation(&table), u"/FF");
  EXPECT_EQ(ClearedTranslation(nullptr), u"");
}

TEST(TranslationEdit, StringSizeVariablesReceiveTheLengthInTheirWidth) {
  struct Case {
    const char* name;
    std::vector<TVariable> variables;
    int32_t interval;
    int32_t beforeBytes;
    std::string before;
    int32_t length;
    std::string after;
  };
  const TVariable byteSize{u"size", false, vtByte, 2};
  const TVariable wordSize{u"size", false, vtWord, 2};
  const TVariable plainWord{u"id", false, vtWord, 0};
  const TVariable beforeByte{u"pre", true, vtByte, 2};
  // A variable whose last field is 2 receives the length, and one with 0 is only stepped over.
  // Words go in low byte first, so 0x1234 becomes 34 12, and 300, which is 0x12C, leaves 2C in a
  // byte. In the third case 4 - 1 + 1 gives the fourth byte, counted from one. In the last case
  // the word starts at the third of three bytes, so only its low byte 06 is written.
  const Case cases[] = {
      {"byte, cut to 8 bits", {byteSize}, 0, 0, std::string(1, '\0'), 300, "\x2C"},
      {"after a plain word",
       {plainWord, wordSize},
       0,
       0,
       std::string(4, 'x'),
       0x1234,
       "xx\x34\x12"},
      {"before the pointer: jumps to interval - before bytes + 1",
       {byteSize, beforeByte},
       4,
       1,
       std::string(4, 'x'),
       7,
       "\x07xx\x07"},
      {"never past the parameter bytes",
       {plainWord, wordSize},
       0,
       0,
       std::string(3, 'x'),
       0x0506,
       "xx\x06"},
  };
  for (const Case& c : cases) {
    TPointerTable list;
    for (const TVariable& variable : c.variables) *list.ptVariables.items.Add() = variable;
    list.ptInterval = c.interval;
    list.ptVariables.vrBeforeBytes = c.beforeBytes;
    TPointer pointer;
    pointer.pnParamData = c.before;
    // The result tells whether the bytes changed, so it is compared with the difference between
    // before and after.
    EXPECT_EQ(UpdateStringSizeVariables(list, pointer, c.length), c.before != c.after) << c.name;
    EXPECT_EQ(pointer.pnParamData, c.after) << c.name;
  }
}

}  // namespace
}  // namespace trelvan
