/*
 * Checks what a newly typed caption does to the item behind a tree node. Each test builds a small
 * project, calls EditCaption with the node, its old caption and the typed text, then looks at two
 * things: the item's own fields and the TCaptionEdit with the caption to show, the error and the
 * modified flag. An accepted text has to reach the item; a refused one has to leave both the item
 * and the old caption as they were.
 */
#include "frontend/caption_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/tree_captions.h"
#include "loc/message_table.h"
#include "tables/table_items.h"

namespace trelvan {
namespace {

TEST(CaptionEdit, RangesAreReadAsHexStartAndEnd) {
  struct Case {
    std::u16string typed;
    int32_t start;
    int32_t count;
    std::u16string caption;
    std::u16string error;
  };
  // The caption of the block set up below: it starts at 0x10 and holds 0x10 bytes, so its last
  // byte is 0x10 + 0x10 - 1 = 0x1F.
  const std::u16string old = u"0000010-000001F";
  // The end is inclusive and the two sides may come in either order: 100-2A starts at 0x2A and
  // counts 0x100 - 0x2A + 1 = 0xD7. An empty side reads as 0, so "1234567-" runs from 0 to
  // 1234567. The accepted caption is written anew with seven digits, not kept as typed. When both
  // sides are bad, the message names the second.
  const Case cases[] = {
      {u"100-2A", 0x2A, 0xD7, u"000002A-0000100", u""},
      {u"-100", 0, 0x101, u"0000000-0000100", u""},
      {u"1234567-", 0, 0x1234568, u"0000000-1234567", u""},
      {u"002A3C00-002AFFFF", 0x10, 0x10, old,
       u"Invalid text insert range input.\r\nExample: 002A3C00-002AFFFF."},
      {u"2A", 0x10, 0x10, old, GetMessageText(msg::InvalidRangeItemInput)},
      {u"1G-5", 0x10, 0x10, old, u"'1G' is invalid hexadecimal value."},
      {u"1G-ZZ", 0x10, 0x10, old, u"'ZZ' is invalid hexadecimal value."},
      {u"5-123456789", 0x10, 0x10, old, u"'123456789' is invalid hexadecimal value."},
  };
  for (const Case& c : cases) {
    TProject project;
    TGroup& group = *project.tpGroups.Add();
    TBlock& block = *group.grBlocks.Add();
    block.blStart = 0x10;
    block.blCount = 0x10;
    const TCaptionEdit edit =
        EditCaption(project, {TNodeKind::InsertRange, &block, &group.grBlocks}, old, c.typed);
    // Narrowed unit by unit, which is enough for a label in failure output, as the typed texts are
    // ASCII.
    const std::string what(c.typed.begin(), c.typed.end());
    EXPECT_EQ(block.blStart, c.start) << what;
    EXPECT_EQ(block.blCount, c.count) << what;
    EXPECT_EQ(edit.caption, c.caption) << what;
    EXPECT_EQ(edit.error, c.error) << what;
    EXPECT_EQ(edit.modified, c.error.empty()) << what;
  }
}

TEST(CaptionEdit, PointersTakeOneToEightHexDigits) {
  struct Case {
    std::u16string typed;
    int32_t pnPtr;
    std::u16string caption;
    bool modified;
    bool refused;
  };
  // An accepted caption stays as typed, so "abc" is neither padded nor put in upper case.
  // "00000042" has the value the pointer already holds: the caption changes, but nothing counts as
  // modified. Nine digits are refused, not cut to eight.
  const Case cases[] = {
      {u"12345678", 0x12345678, u"12345678", true, false},
      {u"abc", 0xABC, u"abc", true, false},
      {u"00000042", 0x42, u"00000042", false, false},
      {u"1G", 0x42, u"0000042", false, true},
      {u"", 0x42, u"0000042", false, true},
      {u"123456789", 0x42, u"0000042", false, true},
  };
  for (const Case& c : cases) {
    TProject project;
    TPointerTable list;
    TPointer& pointer = *list.ptPointers.Add();
    pointer.pnPtr = 0x42;
    const TCaptionEdit edit =
        EditCaption(project, {TNodeKind::Pointer, &pointer, &list}, u"0000042", c.typed);
    const std::string what(c.typed.begin(), c.typed.end());
    EXPECT_EQ(pointer.pnPtr, c.pnPtr) << what;
    EXPECT_EQ(edit.caption, c.caption) << what;
    EXPECT_EQ(edit.modified, c.modified) << what;
    EXPECT_EQ(edit.error, c.refused ? u"Invalid hexadecimal value." : u"") << what;
  }
}

TEST(CaptionEdit, TableEntryForms) {
  struct Case {
    TItemState state;
    std::u16string typed;
    bool accepted;
    std::string codes;
    std::u16string text;
  };
  // The first = ends the codes, so "41==" gives the text "=". Spaces before it are dropped, spaces
  // after it belong to the text, and a typed \n becomes CR LF. Codes need whole bytes, and both
  // sides must be filled. Terminators and line breaks are codes alone. FF 00 is built with an
  // explicit length because the zero byte would end a plain literal.
  const Case cases[] = {
      {isCode, u"41=A", true, "\x41", u"A"},
      {isCode, u"41 = A", true, "\x41", u" A"},
      {isCode, u"4142  =\\n", true, "\x41\x42", u"\r\n"},
      {isCode, u"41==", true, "\x41", u"="},
      {isCode, u"41=", false, "", u""},
      {isCode, u"41A", false, "", u""},
      {isCode, u"41 =", false, "", u""},
      {isCode, u"41A=B", false, "", u""},
      {isCode, u"=A", false, "", u""},
      {isTerminate, u"ff00", true, std::string("\xFF\x00", 2), u""},
      {isTerminate, u"F", false, "", u""},
      {isBreak, u"0AG", false, "", u""},
      {isBreak, u"", false, "", u""},
  };
  for (const Case& c : cases) {
    TProject project;
    TTable& table = *project.tpTables.Add();
    // The entry has to be in the chain that fits its state, since that same chain is handed to
    // EditCaption as its owner below.
    TTableItem* item = c.state == isCode    ? AddCharItem(table)
                       : c.state == isBreak ? AddBreakItem(table)
                                            : AddEndItem(table);
    item->tiCodes = "\x30";
    item->tiString = u"old";
    // Brings the statistics up to date for the one-byte code set above, so that the length check
    // further down shows what the edit itself does.
    UpdateTableStats(table);
    TTableItems& chain = c.state == isCode    ? table.tbChars
                         : c.state == isBreak ? table.tbBreaks
                                              : table.tbEnds;
    const std::u16string old = TableEntryCaption(*item, c.state == isCode);
    const TCaptionEdit edit =
        EditCaption(project, {TNodeKind::TableEntry, item, &chain}, old, c.typed);
    const std::string what(c.typed.begin(), c.typed.end());
    // Table entries report a modification even when the text is refused, unlike the ranges,
    // pointers and names in the other tests.
    EXPECT_TRUE(edit.modified) << what;
    if (c.accepted) {
      EXPECT_EQ(edit.error, u"") << what;
      EXPECT_EQ(edit.caption, c.typed) << what;
      EXPECT_EQ(item->tiCodes, c.codes) << what;
      EXPECT_EQ(item->tiString, c.text) << what;
      // The edit has to keep the longest code length of its own chain current: "4142" raises it
      // from 1 to 2.
      const int32_t maxLen = c.state == isCode    ? table.tbMaxCodeLen
                             : c.state == isBreak ? table.tbMaxBreakLen
                                                  : table.tbMaxEndLen;
      EXPECT_EQ(maxLen, static_cast<int32_t>(c.codes.size())) << what;
    } else {
      EXPECT_EQ(edit.error, GetMessageText(c.state == isCode ? msg::InvalidLineInTable
                                                             : msg::InvalidHexadecimalValue1))
          << what;
      EXPECT_EQ(edit.caption, old) << what;
      EXPECT_EQ(item->tiCodes, "\x30") << what;
      EXPECT_EQ(item->tiString, u"old") << what;
    }
  }
}

TEST(CaptionEdit, NamesRefuseDuplicatesWhateverTheirCase) {
  struct Case {
    TNodeKind kind;
    std::u16string typed;
    std::u16string name;  // after the edit
    std::u16string error;
    bool modified;
  };
  // Names are compared without regard to case, but an item does not collide with itself: "MINE"
  // may replace "Mine". Tables and groups turn down certain characters without any message, while
  // a pointer list accepts "a/b". Typing the old name again is no modification.
  const Case cases[] = {
      {TNodeKind::Table, u"font", u"Mine", u"TBL with that name is already exist.", false},
      {TNodeKind::Table, u"MINE", u"MINE", u"", true},
      {TNodeKind::Table, u"Mine", u"Mine", u"", false},
      {TNodeKind::Table, u"", u"Mine", u"A name cannot be empty; the old one is kept.", false},
      {TNodeKind::Table, u"a:b", u"Mine", u"", false},
      {TNodeKind::Table, u"Tab\tle", u"Mine", u"", false},
      {TNodeKind::Table, u"Schrift \u00DF", u"Schrift \u00DF", u"", true},
      {TNodeKind::Group, u"FONT", u"Mine", u"Group with that name is already exist.", false},
      {TNodeKind::Group, u"Menu?", u"Mine", u"", false},
      {TNodeKind::Group, u"", u"Mine", u"A name cannot be empty; the old one is kept.", false},
      {TNodeKind::Group, u"Menu", u"Menu", u"", true},
      {TNodeKind::PointerList, u"Font", u"Mine", u"Pointers list with that name is already exist.",
       false},
      {TNodeKind::PointerList, u"", u"Mine", u"A name cannot be empty; the old one is kept.",
       false},
      {TNodeKind::PointerList, u"a/b", u"a/b", u"", true},
  };
  for (const Case& c : cases) {
    TProject project;
    // Each kind gets a neighbour called "Font", so each has a name to collide with.
    project.tpTables.Add()->tbName = u"Font";
    TTable& table = *project.tpTables.Add();
    table.tbName = u"Mine";
    project.tpGroups.Add()->grName = u"Font";
    TGroup& group = *project.tpGroups.Add();
    group.grName = u"Mine";
    group.AddPtrTable()->ptName = u"Font";
    TPointerTable& list = *group.AddPtrTable();
    list.ptName = u"Mine";
    // Starts out as the table's node; for the other kinds the node and `name` are switched
    // together, so that the checks below read the field this edit is meant to change.
    TNodeRef node{c.kind, &table, &project.tpTables};
    std::u16string* name = &table.tbName;
    if (c.kind == TNodeKind::Group) {
      node = {c.kind, &group, &project.tpGroups};
      name = &group.grName;
    } else if (c.kind == TNodeKind::PointerList) {
      node = {c.kind, &list, &group.grPtrTables};
      name = &list.ptName;
    }
    const TCaptionEdit edit = EditCaption(project, node, u"Mine", c.typed);
    const std::string what(c.typed.begin(), c.typed.end());
    EXPECT_EQ(*name, c.name) << what;
    // Whether the edit was taken or not, the caption shown has to equal the name the item now has.
    EXPECT_EQ(edit.caption, c.name) << what;
    EXPECT_EQ(edit.error, c.error) << what;
    EXPECT_EQ(edit.modified, c.modified) << what;
  }
}

}  // namespace
}  // namespace trelvan
