/*
 * Applies a caption typed in the tree to the record behind the node. EditCaption picks the editor
 * by node kind; that editor parses the text, checks it, changes the record only when it is
 * acceptable, and returns the caption to show, a modified flag and an optional message.
 * EditCaptionAsStep wraps the same edit: it copies the old value first, compares afterwards and
 * records a step in the workspace if something changed. The node's kind decides how its untyped
 * data pointer is cast, so the two must agree.
 */
#include "frontend/caption_edit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "frontend/table_lookup.h"
#include "frontend/tree_captions.h"
#include "loc/message_table.h"
#include "support/escape_text.h"
#include "support/format.h"
#include "support/upper_case.h"
#include "tables/table_items.h"
#include "workspace/basic_steps.h"

namespace trelvan {
namespace {

// Returns -1 for anything but a hexadecimal digit; callers test the sign.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

/// Up to 8 hex digits; `emptyIsZero` decides whether no digits at all is a value.
std::optional<uint32_t> ReadHex(std::u16string_view text, bool emptyIsZero) {
  // Eight digits fill 32 bits exactly, so the limit keeps the shift below from pushing digits out:
  // "1F" runs through 1 to 31, while nine digits are refused.
  if (text.size() > 8 || (text.empty() && !emptyIsZero)) return std::nullopt;
  uint32_t value = 0;
  for (const char16_t c : text) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

/// Reads pairs of hex digits from the start; `rest` is what follows the last whole pair.
std::string ReadHexPairs(std::u16string_view text, std::u16string_view& rest) {
  std::string bytes;
  size_t i = 0;
  // Stops at the first incomplete pair: "0A1B=x" gives the bytes 0A 1B and leaves "=x", while
  // "0A1=x" gives 0A and leaves "1=x" for the caller to reject.
  while (i + 1 < text.size() && HexValue(text[i]) >= 0 && HexValue(text[i + 1]) >= 0) {
    bytes += static_cast<char>(HexValue(text[i]) << 4 | HexValue(text[i + 1]));
    i += 2;
  }
  rest = text.substr(i);
  return bytes;
}

TCaptionEdit Refused(std::u16string caption, int32_t message) {
  return {std::move(caption), false, GetMessageText(message)};
}

// A name typed away entirely would leave the node without a caption: say so.
TCaptionEdit RefusedEmpty(std::u16string_view oldCaption) {
  return {std::u16string(oldCaption), false,
          LanguageText(u"NameIsEmpty", u"A name cannot be empty; the old one is kept.")};
}

TCaptionEdit Accepted(std::u16string_view text) {
  return {std::u16string(text), true, {}};
}

// Names that could not stand as file names are put back without a word.
bool IsValidName(std::u16string_view name) {
  if (name.empty()) return false;
  for (const char16_t c : name) {
    if (c < 32 || std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos) {
      return false;
    }
  }
  return true;
}

// The record itself is skipped by address, so its own current name never counts as a duplicate.
// `nameOf` should return a reference, as the lambdas here do, to avoid copying each name.
template <typename T, typename Name>
bool OtherHasName(const TRecordList<T>& list, const T* self, std::u16string_view name,
                  Name nameOf) {
  for (const T& record : list) {
    if (&record != self && SameTextW(nameOf(record), name)) return true;
  }
  return false;
}

// Shared by tables and groups. The order of the checks decides what the user hears: an empty name
// and a duplicate bring a message, while a name with forbidden characters or an unchanged one
// restores the old caption silently.
template <typename T, typename Name>
TCaptionEdit RenameFileLike(const TRecordList<T>& list, T& record, std::u16string& field,
                            std::u16string_view oldCaption, std::u16string_view text,
                            int32_t duplicateMessage, Name nameOf) {
  std::u16string old(oldCaption);
  if (text.empty()) return RefusedEmpty(oldCaption);
  if (!IsValidName(text)) return {old, false, {}};
  if (text == field) return {old, false, {}};
  if (OtherHasName(list, &record, text, nameOf)) return Refused(old, duplicateMessage);
  field = text;
  return Accepted(text);
}

TCaptionEdit RenamePointerList(TPointerTable& list, std::u16string_view oldCaption,
                               std::u16string_view text) {
  if (text.empty()) return RefusedEmpty(oldCaption);
  // A list is compared only with the other lists of its group; one without a group has no rivals.
  // Unlike RenameFileLike, this applies no file name rules and accepts the old name as a change.
  if (list.ptGroup &&
      OtherHasName(list.ptGroup->grPtrTables, &list, text,
                   [](const TPointerTable& l) -> const std::u16string& { return l.ptName; })) {
    return Refused(std::u16string(oldCaption), msg::ListIsAlreadyExist);
  }
  list.ptName = text;
  return Accepted(text);
}

TCaptionEdit EditRange(TBlock& block, std::u16string_view oldCaption, std::u16string_view text) {
  // The dash must be among the first eight characters, so the first number has at most seven
  // digits. It may have none: "-FF" is read as 0 to FF.
  const size_t dash = text.substr(0, 8).find(u'-');
  if (dash == std::u16string_view::npos) {
    return Refused(std::u16string(oldCaption), msg::InvalidRangeItemInput);
  }
  const std::u16string_view firstText = text.substr(0, dash);
  const std::u16string_view secondText = text.substr(dash + 1);
  const auto first = ReadHex(firstText, true);
  const auto second = ReadHex(secondText, true);
  if (!first || !second) {
    // When both halves are bad, the message names the second.
    const std::u16string_view bad = second ? firstText : secondText;
    return {std::u16string(oldCaption), false,
            FormatMessageText(msg::InvalidHexadecimalValue2, {bad})};
  }
  // The ends may be typed in either order, and both belong to the range: "1FF-100" gives start
  // 0x100 and count 0x1FF - 0x100 + 1 = 0x100.
  const uint32_t low = std::min(*first, *second);
  const uint32_t high = std::max(*first, *second);
  block.blStart = static_cast<int32_t>(low);
  block.blCount = static_cast<int32_t>(high - low + 1);
  // The caption is built anew from the block, so the node shows the ordered range and not the
  // typed text.
  return {InsertRangeCaption(block), true, {}};
}

TCaptionEdit EditPointer(TPointer& pointer, std::u16string_view text) {
  const auto value = ReadHex(text, false);
  if (!value) return Refused(PointerCaption(pointer), msg::InvalidHexadecimalValue1);
  const auto ptr = static_cast<int32_t>(*value);
  // Retyping the same value, perhaps with other leading zeros, keeps the typed caption but does
  // not count as a change.
  const bool changed = ptr != pointer.pnPtr;
  pointer.pnPtr = ptr;
  return {std::u16string(text), changed, {}};
}

// The Characters form: codes, optional blanks, "=", then the escaped text.
std::optional<std::u16string_view> CharacterText(std::u16string_view rest) {
  // For " =A" the blanks go first and "A" is returned. At least one character must follow the "=",
  // so "41=" is no valid entry.
  if (rest.size() <= 1 || (rest[0] != u' ' && rest[0] != u'=')) return std::nullopt;
  while (rest.size() > 1 && rest[0] == u' ') rest.remove_prefix(1);
  if (rest.size() < 2 || rest[0] != u'=') return std::nullopt;
  return rest.substr(1);
}

// Entries in state isCode need codes and text, as in "0A1B=abc"; the others take codes alone, and
// anything left after the last pair refuses them.
TCaptionEdit EditTableEntry(TTable& table, TTableItem& item, std::u16string_view text) {
  const bool withText = item.tiState == isCode;
  const int32_t message = withText ? msg::InvalidLineInTable : msg::InvalidHexadecimalValue1;
  TCaptionEdit refused = Refused(TableEntryCaption(item, withText), message);
  refused.modified = true;
  if (withText && text.find(u'=') == std::u16string_view::npos) return refused;
  std::u16string_view rest;
  std::string codes = ReadHexPairs(text, rest);
  if (codes.empty()) return refused;
  std::u16string string;
  if (withText) {
    const auto escaped = CharacterText(rest);
    if (!escaped) return refused;
    string = UnescapeText(*escaped);
  } else if (!rest.empty()) {
    return refused;
  }
  // Assigned only after every check has passed, so a refused line leaves the entry whole. The
  // table's statistics depend on its entries and are brought up to date right after.
  item.tiCodes = std::move(codes);
  item.tiString = std::move(string);
  UpdateTableStats(table);
  return Accepted(text);
}

}  // namespace

// Changes the project directly and records no step; EditCaptionAsStep is the way in for edits that
// can be undone. A table entry also needs node.parentData, from which its table is found; if none
// is found, nothing changes.
TCaptionEdit EditCaption(TProject& project, const TNodeRef& node, std::u16string_view oldCaption,
                         std::u16string_view text) {
  const TCaptionEdit unchanged{std::u16string(oldCaption), false, {}};
  if (!node.data) return unchanged;
  switch (node.kind) {
    case TNodeKind::Table: {
      auto& table = *static_cast<TTable*>(node.data);
      return RenameFileLike(project.tpTables, table, table.tbName, oldCaption, text,
                            msg::TableIsAlreadyExist,
                            [](const TTable& t) -> const std::u16string& { return t.tbName; });
    }
    case TNodeKind::Group: {
      auto& group = *static_cast<TGroup*>(node.data);
      return RenameFileLike(project.tpGroups, group, group.grName, oldCaption, text,
                            msg::GroupIsAlreadyExist,
                            [](const TGroup& g) -> const std::u16string& { return g.grName; });
    }
    case TNodeKind::PointerList:
      return RenamePointerList(*static_cast<TPointerTable*>(node.data), oldCaption, text);
    case TNodeKind::InsertRange:
      return EditRange(*static_cast<TBlock*>(node.data), oldCaption, text);
    case TNodeKind::Pointer:
      return EditPointer(*static_cast<TPointer*>(node.data), text);
    case TNodeKind::TableEntry: {
      TTable* table = TableOfChain(project, static_cast<TTableItems*>(node.parentData));
      if (!table) return unchanged;
      return EditTableEntry(*table, *static_cast<TTableItem*>(node.data), text);
    }
    default:
      return unchanged;
  }
}

namespace {

// What a caption edit may change of a record that a step can take back.
template <typename T>
std::unique_ptr<TEditCommand> SwapStep(std::u16string caption, T& target, T before) {
  // Comparing values rather than trusting the modified flag keeps empty steps out: a pointer list
  // given its old name reports a change but yields no step. T therefore needs an equality
  // operator.
  if (target == before) return nullptr;
  return std::make_unique<TValueSwapStep<T>>(std::move(caption), target, std::move(before));
}

}  // namespace

TCaptionEdit EditCaptionAsStep(TWorkspace& workspace, TProject& project, const TNodeRef& node,
                               std::u16string_view oldCaption, std::u16string_view text,
                               std::u16string caption) {
  // Must come before the switch, whose cases dereference node.data.
  if (!node.data) return EditCaption(project, node, oldCaption, text);
  std::unique_ptr<TEditCommand> step;
  TCaptionEdit edit;
  // Runs the edit and keeps, as the step, the change it made to `target`.
  const auto recordChangeOf = [&](auto& target) {
    // The copy has to be taken before EditCaption runs, since that call writes to the same record
    // `target` refers to. `caption` is moved into the step, so this may run only once per call.
    auto before = target;
    edit = EditCaption(project, node, oldCaption, text);
    step = SwapStep(std::move(caption), target, std::move(before));
  };
  switch (node.kind) {
    case TNodeKind::Group:
      recordChangeOf(static_cast<TGroup*>(node.data)->grName);
      break;
    case TNodeKind::Table:
      recordChangeOf(static_cast<TTable*>(node.data)->tbName);
      break;
    case TNodeKind::PointerList:
      recordChangeOf(static_cast<TPointerTable*>(node.data)->ptName);
      break;
    case TNodeKind::InsertRange:
      // The whole block is kept because one edit sets both its start and its count, and a step
      // must bring them back together.
      recordChangeOf(*static_cast<TBlock*>(node.data));
      break;
    case TNodeKind::Pointer:
      recordChangeOf(static_cast<TPointer*>(node.data)->pnPtr);
      break;
    case TNodeKind::TableEntry: {
      TTable* table = TableOfChain(project, static_cast<TTableItems*>(node.parentData));
      TTableItem& entry = *static_cast<TTableItem*>(node.data);
      TTableItem before = entry;
      edit = EditCaption(project, node, oldCaption, text);
      // Codes and text are the two fields EditTableEntry changes. The step also carries the
      // statistics update, because swapping the entry alone would leave the table's figures stale.
      // The lambda holds the table by pointer, so the table must stay at its address as long as
      // the step can call it.
      if (table && (entry.tiCodes != before.tiCodes || entry.tiString != before.tiString))
        step = std::make_unique<TValueSwapStep<TTableItem>>(std::move(caption), entry,
                                                            std::move(before), false,
                                                            [table] { UpdateTableStats(*table); });
      break;
    }
    default:
      return EditCaption(project, node, oldCaption, text);
  }
  // The edit is already in effect here; the step only enters the record so that it can be taken
  // back. Refused and unchanged captions leave `step` null.
  if (step) workspace.Record(project, std::move(step));
  return edit;
}

}  // namespace trelvan
